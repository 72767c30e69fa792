#!/usr/bin/env bash
# Starts the program and a window manager in the same instant on a fresh Xvfb, ROUNDS times per
# window manager (default 50; openbox, xfwm4 and metacity unless named), as a session starts both,
# and counts the starts whose main window the window manager took on (WM_STATE set) within 15
# seconds. A Release build shows its window soonest, while the window manager may still be starting.
# Prints the figures and where the logs of a failed start are; exits 1 when a start failed.
#   bash scripts/reliability/start-alongside-wm.sh [ROUNDS] [WM...]
set -euo pipefail
rounds=${1:-50}
shift || true
wms=("$@")
[ ${#wms[@]} -gt 0 ] || wms=(openbox xfwm4 metacity)
root=$(cd "$(dirname "$0")/../.." && pwd)
bash "$root/scripts/install-deps.sh" "${wms[@]}" > /dev/null
build=$(bash "$root/scripts/build.sh" Release brivane 2> /tmp/start-alongside-wm-build.log) ||
  { tail -30 /tmp/start-alongside-wm-build.log; exit 1; }
program="$build/src/app/brivane"
out=$(mktemp -d /tmp/start-alongside-wm.XXXXXX)

# Whether a window titled "Brivane" carries WM_STATE on DISPLAY.
managed() {
  local w
  for w in $(xdotool search --name '^Brivane$' 2> /dev/null); do
    xprop -id "$w" WM_STATE 2> /dev/null | grep -q 'window state' && return 0
  done
  return 1
}

status=0
for wm in "${wms[@]}"; do
  good=0 bad=0
  for ((i = 1; i <= rounds; i++)); do
    work=$(mktemp -d "$out/$wm-$i.XXXX")
    mkdir -p "$work/home" "$work/runtime" && chmod 700 "$work/runtime"
    exec {fd}<> <(:)
    Xvfb -displayfd "$fd" -screen 0 1920x1080x24 -nolisten tcp -noreset > /dev/null 2>&1 &
    xvfb=$!
    pids=()
    if read -r -t 30 -u "$fd" number; then
      export DISPLAY=:$number
      bus=()
      if [ "$wm" = metacity ]; then
        dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/bus" > /dev/null 2>&1 &
        pids+=($!)
        for _ in $(seq 300); do [ -S "$work/bus" ] && break; sleep 0.01; done
        bus=(DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus")
      fi
      case $wm in
        xfwm4) args=(--compositor=off) ;;
        metacity) args=(--replace) ;;
        *) args=() ;;
      esac
      # The same instant: neither waits for the other.
      env HOME="$work/home" "${bus[@]}" "$wm" "${args[@]}" > "$work/wm.log" 2>&1 &
      pids+=($!)
      env HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config" \
        XDG_DATA_HOME="$work/home/.local/share" "$program" > "$work/brivane.log" 2>&1 &
      pids+=($!)
      ok=0
      for _ in $(seq 150); do
        if managed; then ok=1; break; fi
        sleep 0.1
      done
      if [ "$ok" = 1 ]; then
        good=$((good + 1))
      else
        bad=$((bad + 1))
        { xprop -root _NET_CLIENT_LIST _NET_SUPPORTING_WM_CHECK
          for w in $(xdotool search --name '^Brivane$' 2> /dev/null); do xwininfo -id "$w" | grep 'Map State'; xprop -id "$w" WM_STATE _NET_WM_STATE; done
        } > "$work/desktop.txt" 2>&1
        echo "$wm start $i: the main window stayed unmanaged, see $work" >&2
      fi
    else
      bad=$((bad + 1))
      echo "$wm start $i: Xvfb did not start" >&2
    fi
    for ((p = ${#pids[@]} - 1; p >= 0; p--)); do kill "${pids[p]}" 2> /dev/null || true; wait "${pids[p]}" 2> /dev/null || true; done
    kill "$xvfb" 2> /dev/null || true
    wait "$xvfb" 2> /dev/null || true
    exec {fd}<&-
    [ "$ok" = 1 ] && rm -rf "$work"
  done
  echo "$wm: $rounds starts alongside the window manager, main window managed: $good, left unmanaged: $bad"
  [ "$bad" -eq 0 ] || status=1
done
exit "$status"
