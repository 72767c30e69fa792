#!/usr/bin/env bash
# Times brivanectl's actions on other windows in a Release build on each window manager of the
# test bed (bench/desktop/CtlActionsBench.cpp): per window manager and action the median and worst
# time, beside the floor (`brivanectl screens`) and the bare EWMH request from the same run, then
# one table of all of them. Actions over 60 ms are marked.
# Usage: bench/ctl-actions.sh [WM...]   (default: every window manager the test bed knows)
# Environment: BRIVANE_BENCH_RUNS (runs per action, default 15), BRIVANE_BENCH_OTHER_CTL (another
# build's brivanectl, timed alternately beside this one's).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

all_wms=(openbox metacity mutter kwin xfwm4 marco icewm fluxbox i3)
wms=("$@")
[ ${#wms[@]} -gt 0 ] || wms=("${all_wms[@]}")
runs=${BRIVANE_BENCH_RUNS:-15}

bash "$root/scripts/install-deps.sh" "${wms[@]}"
build=$(bash "$root/scripts/build.sh" Release bench_ctl_actions brivanectl brivane-testclient)

table=$(mktemp /tmp/brivane-ctl-actions.XXXXXX)
trap 'rm -f "$table"' EXIT
other=()
[ -z "${BRIVANE_BENCH_OTHER_CTL:-}" ] || other=("$BRIVANE_BENCH_OTHER_CTL")
failed=()
for wm in "${wms[@]}"; do
  echo "== $wm"
  BRIVANE_TEST_WM=$wm BRIVANE_BENCH_TABLE=$table QT_QPA_PLATFORM=offscreen \
    "$build/bench/desktop/bench_ctl_actions" "$runs" "${other[@]}" 2> "$table.$wm.err" || {
    failed+=("$wm")
    grep -v 'cannot load font' "$table.$wm.err" | tail -5 >&2
  }
  rm -f "$table.$wm.err"
  echo
done

python3 - "$table" <<'EOF'
import sys
rows = [line.rstrip("\n").split("\t") for line in open(sys.argv[1]) if line.strip()]
wms, actions, cells = [], [], {}
for wm, action, median, worst, floor, bare, bare_worst in rows:
    if wm not in wms: wms.append(wm)
    if action not in actions: actions.append(action)
    cells[(wm, action)] = (float(median), float(worst))
if not rows:
    sys.exit(0)
print("median/worst ms per window manager; * over 60 ms")
width = max(len(a) for a in actions)
print("action".ljust(width), *[wm.rjust(14) for wm in wms])
for action in actions:
    line = []
    for wm in wms:
        median, worst = cells.get((wm, action), (-1, -1))
        mark = "*" if worst > 60 else " "
        line.append(f"{median:6.1f}/{worst:6.1f}{mark}".rjust(14) if median >= 0 else "-".rjust(14))
    print(action.ljust(width), *line)
EOF
if [ ${#failed[@]} -gt 0 ]; then
  echo "ctl-actions: no figures from: ${failed[*]}" >&2
  exit 1
fi
