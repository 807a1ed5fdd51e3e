#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them:
#
#   scripts/bench.sh [routines|program] [benchmark flags]
#
# routines: StrSearch, StrSearchBack and StrReplaceAll next to the standard
#   library's searchers and glibc's memmem on about 32 MB of generated code
#   page 932 text and as much UTF-8 text; writes the MB/s table to
#   docs/bench-routines.md.
# program: the program's own paths (start-up, SearchText, ReplaceAllText,
#   ShowSearchResult, PickFindText, peak memory) on generated texts of 1, 8
#   and 64 MB and one line of 8 MB, offscreen, each next to a bare
#   QPlainTextEdit or the bare routine; prints the table (time, MB/s, ratio,
#   growth from 8 to 64 MB) and writes it to docs/bench-program.md. About 50
#   minutes with --benchmark_repetitions=5 and 2 GB of memory; --sizes=1,8
#   makes it short.
# Without a first word both run. Extra arguments go to Google Benchmark (for
# example --benchmark_filter=StrSearch/).
set -euo pipefail
cd "$(dirname "$0")/.."
which="all"
if [[ "${1:-}" == routines || "${1:-}" == program ]]; then
    which="$1"
    shift
fi
cmake --preset bench >/dev/null
if [[ "$which" != program ]]; then
    cmake --build build-bench --target bench_routines -j2
    build-bench/bench/bench_routines --benchmark_min_time=0.2 --table=docs/bench-routines.md "$@"
    echo "Table written to docs/bench-routines.md"
fi
if [[ "$which" != routines ]]; then
    cmake --build build-bench --target bench_program -j2
    build-bench/bench/bench_program --table=docs/bench-program.md "$@"
fi
