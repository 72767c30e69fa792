#!/usr/bin/env bash
# Runs the Windows build's tests under Wine on a private X server: every unit test program (fake
# desktop, offscreen Qt) and the Win32 backend tests (real Win32 windows of our test program in
# another process, keys typed through XTEST). Usage: windows-test.sh [BUILD_FOLDER], default
# build-windows. Each program's GoogleTest report is kept as BUILD_FOLDER/wine-results/NAME.xml.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(cd "${1:-$root/build-windows}" && pwd)
results="$dir/wine-results"
rm -rf "$results"
mkdir -p "$results"

work=$(mktemp -d /tmp/brivane-wine.XXXXXX)
xvfb_pid=""
cleanup() {
  WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: the server picks a free number and writes it once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 300); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$work/display" ] || { echo "windows-test: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"

# A Wine prefix of our own, without the .NET and HTML engines Wine would offer to download.
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
start=$(date +%s)
timeout 300 wineboot --init > "$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; exit 1; }
echo "windows-test: Wine prefix ready in $(( $(date +%s) - start )) s on $DISPLAY"

failed=()
# QtTest and GoogleTest output through a pipe is unreliable under Wine: the report goes to a file
# and the exit code decides.
run() {
  local platform=$1 exe=$2 name
  name=$(basename "$exe" .exe)
  local begin=$(date +%s) code=0
  # The report path is a Windows one: Z: is the root of the Unix file system.
  QT_QPA_PLATFORM=$platform timeout 900 wine "$exe" --gtest_output="xml:Z:$results/$name.xml" \
    > "$results/$name.log" 2>&1 || code=$?
  local summary="no report"
  if [ -f "$results/$name.xml" ]; then
    summary=$(sed -n 's/^<testsuites tests="\([0-9]*\)" failures="\([0-9]*\)" disabled="[0-9]*" errors="\([0-9]*\)".*/\1 tests, \2 failures, \3 errors/p' \
      "$results/$name.xml" | head -n1)
  fi
  echo "windows-test: $name: exit $code, $summary, $(( $(date +%s) - begin )) s"
  if [ "$code" -ne 0 ]; then
    failed+=("$name")
    grep -E '^\[  FAILED  \]|Failure|error:' "$results/$name.log" | head -n 40 >&2 || true
  fi
}

mapfile -t unit < <(find "$dir/tests/unit" -name '*.exe' | sort)
for exe in "${unit[@]}"; do
  run offscreen "$exe"
done
run windows "$dir/tests/win32/win32_backend_tests.exe"

if [ ${#failed[@]} -gt 0 ]; then
  echo "windows-test: FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "windows-test: all passed"
