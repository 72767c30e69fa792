#!/usr/bin/env bash
# Installs what is needed, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# every test (unit tests on the fake desktop, end-to-end tests on their own X servers).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" Sanitize > /dev/null
cd "$root/build-sanitize"
ctest --output-on-failure --timeout 300 -j"$(nproc)"
