#!/usr/bin/env bash
# Sets up the machine, builds Fondix64 and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-deps.sh"
"$root/scripts/build.sh" -DFONDIX_WERROR=ON
cd "${FONDIX_BUILD_DIR:-$root/build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel 2
