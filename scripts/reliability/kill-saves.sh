#!/usr/bin/env bash
# Kills a store writer with SIGKILL at a random moment, N times (default 1000), and checks after
# each kill that the store loads whole as one of the two lists the writer saves in turn, never a
# mixture or a damaged archive; then that one complete save removes every temporary file the
# killed saves left. Prints the figures; exits 1 on any broken store.
#   bash scripts/reliability/kill-saves.sh [N]     (CI: a short run, e.g. 50)
set -euo pipefail
kills=${1:-1000}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(bash "$root/scripts/build.sh" Sanitize store_writer 2> /tmp/kill-saves-build.log) || { tail -30 /tmp/kill-saves-build.log; exit 1; }
writer="$build/tests/unit/snapshots/store_writer"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
store="$work/snapshots"
export ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work"

none=0 first=0 second=0 broken=0
for ((i = 1; i <= kills; i++)); do
  "$writer" write "$store" 2> "$work/writer.err" &
  pid=$!
  # A random moment within the first second: before, during and between saves.
  sleep "$(awk -v seed="$RANDOM$i" 'BEGIN { srand(seed); printf "%.3f", rand() * 1.0 }')"
  kill -9 "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
  if grep -q '^store_writer:' "$work/writer.err"; then
    echo "kill-saves: the writer failed: $(grep '^store_writer:' "$work/writer.err")" >&2
    exit 1
  fi
  verdict=$("$writer" check "$store" || true)
  case "$verdict" in
    none) none=$((none + 1)) ;;
    first) first=$((first + 1)) ;;
    second) second=$((second + 1)) ;;
    *) broken=$((broken + 1)); cp "$store" "$work/../kill-saves-broken-$i" 2> /dev/null || true
       echo "kill-saves: kill $i left a $verdict store" >&2 ;;
  esac
done
left=$("$writer" leftovers "$store")
# One save that runs to its end: the writer is killed only after the store has changed again.
before=$(stat -c %Y.%i "$store" 2> /dev/null || echo none)
"$writer" write "$store" 2> "$work/writer.err" &
pid=$!
for ((t = 0; t < 600; t++)); do
  [ "$(stat -c %Y.%i "$store" 2> /dev/null || echo none)" != "$before" ] && break
  sleep 0.05
done
kill -9 "$pid" 2> /dev/null || true
wait "$pid" 2> /dev/null || true
after=$("$writer" leftovers "$store")
echo "kills: $kills  loaded whole: $((first + second)) (first list $first, second list $second)  no store yet: $none  broken: $broken"
echo "temporary files left by killed saves: $left, after the next save: at most $after (the one being written when it was killed)"
[ "$broken" -eq 0 ] && [ "$after" -le 1 ]
