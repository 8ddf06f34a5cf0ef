#!/usr/bin/env bash
# Sets up the machine, builds Fondix64 and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-deps.sh"
# Same flags as run.sh, so that one build serves both; CI sets FONDIX_WERROR=ON.
"$root/scripts/build.sh" -DFONDIX_WERROR=${FONDIX_WERROR:-OFF}
cd "${FONDIX_BUILD_DIR:-$root/build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel 2
