#!/usr/bin/env bash
# Cross-builds Brivane for 64-bit Windows: statically linked brivane.exe, brivanectl.exe and the
# test programs in build-windows (or $BRIVANE_WINDOWS_BUILD), and the zip a Windows user unpacks
# and runs. Prepares the toolchain first (scripts/windows-toolchain.sh, cached outside the
# checkout). Prints the build folder; the zip is build-windows/brivane-VERSION-windows-x86_64.zip.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=$(bash "$root/scripts/windows-toolchain.sh")
dir=${BRIVANE_WINDOWS_BUILD:-$root/build-windows}
mkdir -p "$dir"

# libzip's pkg-config file is the Windows one; nothing of the host's may be found.
export PKG_CONFIG_LIBDIR="$prefix/libzip/lib/pkgconfig"
export PKG_CONFIG_PATH=""
# Qt's own toolchain file finds the Windows Qt; it chains to ours, which stays in the checkout
# (the cached Qt may have been built from another checkout).
cmake -G Ninja -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$prefix/qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DBRIVANE_WINDOWS_PREFIX="$prefix" \
  -DCMAKE_PREFIX_PATH="$prefix/qt;$prefix/gtest;$prefix/libzip" \
  -DCMAKE_EXE_LINKER_FLAGS="-s" \
  -DBRIVANE_X11=OFF -DBRIVANE_BENCH=OFF \
  > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log" >&2; exit 1; }
cmake --build "$dir" -j"$(nproc)" >&2

version=$(sed -n 's/^project(Brivane VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
package="$dir/brivane-$version-windows-x86_64"
rm -rf "$package" "$package.zip"
mkdir -p "$package"
cp "$dir/src/app/brivane.exe" "$dir/src/app/ctl/brivanectl.exe" "$package/"
cat > "$package/README.txt" <<TEXT
Brivane $version for 64-bit Windows

Unpack this folder anywhere and start brivane.exe. It keeps its settings and snapshots in
%APPDATA%\\VarnelStudio\\Brivane. brivanectl.exe is the command-line companion
(run it without arguments in a command prompt to list its commands).
TEXT
(cd "$dir" && zip -q -r -9 "$(basename "$package").zip" "$(basename "$package")")
echo "$dir"
