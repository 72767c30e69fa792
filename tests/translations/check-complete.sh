#!/usr/bin/env bash
# Every text the sources and forms mark for translation has a finished translation in each .ts:
# lupdate refreshes a copy of each, which must then hold nothing unfinished or missing.
# Usage: check-complete.sh LUPDATE SOURCE_DIR TS...
set -euo pipefail
lupdate=$1 source=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in "$@"; do
  copy="$work/$(basename "$ts")"
  cp "$ts" "$copy"
  (cd "$source" && "$lupdate" -silent -no-obsolete -locations none src/app src/ui src/desktop src/snapshots src/arrange \
      -extensions cpp,h,ui -ts "$copy") > "$work/lupdate.log" 2>&1
  if grep -q 'type="unfinished"' "$copy"; then
    echo "$(basename "$ts"): untranslated texts:"
    grep -B2 'type="unfinished"' "$copy" | grep '<source>' | sed 's/^ *<source>/  /; s/<\/source>$//'
    status=1
  fi
done
[ $status -eq 0 ] && echo "every text translated in: $*"
exit $status
