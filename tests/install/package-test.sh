#!/usr/bin/env bash
# Builds the Debian package with CPack and installs it into a fresh minimal Debian 12 root made by
# debootstrap from Debian's archive, as a user would with apt-get; there it must run (brivanectl
# --version, the program on a headless X server, its log-on entry naming the installed program)
# and remove cleanly.
# Usage: package-test.sh SOURCE_DIR. Needs root and Debian's archive.
# The debootstrap root and the downloaded packages are kept in $BRIVANE_TEST_CACHE
# (/var/cache/brivane-tests), outside the checkout, so that repeated runs take seconds.
set -euo pipefail
source_dir=$(cd "$1" && pwd)
cache=${BRIVANE_TEST_CACHE:-/var/cache/brivane-tests}
mirror=${BRIVANE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
fail() { echo "FAIL: $*" >&2; exit 1; }
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: the package test needs root (chroot, mounts)"
  exit 77
fi

work=$(mktemp -d /var/tmp/brivane-package-test.XXXXXX)
root=$work/root
mounts=()
server_pids=()
cleanup() {
  for pid in "${server_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount -l "${mounts[i]}" 2>/dev/null || true; done
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT
bind() { mkdir -p "$2"; mount --bind "$1" "$2"; mounts+=("$2"); }
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }

# ---- The package ------------------------------------------------------------------------------
build=$source_dir/build-package
launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake "${launcher[@]}" -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBRIVANE_TESTS=OFF -DBRIVANE_BENCH=OFF \
  > "$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "configure"; }
cmake --build "$build" -j"$(nproc)" > "$work/build.log" 2>&1 || { tail -50 "$work/build.log"; fail "build"; }
rm -f "$build"/brivane_*.deb
(cd "$build" && cpack -G DEB > "$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$build"/brivane_*.deb)
version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
echo "package: $(basename "$deb"), depends: $depends"
case $depends in *libqt6widgets6*) ;; *) fail "dpkg-shlibdeps found no Qt dependency: $depends" ;; esac
case $depends in *libxcb*) ;; *) fail "dpkg-shlibdeps found no xcb dependency: $depends" ;; esac

# ---- A fresh Debian 12 root -------------------------------------------------------------------
mkdir -p "$cache/apt-archives/partial"
(
  flock 9
  if [ ! -e "$cache/bookworm/etc/debian_version" ]; then
    rm -rf "$cache/bookworm.new"
    debootstrap --variant=minbase bookworm "$cache/bookworm.new" "$mirror" > "$cache/debootstrap.log" 2>&1 ||
      { tail -30 "$cache/debootstrap.log"; exit 1; }
    rm -rf "$cache/bookworm.new/var/cache/apt/archives/"*.deb
    mv "$cache/bookworm.new" "$cache/bookworm"
  fi
) 9> "$cache/lock" || fail "debootstrap"
cp -a "$cache/bookworm" "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
bind /proc "$root/proc"
bind /dev "$root/dev"
bind "$cache/apt-archives" "$root/var/cache/apt/archives"
[ -e "$root/usr/bin/brivane" ] && fail "the fresh root already has brivane"

# ---- Install, as the README says --------------------------------------------------------------
cp "$deb" "$root/tmp/"
in_root apt-get update -qq > "$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get update"; }
in_root apt-get install -y -qq --no-install-recommends "./tmp/$(basename "$deb")" >> "$work/apt.log" 2>&1 \
  || { tail -30 "$work/apt.log"; fail "apt-get install"; }
(cd "$root" && in_root dpkg -L brivane) > "$work/files"
[ "$(in_root brivanectl --version)" = "brivanectl $version" ] || fail "brivanectl --version: $(in_root brivanectl --version 2>&1)"
for f in /usr/bin/brivane /usr/share/applications/com.varnelstudio.Brivane.desktop \
         /usr/share/metainfo/com.varnelstudio.Brivane.metainfo.xml /usr/share/man/man1/brivanectl.1 \
         /usr/share/icons/hicolor/48x48/apps/com.varnelstudio.Brivane.png \
         /usr/share/bash-completion/completions/brivanectl; do
  grep -qx "$f" "$work/files" || fail "the package lacks $f"
done

# ---- Run on a headless X server of the host, reached through its socket ----------------------
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
server_pids+=($!)
read -r -t 30 -u "$fd" number || fail "Xvfb did not start"
display=:$number
DISPLAY=$display openbox > "$work/openbox.log" 2>&1 &
server_pids+=($!)
# As in a session, the window manager is up before the programs it manages start.
for _ in $(seq 300); do
  DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
bind /tmp/.X11-unix "$root/tmp/.X11-unix"
chroot "$root" env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 DISPLAY="$display" XDG_RUNTIME_DIR=/tmp \
  brivane > "$work/brivane.log" 2>&1 &
server_pids+=($!)
brivane_pid=$!
DISPLAY=$display timeout 60 xdotool search --sync --name '^Brivane$' > /dev/null ||
  { cat "$work/brivane.log"; fail "the installed program showed no window"; }
kill -0 "$brivane_pid" || fail "the installed program ended"
# brivanectl of the package sees the program's window on the same desktop, once the window
# manager has taken it into its client list (the window can be found by name a moment earlier).
listed=0
for _ in $(seq 300); do
  if chroot "$root" env -i PATH=/usr/bin:/bin HOME=/root DISPLAY="$display" brivanectl windows -l | grep -q " Brivane$"; then
    listed=1
    break
  fi
  kill -0 "$brivane_pid" || fail "the installed program ended"
  sleep 0.1
done
if [ "$listed" != 1 ]; then
  chroot "$root" env -i PATH=/usr/bin:/bin HOME=/root DISPLAY="$display" brivanectl windows -l 2>&1
  cat "$work/brivane.log"
  DISPLAY=$display xprop -root _NET_CLIENT_LIST _NET_CURRENT_DESKTOP
  DISPLAY=$display xdotool search --name '^Brivane$' | while read -r w; do DISPLAY=$display xprop -id "$w" _NET_WM_DESKTOP WM_STATE _NET_WM_STATE _NET_WM_PID; done
  fail "brivanectl does not list the program's window"
fi
# The first start enters the program in the log-on list before it shows its window; the entry
# starts the installed program.
autostart=$root/root/.config/autostart/brivane.desktop
[ -s "$autostart" ] || fail "no log-on entry"
grep -qx 'Exec="/usr/bin/brivane"' "$autostart" || fail "the log-on entry: $(grep Exec "$autostart")"
# The end of the session: the program saves and exits cleanly.
kill "$brivane_pid"
status=0
wait "$brivane_pid" || status=$?
[ "$status" -eq 0 ] || { cat "$work/brivane.log"; fail "the installed program exited with $status on SIGTERM"; }

# ---- Remove cleanly ---------------------------------------------------------------------------
in_root apt-get purge -y -qq brivane >> "$work/apt.log" 2>&1 || { tail -20 "$work/apt.log"; fail "apt-get purge"; }
in_root dpkg -s brivane > /dev/null 2>&1 && fail "brivane is still installed"
while read -r f; do
  [ -f "$root$f" ] && fail "$f is left after removal"
done < "$work/files"
echo "package test passed: $(basename "$deb") installs, runs and removes on Debian 12"
