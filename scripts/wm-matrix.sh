#!/usr/bin/env bash
# Runs the end-to-end suites that act on other windows (ctest label "e2e-wm"; `ctest -L e2e` selects
# them too) once per window manager and prints a pass/fail table per window manager and check, with
# each window manager's start-up time and the time of each pass. CI runs a short one (scripts/test.sh).
# Usage: wm-matrix.sh [WM...]   (default: every window manager the test bed knows)
# Environment: BRIVANE_MATRIX_JOBS (ctest -j, default: nproc), BRIVANE_MATRIX_OUT (result folder),
# BRIVANE_MATRIX_STRICT=1 (exit with status 1 when a check failed, for CI), BRIVANE_MATRIX_EXCLUDE
# (a ctest -E pattern of checks left out).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

all_wms=(openbox metacity mutter kwin xfwm4 xfwm4-compositor marco icewm fluxbox i3)

wms=("$@")
[ ${#wms[@]} -gt 0 ] || wms=("${all_wms[@]}")
jobs=${BRIVANE_MATRIX_JOBS:-$(nproc)}
out=${BRIVANE_MATRIX_OUT:-$(mktemp -d /tmp/brivane-wm-matrix.XXXXXX)}
mkdir -p "$out"

bash "$root/scripts/install-deps.sh" "${wms[@]}"

build=$(bash "$root/scripts/build.sh" Sanitize)
cd "$build"

for wm in "${wms[@]}"; do
  echo "== $wm" >&2
  # Start-up: Xvfb up, then the window manager until it has managed a window (three samples).
  for _ in 1 2 3; do
    BRIVANE_TEST_WM=$wm QT_QPA_PLATFORM=offscreen \
      "$build/tests/e2e/desktop/e2e_desktop" --gtest_filter='XTestBed.StartsTheChosenWindowManager' 2>/dev/null |
      sed -n 's/^window manager .* ready in \([0-9]*\) ms$/\1/p' >> "$out/$wm.start"
  done
  begin=$(date +%s.%N)
  exclude=()
  [ -z "${BRIVANE_MATRIX_EXCLUDE:-}" ] || exclude=(-E "$BRIVANE_MATRIX_EXCLUDE")
  BRIVANE_TEST_WM=$wm ctest -L e2e-wm "${exclude[@]}" -j"$jobs" --timeout 300 --output-junit "$out/$wm.xml" \
    > "$out/$wm.log" 2>&1 || true
  end=$(date +%s.%N)
  echo "$begin $end" > "$out/$wm.time"
done

python3 - "$out" "${BRIVANE_MATRIX_STRICT:-0}" "${wms[@]}" <<'EOF'
import sys, xml.etree.ElementTree as ET
out, strict, wms = sys.argv[1], sys.argv[2] == "1", sys.argv[3:]
results, summary = {}, []
for wm in wms:
    try:
        cases = ET.parse(f"{out}/{wm}.xml").getroot().iter("testcase")
    except (OSError, ET.ParseError):
        cases = []
    counts = {"PASS": 0, "FAIL": 0, "SKIP": 0}
    for case in cases:
        status = case.get("status", "run")
        verdict = "SKIP" if status in ("skipped", "disabled", "notrun") else "FAIL" if status == "fail" else "PASS"
        if case.find("failure") is not None:
            verdict = "FAIL"
        results.setdefault(case.get("name"), {})[wm] = verdict
        counts[verdict] += 1
    begin, end = map(float, open(f"{out}/{wm}.time").read().split())
    starts = [int(line) for line in open(f"{out}/{wm}.start") if line.strip()]
    start = f"{min(starts)}-{max(starts)} ms" if starts else "did not start"
    summary.append((wm, counts, end - begin, start))

width = max([len(n) for n in results] + [5])
cols = [max(len(wm), 4) for wm in wms]
print("check".ljust(width), *[wm.ljust(c) for wm, c in zip(wms, cols)])
for name in sorted(results):
    print(name.ljust(width), *[results[name].get(wm, "-").ljust(c) for wm, c in zip(wms, cols)])
print()
print(f"{'window manager':18} {'pass':>5} {'fail':>5} {'skip':>5} {'pass time':>10}  start (3 runs)")
for wm, counts, seconds, start in summary:
    print(f"{wm:18} {counts['PASS']:5} {counts['FAIL']:5} {counts['SKIP']:5} {seconds:9.0f}s  {start}")
print(f"\nlogs and JUnit files: {out}")
failed = sum(counts["FAIL"] for _, counts, _, _ in summary)
missing = [wm for wm, counts, _, _ in summary if sum(counts.values()) == 0]
if strict and (failed or missing):
    print(f"wm-matrix: {failed} checks failed; no results from: {' '.join(missing) or 'none'}", file=sys.stderr)
    sys.exit(1)
EOF
