#!/usr/bin/env bash
# Starts an X session of its own (Xvfb, openbox, and trayer as a bottom dock with a tray) and
# prints "DISPLAY=:N" once it is ready. Stop it with: kill $(cat "$BRIVANE_SESSION_DIR"/pids).
# Usage: headless-session.sh [WIDTHxHEIGHT]
set -euo pipefail
size=${1:-1920x1080}
here=$(cd "$(dirname "$0")" && pwd)
dir=${BRIVANE_SESSION_DIR:-$(mktemp -d /tmp/brivane-session.XXXXXX)}
mkdir -p "$dir"

exec 3> "$dir/displayfd"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset > "$dir/xvfb.log" 2>&1 &
echo $! > "$dir/pids"
exec 3>&-
for _ in $(seq 100); do
  [ -s "$dir/displayfd" ] && break
  sleep 0.05
done
num=$(tr -dc '0-9' < "$dir/displayfd")
[ -n "$num" ] || { echo "Xvfb did not start; see $dir/xvfb.log" >&2; exit 1; }
export DISPLAY=":$num"

openbox --config-file "$here/openbox-rc.xml" > "$dir/openbox.log" 2>&1 &
echo $! >> "$dir/pids"
# Openbox is ready once the root names a supporting window.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done

trayer --edge bottom --align center --height 32 --widthtype percent --width 100 \
       --SetDockType true --SetPartialStrut true --transparent false --tint 0x303030 \
       > "$dir/trayer.log" 2>&1 &
echo $! >> "$dir/pids"

echo "DISPLAY=$DISPLAY"
echo "BRIVANE_SESSION_DIR=$dir"
