#!/bin/sh
# Peak memory of the runs that store their solutions: a checkpointed run, the shards of a run
# and their merge, on domino tilings of 4 x 8 and 6 x 8 (thousands and hundreds of thousands of
# fillings; give other row counts as the third argument), --count all, written as text to
# /dev/null. Beside each, the peak of the plain run without stored files.
#
#   bench/stored_run_memory.sh [FONDIX_SOLVE] [JOBS] [ROWS...]
set -eu
. "$(dirname "$0")/domino_puzzle.sh"
solver=${1:-build/cli/fondix-solve}
jobs=${2:-2}
shift 2 2>/dev/null || shift $#
rows_list=${*:-4 6}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs the solver, and prints its peak memory (KB) and elapsed time (s).
measure() {
    /usr/bin/time -f '%M %e' -o "$work/time" "$solver" "$@" >"$work/summary" 2>"$work/err" || {
        cat "$work/err" >&2
        exit 1
    }
    cat "$work/time"
}

report() {
    read -r peak elapsed <<EOF
$2
EOF
    printf '%sx8 %-12s %8s solutions  peak %7s KB  %7s s\n' "$rows" "$1" "$solutions" "$peak" \
        "$elapsed"
}

for rows in $rows_list; do
    file="$work/dominoes-${rows}x8.fdx"
    write_domino_puzzle "$rows" "$file"
    set -- "$file" --count all -j "$jobs" --solutions text
    plain=$(measure "$@" -o /dev/null)
    solutions=$(sed -n 's/^solutions *\([0-9]*\).*/\1/p' "$work/summary")
    report plain "$plain"
    rm -f "$work/run.checkpoint"
    report checkpointed "$(measure "$@" -o /dev/null --checkpoint "$work/run.checkpoint")"
    largest=0
    for shard in 1 2 3; do
        result=$(measure "$@" --shard "$shard/3" --result "$work/$shard.json")
        peak=${result% *}
        if [ "$peak" -gt "$largest" ]; then
            largest=$peak
            shown=$result
        fi
    done
    report "shard (of 3)" "$shown"
    report merge "$(measure merge "$work/1.json" "$work/2.json" "$work/3.json" --count all \
        --solutions text -o /dev/null)"
    rm -f "$work"/*.json "$work/run.checkpoint"
done
