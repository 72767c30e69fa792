#!/usr/bin/env bash
# Runs the test suite RUNS times in a row (default 10) with HOGS processes (default 2) keeping
# the CPUs busy beside it, and prints each run's result and the tests that failed: a test that
# fails now and then under load is a defect. Exits 1 when any run failed.
#   bash scripts/reliability/suite-stability.sh [RUNS] [HOGS] [CTEST-FILTER...]
#   (CI: one run of the end-to-end drag cases, e.g. `... 1 2 -R Drag`)
set -euo pipefail
runs=${1:-10}
hogs=${2:-2}
shift 2 || shift $# || true
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(bash "$root/scripts/build.sh" Sanitize 2> /tmp/suite-stability-build.log) ||
  { tail -30 /tmp/suite-stability-build.log; exit 1; }

hog_pids=()
stop_hogs() { for pid in "${hog_pids[@]}"; do kill "$pid" 2> /dev/null || true; done; }
trap stop_hogs EXIT
for ((h = 0; h < hogs; h++)); do
  ( while :; do :; done ) &
  hog_pids+=($!)
done

failed_runs=0
declare -A failures=()
for ((r = 1; r <= runs; r++)); do
  log="$build/suite-stability-$r.log"
  start=$(date +%s)
  if (cd "$build" && ctest --timeout 300 -j"$(nproc)" "$@") > "$log" 2>&1; then
    echo "run $r: passed in $(( $(date +%s) - start )) s"
  else
    failed_runs=$((failed_runs + 1))
    names=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (\(Failed\|Timeout\|SEGFAULT\|Subprocess aborted\|Exception\).*/\1/p' "$log")
    echo "run $r: FAILED in $(( $(date +%s) - start )) s: $(echo "$names" | tr '\n' ' ')"
    while read -r name; do [ -n "$name" ] && failures[$name]=$(( ${failures[$name]:-0} + 1 )); done <<< "$names"
  fi
done
echo "runs: $runs  with $hogs CPU hogs  failed runs: $failed_runs"
for name in "${!failures[@]}"; do echo "  ${failures[$name]}x $name"; done
[ "$failed_runs" -eq 0 ]
