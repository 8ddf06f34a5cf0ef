#!/usr/bin/env bash
# Fails when a folder includes a header of a folder above it. The folders are listed bottom up;
# a file in a folder, or in its mirror under tests/, may include the headers of its own folder
# and of the folders before it (their test helpers too). Headers are included by their bare name,
# so a name must belong to one folder only. bench/ stands on top and is not checked.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

layers=(engine packing puzzle_file importers run cli res platform display shell ui app)

declare -A rank
for i in "${!layers[@]}"; do
    rank[${layers[$i]}]=$i
done

# Sets layer to the layer of a tracked file: its top folder, or the folder after tests/; empty
# for a file outside the layers.
layer_of() {
    local path=$1
    layer=${path%%/*}
    if [ "$layer" = tests ]; then
        path=${path#tests/}
        layer=${path%%/*}
    fi
    [ -n "${rank[$layer]+set}" ] || layer=
}

failed=0
declare -A header_layer
while read -r path; do
    layer_of "$path"
    [ -n "$layer" ] || continue
    name=${path##*/}
    if [ -n "${header_layer[$name]+set}" ] && [ "${header_layer[$name]}" != "$layer" ]; then
        echo "check-layers: $name is a header of both ${header_layer[$name]}/ and $layer/" >&2
        failed=1
    fi
    header_layer[$name]=$layer
done < <(git ls-files '*.h')

# Every quoted include as path:line:name.
includes=0
while IFS=: read -r path line name; do
    layer_of "$path"
    [ -n "$layer" ] || continue
    used=${header_layer[${name##*/}]:-}
    [ -n "$used" ] || continue # a system, Qt or generated header
    includes=$((includes + 1))
    if [ "${rank[$used]}" -gt "${rank[$layer]}" ]; then
        echo "check-layers: $path:$line includes $name of $used/, above $layer/" >&2
        failed=1
    fi
done < <(git ls-files -z '*.h' '*.cpp' | xargs -0 grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
    sed 's/^\([^:]*:[0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/')

[ $failed -eq 0 ] || exit 1
echo "check-layers: all $includes includes of the project's headers stay in their folder or point below it"
