# Sourced by the cluster scripts that start a run: the solver they run and the options it takes.
# The sourcing script defines die MESSAGE.

# Sets solve to the solver's absolute path: $FONDIX_SOLVE, else fondix-solve on the PATH, else
# this checkout's build/cli/fondix-solve.
find_solver() {
    solve=${FONDIX_SOLVE:-}
    if [ -z "$solve" ]; then
        solve=$(command -v fondix-solve || true)
        [ -n "$solve" ] || solve=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/cli/fondix-solve
    fi
    [ -x "$solve" ] || solve=$(command -v "$solve" || true)
    [ -n "$solve" ] && [ -x "$solve" ] || die "no solver '${FONDIX_SOLVE:-fondix-solve}': build it or set FONDIX_SOLVE"
    solve=$(realpath "$solve")
}

# check_shard PUZZLE SHARD-OPTIONS...: asks the solver (find_solver first) whether it takes the
# puzzle and the options for a shard, before any shard starts: its --check reads the puzzle
# without solving it, and it refuses, for one, a built-in puzzle without --seed, whose shards
# would deal the pieces differently. Its messages go to standard error.
check_shard() {
    # --shard=K/N, joined: the cluster tests' stand-in solver counts the runs of "--shard K/N".
    "$solve" "$@" --shard=1/1 --check >/dev/null ||
        die "the solver refuses the puzzle or the options for a shard (see above)"
}

# takes_value OPTION: whether the solver's OPTION takes a value, as its help shows the options
# that do ("  -j, --jobs N", "      --seed N"). Needs find_solver first.
takes_value() {
    if [ -z "${value_options+set}" ]; then
        value_options=" $("$solve" --help | sed -n -e 's/^  \(-[a-zA-Z]\), \(--[a-z-]*\) [A-Z].*/\1 \2/p' \
            -e 's/^      \(--[a-z-]*\) [A-Z].*/\1/p' | tr '\n' ' ')"
    fi
    case $value_options in *" $1 "*) return 0 ;; esac
    return 1
}

# shard_options OPTIONS...: sets the array shard_options to the options without -o FILE. A run's
# options serve its shards and its merge alike, except -o: a shard keeps its solutions in its
# result file, and only the merge writes them out. Needs find_solver first.
shard_options() {
    shard_options=()
    while [ $# -gt 0 ]; do
        case $1 in
        -o | --output) shift 2 || shift ;; # the option and its file
        --output=* | -o?*) shift ;;
        *)
            if takes_value "$1"; then
                # Its value, which could look like -o, stays with it.
                shard_options+=("${@:1:2}")
                shift 2 || shift
            else
                shard_options+=("$1")
                shift
            fi
            ;;
        esac
    done
}
