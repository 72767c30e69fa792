#!/usr/bin/env bash
# Configures and builds into build-TYPE (Release, Debug or Sanitize); builds everything, or only
# the targets named after the type. Prints the build folder.
set -euo pipefail
type=${1:-Release}
shift || true
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build-$(echo "$type" | tr '[:upper:]' '[:lower:]')"
mkdir -p "$dir"
# The configure output stays inside the build folder; it is shown only when configuring fails.
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE="$type" > "$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; exit 1; }
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$dir" -j"$(nproc)" "${targets[@]}" >&2
echo "$dir"
