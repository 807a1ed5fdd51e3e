#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds each (default 60),
# as many at once as there are cores, and fails when any target reports a
# finding.
# Build first with: cmake --preset fuzz && cmake --build --preset fuzz --target fuzzers
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
# Qt's system libraries keep a few allocations to the end (scripts/lsan.supp).
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp}
shopt -s nullglob
targets=(build-fuzz/fuzz/fuzz_*)
if ((${#targets[@]} == 0)); then
  echo "No fuzz targets built; nothing to run."
  exit 0
fi

# run_target PATH: one target's run; its verdict on stdout, its log kept.
run_target() {
  local t=$1 name corpus log execs
  name=$(basename "$t")
  corpus="build-fuzz/corpus/$name"
  log="build-fuzz/$name.log"
  mkdir -p "$corpus" build-fuzz/findings
  if "$t" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix=build-fuzz/findings/ "$corpus" >"$log" 2>&1; then
    execs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
    echo "$name: $execs executions in ${seconds}s, no findings"
  else
    echo "$name: FINDING"
    tail -40 "$log"
    return 1
  fi
}

status=0
running=0
for t in "${targets[@]}"; do
  [ -x "$t" ] || continue
  if ((running >= $(nproc))); then
    wait -n || status=1
    running=$((running - 1))
  fi
  run_target "$t" &
  running=$((running + 1))
done
while ((running > 0)); do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
