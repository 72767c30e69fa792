#!/usr/bin/env bash
# Runs the Windows build's tests under Wine on a private X server: every unit test program (fake
# desktop, offscreen Qt) and the Win32 backend tests (real Win32 windows of our test program in
# another process, keys typed through XTEST). Like ctest on Linux, every test case runs in a
# process of its own (some fixtures start the whole program once per process), each bounded by a
# time-out. Prints one line per program and a total; exits non-zero when any case failed.
# Usage: windows-test.sh [BUILD_FOLDER] (default build-windows). The output of every case is kept
# in BUILD_FOLDER/wine-results/PROGRAM/CASE.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(cd "${1:-$root/build-windows}" && pwd)
results="$dir/wine-results"
case_timeout=${BRIVANE_WINE_CASE_TIMEOUT:-180}
rm -rf "$results"
mkdir -p "$results"

work=$(mktemp -d /tmp/brivane-wine.XXXXXX)
xvfb_pid=""
cleanup() {
  WINEPREFIX="$work/prefix" timeout 60 wineserver -k 2>/dev/null || true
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
start=$SECONDS
timeout 300 wineboot --init > "$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; exit 1; }
# One Wine server for the whole run, so that starting a program takes a fraction of a second: the
# one that wineboot started is let go first (only a new server can be told to stay).
timeout 60 wineserver -w
timeout 60 wineserver -p
# A crashing program ends with its backtrace in its log, instead of waiting in Wine's crash dialog
# for a click that never comes.
timeout 120 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
  > "$work/reg.log" 2>&1 || { cat "$work/reg.log" >&2; exit 1; }
echo "windows-test: Wine prefix ready in $((SECONDS - start)) s on $DISPLAY"

# The cases of a GoogleTest program, one "Suite.Name" a line (parameterised ones included).
list_cases() {
  local exe=$1 listing=$2
  timeout -k 10 120 wine "$exe" --gtest_list_tests > "$listing" 2>&1 || return 1
  tr -d '\r' < "$listing" | awk '
    /^[^ ]/ { suite = $1; next }
    /^  [^ ]/ { print suite $1 }'
}

total_passed=0 total_failed=0 total_skipped=0
failed_programs=()
# Runs every case of one program. (Wine hands no QT_ variable to Windows programs: the unit tests
# run offscreen by their own default, the backend's tests choose Qt's Windows platform themselves.)
# A case passes when it exits 0 and its
# output says that one test ran and passed (or skipped itself, with its reason in the log).
run_program() {
  local exe=$1 name
  name=$(basename "$exe" .exe)
  local out="$results/$name" begin=$SECONDS passed=0 failed=0 skipped=0
  mkdir -p "$out"
  local cases
  if ! cases=$(list_cases "$exe" "$out/list.log") || [ -z "$cases" ]; then
    echo "windows-test: $name: its cases could not be listed" >&2
    cat "$out/list.log" >&2
    failed_programs+=("$name")
    total_failed=$((total_failed + 1))
    return
  fi
  local test code log
  while IFS= read -r test; do
    log="$out/${test//\//_}.log"
    code=0
    # The Windows data folder is the prefix's roaming application data whatever XDG_DATA_HOME
    # says: each case starts without the settings and snapshots an earlier case saved there.
    rm -rf "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/VarnelStudio
    timeout -k 10 "$case_timeout" wine "$exe" --gtest_filter="$test" \
      > "$log" 2>&1 < /dev/null || code=$?
    if [ "$code" -eq 0 ] && grep -q '^\[  SKIPPED \] 1 test' "$log"; then
      skipped=$((skipped + 1))
      echo "windows-test: $test skipped: $(grep -m1 -A1 ': Skipped' "$log" | tail -n1 | tr -d '\r')"
    elif [ "$code" -eq 0 ] && grep -q '^\[  PASSED  \] 1 test' "$log"; then
      passed=$((passed + 1))
    else
      failed=$((failed + 1))
      [ "$code" -eq 124 ] && echo "windows-test: $test timed out after $case_timeout s" >&2
      echo "windows-test: $test FAILED (exit $code); its output:" >&2
      tr -d '\r' < "$log" | tail -n 40 >&2
    fi
    # A case that ended early may leave programs it started behind: none may live on into the next.
    if [ "$code" -ne 0 ]; then
      timeout 60 wineserver -k 2>/dev/null || true
      timeout 60 wineserver -p
    fi
  done <<< "$cases"
  echo "windows-test: $name: $passed passed, $failed failed, $skipped skipped in $((SECONDS - begin)) s"
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failed))
  total_skipped=$((total_skipped + skipped))
  [ "$failed" -eq 0 ] || failed_programs+=("$name")
}

mapfile -t unit < <(find "$dir/tests/unit" -name '*.exe' | sort)
[ ${#unit[@]} -gt 0 ] || { echo "windows-test: no unit test programs in $dir/tests/unit" >&2; exit 1; }
for exe in "${unit[@]}"; do
  run_program "$exe"
done
run_program "$dir/tests/win32/win32_backend_tests.exe"

# The two programs themselves start, answer and end: their help (naming the Windows data folder)
# and brivanectl reading the desktop through the Win32 backend.
while IFS='|' read -r exe expect args; do
  log="$results/$(basename "$exe" .exe)-${args// /-}.log"
  code=0
  # shellcheck disable=SC2086 # the arguments are words
  timeout -k 10 "$case_timeout" wine "$dir/$exe" $args > "$log" 2>&1 < /dev/null || code=$?
  if [ "$code" -eq 0 ] && tr -d '\r' < "$log" | grep -q -- "$expect"; then
    total_passed=$((total_passed + 1))
  else
    total_failed=$((total_failed + 1))
    failed_programs+=("$exe $args")
    echo "windows-test: $exe $args FAILED (exit $code, wanted \"$expect\"); its output:" >&2
    tr -d '\r' < "$log" | tail -n 20 >&2
  fi
done <<'CASES'
src/app/brivane.exe|AppData.Roaming.VarnelStudio.Brivane|--help
src/app/brivane.exe|^brivane [0-9]|--version
src/app/ctl/brivanectl.exe|^usage: brivanectl|--help
src/app/ctl/brivanectl.exe|^0 0 0 |screens
CASES

echo "windows-test: $total_passed passed, $total_failed failed, $total_skipped skipped in $SECONDS s"
if [ ${#failed_programs[@]} -gt 0 ]; then
  echo "windows-test: FAILED in ${failed_programs[*]}" >&2
  exit 1
fi
