#!/usr/bin/env bash
# Runs every benchmark in one Release build and prints each figure beside its baseline from the
# same run: the arrangement and snapshot logic and the cover flow on the fake desktop or offscreen,
# the X11 backend and the hotkey latency on a private X server of the test bed, and brivanectl's
# actions on each window manager (bench/ctl-actions.sh). Exits 1 when a benchmark failed to run or
# hung, never because of a time: the figures are for reading, not for passing.
# Usage: bench/run.sh [--short] [WM...]
#   --short (or BRIVANE_BENCH_SHORT=1): few iterations of each, brivanectl's actions on openbox
#   only; about a minute once built. WM...: the window managers for brivanectl's actions
#   (default: every one the test bed knows, or openbox when short).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

short=${BRIVANE_BENCH_SHORT:-0}
if [ "${1:-}" = --short ]; then
  short=1
  shift
fi
wms=("$@")
if [ "$short" = 1 ]; then
  [ ${#wms[@]} -gt 0 ] || wms=(openbox)
  min_time=0.01 presses=20 ctl_runs=3 limit=300
else
  [ ${#wms[@]} -gt 0 ] || wms=(openbox metacity mutter kwin xfwm4 marco icewm fluxbox i3)
  min_time=0.5 presses=300 ctl_runs=15 limit=1800
fi

bash "$root/scripts/install-deps.sh" "${wms[@]}" > /dev/null
work=$(mktemp -d /tmp/brivane-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
build=$(bash "$root/scripts/build.sh" Release arrange_bench bench_snapshots bench_ui_coverflow bench_desktop_x11 \
  bench_hotkey_latency bench_ctl_actions brivane brivanectl brivane-testclient 2> "$work/build.log") ||
  { tail -30 "$work/build.log"; exit 1; }

# The programs under test keep their settings and snapshots away from the user's.
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

failed=()
# Runs one benchmark under a time limit (a hung one counts as failed) and shows its output, without
# colours (the snapshot benchmark's own reporter keeps them), xterm's font complaints, the X
# servers' probing of taken displays, Qt's and the benchmark library's notices and the build's
# progress.
run() {
  local name=$1
  shift
  echo "== $name"
  local begin=$SECONDS status=0
  timeout -k 10 "$limit" "$@" > "$work/$name.out" 2>&1 || status=$?
  sed 's/\x1b\[[0-9;]*m//g' "$work/$name.out" |
    grep -v -E -e 'cannot load font|XDG_RUNTIME_DIR|Library was built as DEBUG|_XSERVTrans' -e '^\[ *[0-9]+%\]' || true
  if [ "$status" != 0 ]; then
    failed+=("$name")
    echo "bench: $name failed (exit status $status$([ "$status" = 124 ] && echo ', hung'))" >&2
  fi
  echo "($name took $((SECONDS - begin)) s)"
  echo
}

gbench=(--benchmark_min_time="$min_time" --benchmark_color=false --benchmark_out_format=json)
run arrange "$build/bench/arrange/arrange_bench" "${gbench[@]}" --benchmark_out="$work/arrange.json"
run snapshots "$build/bench/snapshots/bench_snapshots" "${gbench[@]}" --benchmark_out="$work/snapshots.json"
run coverflow "$build/bench/ui/bench_ui_coverflow" "${gbench[@]}" --benchmark_out="$work/coverflow.json"
run x11-desktop "$build/bench/desktop/bench_desktop_x11"
run hotkey-latency "$build/bench/hotkeys/bench_hotkey_latency" "$presses"
run ctl-actions env BRIVANE_BENCH_RUNS="$ctl_runs" bash "$root/bench/ctl-actions.sh" "${wms[@]}"

# The Google Benchmark figures, each as a ratio to the baseline its program measures beside it.
python3 - "$work" <<'EOF'
import json, os, sys
pairs = [
    ("arrange", "cells under the pointer", "BM_CellsContaining", "BM_CopyLayout"),
    ("arrange", "cells under the pointer via the model", "BM_ModelCellsAtPoint", "BM_CopyLayout"),
    *[("arrange", f"tiling of {n} windows", f"BM_Arranger/{n}", f"BM_CopyItems/{n}") for n in (10, 100, 1000, 10000)],
    ("coverflow", "cover-flow frame", "BM_RenderFullFrame", "BM_BaselineFillAndBlit"),
    ("coverflow", "slide surface", "BM_MakeSlideSurface", "BM_BaselineFillAndBlit"),
    ("coverflow", "one second of animation (100 frames)", "BM_OneSecondOfAnimation/process_time",
     "BM_BaselineFillAndBlit", 100),
]
units = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
times = {}
for program in ("arrange", "coverflow"):
    path = os.path.join(sys.argv[1], program + ".json")
    if not os.path.exists(path):
        continue
    for b in json.load(open(path)).get("benchmarks", []):
        if b.get("run_type") == "iteration" and not b.get("error_occurred"):
            times[(program, b["name"])] = b["real_time"] * units[b["time_unit"]]
print("Figure beside its baseline (microseconds, real time; the snapshot ratios are printed above)")
for program, what, measured, baseline, *times_baseline in pairs:
    m, b = times.get((program, measured)), times.get((program, baseline))
    if m is None or b is None:
        print(f"  {what:40} -")
        continue
    b *= times_baseline[0] if times_baseline else 1
    print(f"  {what:40} {m:11.3f}   baseline {b:11.3f}   ratio {m / b:7.2f}")
EOF

if [ ${#failed[@]} -gt 0 ]; then
  echo "bench: failed to run: ${failed[*]}" >&2
  exit 1
fi
