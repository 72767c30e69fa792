#!/usr/bin/env bash
# Prepares everything the Windows build needs and prints the folder of the Windows libraries.
#
# Installs mingw-w64 (posix threads), Wine and the host Qt tools; fetches the sources of Qt
# (qtbase, the same version as the host tools) and libzip from Debian's archive with apt-get
# source; builds them, and GoogleTest from /usr/src/googletest, statically for 64-bit Windows into
# a cache folder outside the checkout. The folder's name is a hash of this recipe (this script,
# the CMake toolchain file, the Qt version), so the long Qt build runs again only when the recipe
# changes. Run as root (or with sudo available). Environment:
#   BRIVANE_WINDOWS_CACHE  the cache root (default /var/cache/brivane-windows if writable, else
#                          ${XDG_CACHE_HOME:-~/.cache}/brivane-windows)
#   BRIVANE_WINDOWS_JOBS   parallel jobs of the builds (default: nproc)
# Progress goes to stderr; the build logs stay in the cache folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
toolchain_file="$root/cmake/mingw-w64-x86_64.cmake"
jobs=${BRIVANE_WINDOWS_JOBS:-$(nproc)}
say() { echo "windows-toolchain: $*" >&2; }

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev
  wine wine64 qt6-base-dev-tools libgtest-dev cmake ninja-build dpkg-dev xz-utils zip unzip
  xvfb xdotool
)
missing=()
for p in "${packages[@]}"; do
  [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)" = "install ok installed" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  say "installing ${missing[*]}"
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq >&2
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

# The recipe: what goes into the cache folder's name. Change the options here (or the toolchain
# file, or the installed Qt version) and the next run builds afresh.
recipe_revision=1
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
# Qt: static Core, Gui, Widgets and Test with its bundled third-party libraries. Debian's source
# lacks the tablet (wintab) headers; "INPUT_opengl=no" is the switch that really leaves OpenGL
# out (FEATURE_opengl=OFF keeps dynamic GL, which the Windows plugin then fails to compile);
# direct2d stays at its default, without it DirectWrite fails to link.
qt_options=(
  -DBUILD_SHARED_LIBS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  -DINPUT_opengl=no -DFEATURE_tabletevent=OFF
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_dbus=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF -DFEATURE_vulkan=OFF -DFEATURE_icu=OFF
  -DFEATURE_zstd=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF
)
# libzip with mingw's zlib, no encryption and no other compressors (the program stores and
# deflates).
libzip_options=(
  -DBUILD_SHARED_LIBS=OFF
  -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF
  -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF
  -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
)
gtest_options=(-DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF)
key=$( { echo "$recipe_revision $qt_version"; printf '%s\n' "${qt_options[@]}" "${libzip_options[@]}" \
  "${gtest_options[@]}"; cat "$toolchain_file"; } | sha256sum | cut -c1-16)

if [ -n "${BRIVANE_WINDOWS_CACHE:-}" ]; then
  cache=$BRIVANE_WINDOWS_CACHE
elif mkdir -p /var/cache/brivane-windows 2>/dev/null && [ -w /var/cache/brivane-windows ]; then
  cache=/var/cache/brivane-windows
else
  cache=${XDG_CACHE_HOME:-$HOME/.cache}/brivane-windows
fi
mkdir -p "$cache"
prefix="$cache/$key"

# One build at a time per cache; a second caller waits and then finds the result.
exec 9> "$cache/.lock"
flock 9
# Whatever a killed build left behind is of no use now that no other build runs.
rm -rf "$cache"/work.* "$cache"/deb-src.*
if [ -f "$prefix/complete" ]; then
  echo "$prefix"
  exit 0
fi

say "building the Windows libraries into $prefix (Qt takes about 15 minutes on 2 cores)"
rm -rf "$prefix"
mkdir -p "$prefix"
work=$(mktemp -d "$cache/work.XXXXXX")
srclist=$(mktemp "$cache/deb-src.XXXXXX")
trap 'rm -rf "$work" "$srclist"' EXIT

# The source packages come from the same mirror as the installed ones, through a deb-src entry
# that lives only in a private list for the duration of the fetch.
mirror=$(sed -n 's/^URIs:[[:space:]]*\([^[:space:]]*\).*/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null \
  | grep -v -- '-security' | head -n1 || true)
if [ -z "$mirror" ] && [ -f /etc/apt/sources.list ]; then
  mirror=$(awk '$1 == "deb" && $3 ~ /^bookworm$/ { print $2; exit }' /etc/apt/sources.list)
fi
mirror=${mirror:-http://deb.debian.org/debian}
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror bookworm main" > "$srclist"
apt_src=(-o "Dir::Etc::SourceList=$srclist" -o "Dir::Etc::SourceParts=-" -o "APT::Get::List-Cleanup=0")
$SUDO apt-get "${apt_src[@]}" update -qq >&2
# The Qt source of the host tools' own version; the archive's current one if that has gone.
(cd "$work" && { apt-get "${apt_src[@]}" source -qq "qt6-base=$qt_version" >&2 \
  || apt-get "${apt_src[@]}" source -qq qt6-base >&2; } && apt-get "${apt_src[@]}" source -qq libzip >&2)
rm -f "$srclist"

qt_src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')
zip_src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'libzip-*')

say "configuring Qt $qt_version"
cmake -G Ninja -S "$qt_src" -B "$work/qt-build" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix/qt" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
  "${qt_options[@]}" \
  > "$prefix/qt-configure.log" 2>&1 || { tail -n 50 "$prefix/qt-configure.log" >&2; exit 1; }
say "building Qt"
cmake --build "$work/qt-build" -j"$jobs" > "$prefix/qt-build.log" 2>&1 \
  || { tail -n 50 "$prefix/qt-build.log" >&2; exit 1; }
cmake --install "$work/qt-build" > "$prefix/qt-install.log" 2>&1

say "building libzip"
cmake -G Ninja -S "$zip_src" -B "$work/zip-build" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix/libzip" -DBUILD_SHARED_LIBS=OFF \
  "${libzip_options[@]}" \
  > "$prefix/libzip.log" 2>&1 || { tail -n 50 "$prefix/libzip.log" >&2; exit 1; }
cmake --build "$work/zip-build" -j"$jobs" >> "$prefix/libzip.log" 2>&1 \
  && cmake --install "$work/zip-build" >> "$prefix/libzip.log" 2>&1 \
  || { tail -n 50 "$prefix/libzip.log" >&2; exit 1; }

say "building GoogleTest"
cmake -G Ninja -S /usr/src/googletest -B "$work/gtest-build" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix/gtest" "${gtest_options[@]}" \
  > "$prefix/gtest.log" 2>&1 || { tail -n 50 "$prefix/gtest.log" >&2; exit 1; }
cmake --build "$work/gtest-build" -j"$jobs" >> "$prefix/gtest.log" 2>&1 \
  && cmake --install "$work/gtest-build" >> "$prefix/gtest.log" 2>&1 \
  || { tail -n 50 "$prefix/gtest.log" >&2; exit 1; }

# Older recipes' folders are of no further use.
find "$cache" -mindepth 1 -maxdepth 1 -type d ! -name "$key" ! -name 'work.*' -exec rm -rf {} +
touch "$prefix/complete"
say "done"
echo "$prefix"
