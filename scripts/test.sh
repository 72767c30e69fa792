#!/usr/bin/env bash
# Installs what is needed, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# every test (unit tests on the fake desktop, end-to-end tests on their own X servers). Then it
# cross-builds for Windows and runs the Windows tests under Wine (the toolchain is cached outside
# the checkout and built when missing, about 15 minutes on 2 cores; the build about 7 minutes, the
# Wine run 2 to 3); BRIVANE_WINDOWS=0 leaves the Windows part out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" Sanitize > /dev/null
(cd "$root/build-sanitize" && ctest --output-on-failure --timeout 300 -j"$(nproc)")

# A short window-manager matrix (scripts/wm-matrix.sh runs all of them): the suites that act on
# other windows again on two window managers unlike openbox: icewm (override-redirect frames, a
# task bar outside the client list and without a strut, a tray of its own) and metacity (no frame
# extents for docks, its own Ctrl+Alt shortcuts, double clicks on title bars).
begin=$SECONDS
BRIVANE_MATRIX_STRICT=1 BRIVANE_MATRIX_OUT="$root/build-sanitize/wm-matrix" \
  bash "$root/scripts/wm-matrix.sh" icewm metacity
echo "test: window-manager matrix took $((SECONDS - begin)) s" >&2

if [ "${BRIVANE_WINDOWS:-1}" = 1 ]; then
  step() {
    local begin=$SECONDS
    "$@"
    echo "test: $(basename "$2" .sh) took $((SECONDS - begin)) s"
  }
  step bash "$root/scripts/windows-toolchain.sh" > /dev/null
  step bash "$root/scripts/build-windows.sh" > /dev/null
  step bash "$root/scripts/windows-test.sh"
fi

# Short runs of the reliability campaigns (scripts/reliability/ runs them at full length): the
# fuzz targets built with clang in a build of their own, saves killed at random moments, crafted
# large stores, simultaneous starts, a soak of the running program, and the drag cases beside
# two CPU hogs.
bash "$root/scripts/reliability/fuzz.sh" 20000
bash "$root/scripts/reliability/kill-saves.sh" 50
bash "$root/scripts/reliability/large-store.sh"
bash "$root/scripts/reliability/simultaneous-starts.sh" 2
bash "$root/scripts/reliability/soak.sh" 300 30
bash "$root/scripts/reliability/suite-stability.sh" 1 2 -R Drag

# Short runs in one Release build (about 4 minutes to build without a cache): every benchmark with
# few iterations, whose figures are read, never judged (bench/run.sh without --short runs them at
# length, brivanectl's actions on every window manager), and starts alongside openbox and metacity
# (the full campaign: scripts/reliability/start-alongside-wm.sh with its defaults).
begin=$SECONDS
bash "$root/bench/run.sh" --short
bash "$root/scripts/reliability/start-alongside-wm.sh" 20 openbox metacity
echo "test: short benchmarks and starts alongside a window manager took $((SECONDS - begin)) s" >&2
