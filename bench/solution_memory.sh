#!/bin/sh
# Peak memory of runs that write every solution: domino tilings of 4 x 8, 6 x 8 and 8 x 8
# (thousands, hundreds of thousands and millions of fillings), --count all, written as text and
# as JSON lines to /dev/null. The peak should not grow with the number of solutions.
#
#   bench/solution_memory.sh [FONDIX_SOLVE] [JOBS]
set -eu
. "$(dirname "$0")/domino_puzzle.sh"
solver=${1:-build/cli/fondix-solve}
jobs=${2:-2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for rows in 4 6 8; do
    file="$work/dominoes-${rows}x8.fdx"
    write_domino_puzzle "$rows" "$file"
    for format in none text json; do
        if [ "$format" = none ]; then
            set -- "$file" --count all -j "$jobs"
        else
            set -- "$file" --count all -j "$jobs" --solutions "$format" -o /dev/null
        fi
        /usr/bin/time -f '%M %U %S' -o "$work/time" "$solver" "$@" >"$work/summary" 2>&1
        solutions=$(sed -n 's/^solutions *\([0-9]*\).*/\1/p' "$work/summary")
        read -r peak user system <"$work/time"
        printf '%sx8 %-5s %10s solutions  peak %7s KB  CPU %6s s user %5s s system\n' \
            "$rows" "$format" "$solutions" "$peak" "$user" "$system"
    done
done
