#!/usr/bin/env bash
# Configures and builds Fondix64 into build/ (or $FONDIX_BUILD_DIR). Extra arguments go to CMake.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FONDIX_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${FONDIX_BUILD_TYPE:-Release} "$@" >/dev/null
cmake --build "$build" --parallel
