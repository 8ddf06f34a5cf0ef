#!/usr/bin/env bash
# Times fondix-solve beside other solvers on one core: whole processes, CPU seconds (user +
# system), the median of RUNS runs taken in turn (one run of every program on every puzzle, then
# the next round). Prints a Markdown table, the solutions each program reports, and the load
# average before and after.
#
#   BURRTXT=/path/to/burrTxt DLX1=/path/to/dlx1 POLYOMINO_DLX=/path/to/polyomino-dlx \
#       bench/peers/compare.sh [PUZZLE...]
#
# The other solvers are built outside this project; a program whose variable is unset is left
# out. PUZZLE is a name from the table below (default: all of them). Settings:
#   FONDIX_SOLVE  our command (default: build/cli/fondix-solve)
#   RUNS          runs of each program on each puzzle (default: 5)
#   CPU           the core to run on (default: 1)
#   PEER_LIMIT    seconds after which another solver is stopped and shown as ">LIMIT" (600)
# The inputs are written by make_inputs.py from the example files: NAME.poly for
# polyomino-dlx, whose output dlx1 reads, and NAME.xmpuzzle for burrTxt.

set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
FONDIX_SOLVE=${FONDIX_SOLVE:-$ROOT/build/cli/fondix-solve}
RUNS=${RUNS:-5}
CPU=${CPU:-1}
PEER_LIMIT=${PEER_LIMIT:-600}

# name, our example file, and how its pieces are counted: exact (each once), optional (each at
# most once) or unlimited (any number of copies).
PUZZLES=(
    "three-holes-3x21 pentominoes-3x21-three-holes.fdx exact"
    "four-holes-8x8 pentominoes-8x8-four-holes.fdx exact"
    "eleven-5x11 eleven-pentominoes-5x11.fdx optional"
    "tetrominoes-6x6 tetrominoes-6x6.fdx unlimited"
    "tetrominoes-6x8 tetrominoes-6x8.fdx unlimited"
    "pentomino-tilings-5x5 pentomino-tilings-5x5.fdx unlimited"
    "pentomino-tilings-5x10 pentomino-tilings-5x10.fdx unlimited"
    "dominoes-8x8 dominoes-8x8.fdx unlimited"
    "corners-8x8 pentominoes-8x8-corners.fdx exact"
    "square-8x8 pentominoes-square-8x8.fdx exact"
    "diamond pentominoes-tetrominoes-diamond.fdx exact"
)

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# dlx1's input from polyomino-dlx's: the piece names (the last items, one per piece) become
# secondary items for pieces used at most once, and go for pieces with any number of copies.
make_dlx() {
    local name=$1 kind=$2
    local pieces
    pieces=$(($(grep -vc '^|' "$HERE/$name.poly") - 1))
    "$POLYOMINO_DLX" <"$HERE/$name.poly" 2>/dev/null |
        awk -v pieces="$pieces" -v kind="$kind" '
            /^\|/ { print; next }
            !items {
                items = 1
                cells = NF - pieces
                line = ""
                for (i = 1; i <= cells; ++i) line = line " " $i
                if (kind == "optional") line = line " |"
                if (kind != "unlimited") for (i = cells + 1; i <= NF; ++i) line = line " " $i
                print substr(line, 2)
                next
            }
            kind == "unlimited" { $1 = ""; print substr($0, 2); next }
            { print }' >"$WORK/$name.dlx"
}

# CPU seconds of one whole process on the chosen core, or ">LIMIT" when it was stopped; its
# standard output and error go to the file given.
cpu_seconds() {
    local out=$1 limit=$2
    shift 2
    local status=0 TIMEFORMAT='%3U %3S'
    { time timeout "$limit" taskset -c "$CPU" "$@" >"$out" 2>&1; } 2>"$WORK/time" || status=$?
    if [ "$status" = 124 ]; then
        echo ">$limit"
    else
        awk '{ printf "%.3f\n", $1 + $2 }' "$WORK/time"
    fi
}

median() {
    tr ' ' '\n' | grep -v '^$' | sort -g | awk '{ v[NR] = $1 } END {
        if (NR == 0) { print "—"; exit }
        m = v[int((NR + 1) / 2)]
        print m " s" }'
}

selected=("$@")
chosen() {
    [ ${#selected[@]} = 0 ] && return 0
    local s
    for s in "${selected[@]}"; do [ "$s" = "$1" ] && return 0; done
    return 1
}

declare -A times solutions
programs=(fondix)
[ -n "${DLX1:-}" ] && [ -n "${POLYOMINO_DLX:-}" ] && programs+=(dlx1)
[ -n "${BURRTXT:-}" ] && programs+=(burrTxt)

for entry in "${PUZZLES[@]}"; do
    read -r name file kind <<<"$entry"
    chosen "$name" || continue
    [ -n "${DLX1:-}" ] && [ -n "${POLYOMINO_DLX:-}" ] && make_dlx "$name" "$kind"
done

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((run = 1; run <= RUNS; ++run)); do
    for entry in "${PUZZLES[@]}"; do
        read -r name file kind <<<"$entry"
        chosen "$name" || continue
        for program in "${programs[@]}"; do
            out="$WORK/$name.$program.out"
            case $program in
            fondix)
                t=$(cpu_seconds "$out" 100000 "$FONDIX_SOLVE" "$ROOT/examples/$file" --jobs 1 \
                    --no-progress)
                solutions[$name.$program]=$(awk '/^solutions/ { print $2; exit }' "$out")
                ;;
            dlx1)
                t=$(cpu_seconds "$out" "$PEER_LIMIT" sh -c '"$0" <"$1"' "$DLX1" \
                    "$WORK/$name.dlx")
                solutions[$name.$program]=$(awk '/^Altogether .* solutions/ { print $2 }' "$out")
                ;;
            burrTxt)
                t=$(cpu_seconds "$out" "$PEER_LIMIT" "$BURRTXT" -q "$HERE/$name.xmpuzzle")
                solutions[$name.$program]=$(awk '/assemblies/ { print $1 }' "$out")
                ;;
            esac
            times[$name.$program]="${times[$name.$program]:-} $t"
        done
    done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo

header="| Puzzle |"
rule="|---|"
for program in "${programs[@]}"; do
    header+=" ${program/fondix/fondix-solve} |"
    rule+="---|"
done
echo "$header"
echo "$rule"
for entry in "${PUZZLES[@]}"; do
    read -r name file kind <<<"$entry"
    chosen "$name" || continue
    row="| $name |"
    for program in "${programs[@]}"; do
        row+=" $(median <<<"${times[$name.$program]}") (${solutions[$name.$program]:-?}) |"
    done
    echo "$row"
done
echo
echo "Each cell: the median CPU time, and in brackets the solutions that program reports"
echo "(fondix-solve: distinct up to symmetry; dlx1: every filling; burrTxt: assemblies)."
