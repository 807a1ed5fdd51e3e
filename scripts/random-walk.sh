#!/usr/bin/env bash
# Runs the random walk of user actions against the main window for as many
# steps as asked, under AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer (the sanitize preset's build in build-sanitize/).
#
# Usage: scripts/random-walk.sh [STEPS [SEED]]   (defaults: 20000, random)
# A failure names its seed and step; the same two numbers replay it.
set -euo pipefail
cd "$(dirname "$0")/.."
steps=${1:-20000}
seed=${2:-$((RANDOM * 32768 + RANDOM))}
build=${BUILD_DIR:-build-sanitize}

if [ "$build" = build-sanitize ]; then
    cmake --preset sanitize >/dev/null
fi
cmake --build "$build" --target random_walk_test -j "$(nproc)"

echo "random walk: $steps steps from seed $seed"
QT_QPA_PLATFORM=offscreen RANDOM_WALK_STEPS=$steps RANDOM_WALK_SEED=$seed \
    ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp} \
    "$build/tests/reliability/random_walk_test"
