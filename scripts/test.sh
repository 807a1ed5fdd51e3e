#!/usr/bin/env bash
# Builds everything and runs every test: the unit and end-to-end tests, the
# same unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and short bounded runs of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== build and test"
cmake --preset default
cmake --build --preset default -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== sanitizer build and test"
cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -LE 'e2e|install'

echo "== fuzz (short, bounded runs)"
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
scripts/fuzz.sh 20
