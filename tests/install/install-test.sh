#!/usr/bin/env bash
# Installs the build into a DESTDIR and checks what a desktop finds there: the programs, a valid
# desktop entry and AppStream metadata, the icon in the hicolor theme, manual pages without
# warnings, and the bash completion of brivanectl.
# Usage: install-test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dest=$work/dest
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$dest cmake --install "$build" --prefix /usr > "$work/install.log" || { cat "$work/install.log"; fail "install"; }
usr=$dest/usr
id=com.varnelstudio.Brivane

for f in bin/brivane bin/brivanectl; do
  [ -x "$usr/$f" ] || fail "$f is not installed as a program"
done
# Nothing outside the prefix.
[ "$(ls "$dest")" = usr ] || fail "files outside /usr: $(ls "$dest")"

desktop=$usr/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop entry"
grep -qx "Exec=brivane" "$desktop" || fail "the desktop entry does not start brivane"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry names another icon"

metainfo=$usr/share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "AppStream metadata"
version=$("$usr/bin/brivanectl" --version | cut -d' ' -f2)
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata lacks release $version"
grep -q "<screenshot type=\"default\">" "$metainfo" || fail "the metadata has no screenshot"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metadata names another desktop entry"

icons=$usr/share/icons/hicolor
[ -s "$icons/scalable/apps/$id.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
  png=$icons/${size}x${size}/apps/$id.png
  [ -s "$png" ] || fail "no ${size}px icon"
  # The PNG header's width and height (big-endian at bytes 16 and 20).
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || fail "the ${size}px icon is $dims"
done

for page in brivane brivanectl; do
  man=$usr/share/man/man1/$page.1
  [ -s "$man" ] || fail "no manual page for $page"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "manual page $page: $warnings"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$man" 2>/dev/null | grep -q "$version" || fail "manual page $page lacks version $version"
done
# Every command of the program is in its manual page.
for command in $("$usr/bin/brivanectl" --help | sed -n '/^commands:/,/^$/p' | awk 'NR>1 && /^  [a-z]/ {print $1}'); do
  grep -q "^\.B $command\b\|^\.B ${command//-/\\\\-}\b" "$usr/share/man/man1/brivanectl.1" || fail "the manual page lacks $command"
done

# The completion, run as bash runs it. brivanectl answers from a stand-in, so that snapshot
# indices come from a store without a desktop.
completion=$usr/share/bash-completion/completions/brivanectl
[ -s "$completion" ] || fail "no bash completion"
mkdir "$work/bin"
cat > "$work/bin/brivanectl" <<'STUB'
#!/bin/sh
[ "$1 $2 $3" = "snapshot list /tmp/my store" ] && printf '0 2 320 180\n1 3 320 180\n2 1 320 180\n'
[ "$1 $2" = "windows -l" ] && printf '0x400001 normal 10x10+0+0 XTerm xterm\n'
exit 0
STUB
chmod +x "$work/bin/brivanectl"
complete_line() { # words... -> the completions, one line, sorted
  PATH=$work/bin:$PATH bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$0"
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    _brivanectl brivanectl "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' "$completion" "$@"
}
check() { # expected -- words...
  local expected=$1; shift
  local got; got=$(complete_line "$@")
  [ "$got" = "$expected" ] || fail "completing '$*': got '$got', expected '$expected'"
}
check "windows " brivanectl wi
check "--help --version " brivanectl --
check "screens snapshot " brivanectl s
check "move " brivanectl help mo
check "Down DownLeft DownRight " brivanectl move 0x1 Do
check "Center " brivanectl move active C
check "0x400001 active " brivanectl move ""
check "restore " brivanectl snapshot re
check "0 1 2 " brivanectl snapshot restore "/tmp/my store" ""
check "--json " brivanectl windows --j
echo "install test passed"
