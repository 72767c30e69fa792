#!/usr/bin/env bash
# Times the loading of crafted stores: 8 snapshots of 44,713 windows each (1.1 MB compressed),
# whose texts are over the size a text may have and are refused; 8 snapshots of the most windows
# a text may hold, which load whole; and a store that lists 100,000 entries, refused whole before
# its directory is read. Prints the figures (with the sanitizers of the test build).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(bash "$root/scripts/build.sh" Sanitize store_writer 2> /tmp/large-store-build.log) ||
  { tail -30 /tmp/large-store-build.log; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work"
python3 - "$work" <<'PY'
import sys, zipfile
work = sys.argv[1]
block = 'window\n0 0 0 0\n0x%x\n0\n0 0 0 0 0 0 0 0 0 0 0\n\n'
def store(name, windows):
    text = (''.join(block % (i + 1) for i in range(windows)) + 'end').encode('utf-16-le')
    with zipfile.ZipFile(work + '/' + name, 'w', zipfile.ZIP_DEFLATED) as z:
        for i in range(8):
            z.writestr(str(i), text)
            z.writestr(str(i) + 'ss', b'')
store('windows', 44713)
# the most windows of this form a text entry may hold
store('largest-accepted', (512 * 1024 - 6) // (2 * len(block % 0xffff)))
with zipfile.ZipFile(work + '/entries', 'w', zipfile.ZIP_STORED) as z:
    z.writestr('0', 'end'.encode('utf-16-le'))
    z.writestr('0ss', b'')
    for i in range(100000):
        z.writestr('e%d' % i, b'')
PY
declare -A expected=([windows]="snapshots 0 " [largest-accepted]="snapshots 8 " [entries]="snapshots 0 ")
status=0
for store in windows largest-accepted entries; do
  result=$("$build/tests/unit/snapshots/store_writer" load "$work/$store" 2> /dev/null | tail -1)
  echo "$store ($(stat -c %s "$work/$store") bytes): $result"
  case "$result" in "${expected[$store]}"*) ;; *) echo "  expected ${expected[$store]}…" >&2; status=1 ;; esac
done
exit $status
