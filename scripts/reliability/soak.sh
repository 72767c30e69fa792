#!/usr/bin/env bash
# Soaks the running program on a headless session of its own: PRESSES placement hotkey presses
# (default 10000) on an xterm, then WINDOWS short-lived windows (default 1000) created and
# destroyed while hotkeys keep moving the active window. Prints the program's resident memory
# after a warm-up and after the presses, and whether it survived and still answers. Exits 1 when
# memory grew by more than 2 MB or the program died or stopped answering.
#   bash scripts/reliability/soak.sh [PRESSES] [WINDOWS]     (CI: a short run, e.g. 300 30)
set -euo pipefail
presses=${1:-10000}
windows=${2:-1000}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(bash "$root/scripts/build.sh" Sanitize brivane 2> /tmp/soak-build.log) || { tail -30 /tmp/soak-build.log; exit 1; }
work=$(mktemp -d)
session="$work/session"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  [ -f "$session/pids" ] && kill $(cat "$session/pids") 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
eval "$(BRIVANE_SESSION_DIR="$session" bash "$root/scripts/headless-session.sh" | sed 's/^/export /')"
# No quarantine: freed memory is given back at once, so that resident memory shows real growth.
export ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=0:thread_local_quarantine_size_kb=0

"$build/src/app/brivane" > "$work/brivane.log" 2>&1 &
brivane=$!
pids+=("$brivane")
timeout 60 xdotool search --sync --onlyvisible --name '^Brivane$' > /dev/null
xterm -title soak-subject &
pids+=($!)
subject=$(timeout 60 xdotool search --sync --onlyvisible --name '^soak-subject$' | head -1)
xdotool windowactivate --sync "$subject" 2> /dev/null || true

keys=(ctrl+alt+KP_1 ctrl+alt+KP_2 ctrl+alt+KP_3 ctrl+alt+KP_4 ctrl+alt+KP_5 ctrl+alt+KP_6 ctrl+alt+KP_7 ctrl+alt+KP_8 ctrl+alt+KP_9)
press() { # $1 presses, in batches of 100 keys per xdotool call
  local left=$1 batch i
  while [ "$left" -gt 0 ]; do
    batch=()
    for ((i = 0; i < 100 && i < left; i++)); do batch+=("${keys[$(( (left + i) % 9 ))]}"); done
    xdotool key --delay 2 "${batch[@]}"
    left=$((left - ${#batch[@]}))
  done
}
rss() { awk '/^VmRSS/ { print $2 }' "/proc/$brivane/status"; }
# xdotool gives up on BadWindow when a window it is reading is destroyed under it, which the
# window churn below makes likely; one clean answer out of a few tries is enough.
answers() {
  local try
  for try in 1 2 3 4 5; do
    timeout 10 xdotool search --name '^Brivane$' > /dev/null 2>&1 && timeout 10 xprop -root _NET_ACTIVE_WINDOW > /dev/null && return 0
  done
  return 1
}

press 500 # warm-up: caches, fonts, the first allocations of each path
before=$(rss)
start=$(date +%s)
press "$presses"
after=$(rss)
echo "hotkey presses: $presses in $(( $(date +%s) - start )) s  resident memory: $before kB -> $after kB (growth $(( after - before )) kB)"

start=$(date +%s)
for ((w = 0; w < windows; w += 10)); do
  batch=()
  for ((i = 0; i < 10; i++)); do xlogo -geometry 120x80+$(( (w + i) * 37 % 1500 ))+$(( i * 61 % 800 )) & batch+=($!); done
  press 9
  for pid in "${batch[@]}"; do kill "$pid" 2> /dev/null || true; done
  wait "${batch[@]}" 2> /dev/null || true
done
alive=no; kill -0 "$brivane" 2> /dev/null && answers && alive=yes
echo "windows created and destroyed: $windows in $(( $(date +%s) - start )) s  program alive and answering: $alive"
[ "$alive" = yes ] || { echo "the program's output:"; tail -40 "$work/brivane.log"; }
[ "$alive" = yes ] && [ $(( after - before )) -le 2048 ]
