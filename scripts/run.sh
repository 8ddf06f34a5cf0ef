#!/usr/bin/env bash
# Sets up the machine, builds Fondix64 and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-deps.sh"
"$root/scripts/build.sh" -DFONDIX_WERROR=${FONDIX_WERROR:-OFF}
build=${FONDIX_BUILD_DIR:-$root/build}
if [ -x "$build/fondix64" ]; then
    exec "$build/fondix64"
fi
echo "The window program is not built yet; solving the 6 x 10 puzzle headless instead." >&2
exec "$build/cli/fondix-solve" milk-6x10 "$@"
