#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs the search routines' benchmark:
# StrSearch, StrSearchBack and StrReplaceAll next to the standard library's
# searchers and glibc's memmem on about 32 MB of generated code page 932
# text. Prints each figure and writes the MB/s table to docs/bench-routines.md.
# Extra arguments go to Google Benchmark (for example --benchmark_filter=StrSearch/).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build build-bench --target bench_routines -j2
build-bench/bench/bench_routines --benchmark_min_time=0.2 --table=docs/bench-routines.md "$@"
echo "Table written to docs/bench-routines.md"
