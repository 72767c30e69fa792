#!/usr/bin/env bash
# Configures and builds into build-TYPE (Release, Debug or Sanitize).
set -euo pipefail
type=${1:-Release}
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build-$(echo "$type" | tr '[:upper:]' '[:lower:]')"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE="$type" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" -j"$(nproc)"
echo "$dir"
