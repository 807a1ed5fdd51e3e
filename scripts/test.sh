#!/usr/bin/env bash
# Builds everything and runs every test: the unit and end-to-end tests (in
# a plain build with CMake's default generator, as docs/install.md builds),
# the same unit tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer (the Ninja presets), and short bounded runs of
# each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# The first build is the plain one a user or packager types, with CMake's
# default generator (Unix Makefiles); the presets (Ninja) come after.
echo "== build and test (CMake's default generator)"
cmake -S . -B build-plain -DSD_WARNINGS_AS_ERRORS=ON
cmake --build build-plain -j "$jobs"
ctest --test-dir build-plain --output-on-failure -j "$jobs"

echo "== sanitizer build and test"
cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
# Leak detection stays on; scripts/lsan.supp names the few system libraries
# whose own leaks are not ours. The end-to-end test runs the sanitizer
# program too; the long cases ran in the plain build above.
export ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -LE 'e2e|install|long'
ctest --test-dir build-sanitize --output-on-failure -R '^e2e\.searchdialogs$'

echo "== fuzz (short, bounded runs)"
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs" --target fuzzers
scripts/fuzz.sh 20
