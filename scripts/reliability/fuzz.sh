#!/usr/bin/env bash
# Runs the libFuzzer targets of the snapshot store and its text for RUNS executions each (default
# one million) and prints, per target: executions, seconds, executions per second, coverage edges
# and features, new corpus inputs, and the verdict. Built with clang in build-fuzz, with the
# libraries under test instrumented as well (-fsanitize=fuzzer-no-link) so that libFuzzer sees
# their edges, not only the target's. An input slower than TIMEOUT seconds fails the run.
#   bash scripts/reliability/fuzz.sh [RUNS]     (CI: a short burst, e.g. 20000)
set -euo pipefail
runs=${1:-1000000}
timeout_s=${FUZZ_TIMEOUT:-10}
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build-fuzz"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DBRIVANE_BENCH=OFF \
      > "$build-configure.log" 2>&1 || { cat "$build-configure.log"; exit 1; }
cmake --build "$build" -j"$(nproc)" --target snapshot_text_libfuzzer snapshot_store_libfuzzer > "$build-build.log" 2>&1 ||
  { tail -50 "$build-build.log"; exit 1; }

export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
status=0
printf '%-16s %10s %8s %10s %7s %9s %8s %s\n' target execs seconds exec/s edges features corpus+ verdict
for target in snapshot_text snapshot_store; do
  work="$build/fuzz-work/$target"
  rm -rf "$work" && mkdir -p "$work"
  log="$build/fuzz-$target.log"
  start=$(date +%s.%N)
  set +e
  ( cd "$build" && "$build/tests/fuzz/${target}_libfuzzer" -runs="$runs" -timeout="$timeout_s" -rss_limit_mb=2048 \
      -max_len=65536 -print_final_stats=1 "$work" "$root/tests/fuzz/corpus/$target" ) > "$log" 2>&1
  rc=$?
  set -e
  seconds=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1)
  edges=$(echo "$last" | grep -o 'cov: [0-9]*' | grep -o '[0-9]*' || echo 0)
  features=$(echo "$last" | grep -o 'ft: [0-9]*' | grep -o '[0-9]*' || echo 0)
  added=$(find "$work" -type f | wc -l)
  verdict=ok
  if [ "$rc" -ne 0 ]; then
    verdict="FAILED (see $log)"
    status=1
    grep -E 'ERROR|round trip|timeout|Test unit written' "$log" | head -5 >&2 || true
  fi
  printf '%-16s %10s %8.1f %10.0f %7s %9s %8s %s\n' "$target" "${execs:-0}" "$seconds" \
    "$(awk -v n="${execs:-0}" -v s="$seconds" 'BEGIN { print n / s }')" "${edges:-0}" "${features:-0}" "$added" "$verdict"
done
exit $status
