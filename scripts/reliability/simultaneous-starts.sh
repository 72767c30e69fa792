#!/usr/bin/env bash
# Repeats the single-instance campaign ROUNDS times (default 25): twenty simultaneous starts must
# leave exactly one instance, and the lock of an instance killed with SIGKILL must be taken over by
# the next start. Each round runs both end-to-end cases on a fresh X server. Prints the figures.
#   bash scripts/reliability/simultaneous-starts.sh [ROUNDS]     (CI: 2)
set -euo pipefail
rounds=${1:-25}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(bash "$root/scripts/build.sh" Sanitize brivane e2e_app 2> /tmp/simultaneous-starts-build.log) ||
  { tail -30 /tmp/simultaneous-starts-build.log; exit 1; }
passed=0
for ((r = 1; r <= rounds; r++)); do
  if (cd "$build" && ctest --timeout 300 -R 'SingleInstanceTest\.(OfTwentySimultaneousStarts|TheLockOfACrashedInstance)') \
       > "$build/simultaneous-starts-$r.log" 2>&1; then
    passed=$((passed + 1))
  else
    echo "round $r failed: see $build/simultaneous-starts-$r.log"
  fi
done
echo "rounds: $rounds (20 simultaneous starts and one stale lock each)  passed: $passed  failed: $((rounds - passed))"
[ "$passed" -eq "$rounds" ]
