#!/usr/bin/env bash
# Installs what is needed, builds and runs Brivane. Without a display it starts its own X session
# (Xvfb, openbox, trayer), writes a screenshot of it, and says how to look at it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" Release brivane brivanectl > /dev/null
app="$root/build-release/src/app/brivane"

if [ -z "${DISPLAY:-}" ]; then
  export BRIVANE_SESSION_DIR
  BRIVANE_SESSION_DIR=$(mktemp -d /tmp/brivane-session.XXXXXX)
  eval "$(bash "$root/scripts/headless-session.sh")"
  export DISPLAY
  trap 'kill $(cat "$BRIVANE_SESSION_DIR/pids") 2>/dev/null || true' EXIT
  xterm -geometry 90x30+60+60 -T "A terminal" &
  xclock -geometry 300x300+900+120 &
  "$app" &
  pid=$!
  # Wait for the main window (if this build has one) before taking the picture.
  timeout 10 xdotool search --sync --name '^Brivane$' > /dev/null 2>&1 || true
  shot="$root/build-release/brivane-screenshot.png"
  import -display "$DISPLAY" -window root "$shot" 2>/dev/null || true
  echo "Brivane runs on the headless display $DISPLAY."
  echo "A screenshot of it is at $shot; look at it again with: DISPLAY=$DISPLAY import -window root shot.png"
  echo "Drive it with xdotool, e.g.: DISPLAY=$DISPLAY xdotool key ctrl+alt+KP_4. Ctrl+C ends the session."
  wait "$pid"
else
  exec "$app"
fi
