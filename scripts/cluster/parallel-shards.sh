#!/usr/bin/env bash
# Runs one fondix-solve run as N shards through GNU parallel, on this machine or on several over
# ssh, then merges them. Standard output carries what the whole run prints (the merge's output);
# the shards' own lines and parallel's messages go to standard error.
#
#   scripts/cluster/parallel-shards.sh PUZZLE [SOLVER OPTIONS...]
#   FONDIX_SHARDS=8 FONDIX_OUT=run1 scripts/cluster/parallel-shards.sh examples/milk-6x10.fdx --count all
#
# PUZZLE and the options are those of fondix-solve; a built-in puzzle needs --seed, so that every
# shard deals the pieces alike. The same options go to the merge (-o to the merge alone), so
# --solutions FMT -o FILE writes the solutions of the whole run. Settings, from the environment:
#   FONDIX_SHARDS=N          number of shards (default 8)
#   FONDIX_OUT=DIR           result files, checkpoints and parallel's job log (default fondix-shards)
#   FONDIX_SOLVE=PATH        the solver (default: fondix-solve on the PATH, else this checkout's
#                            build/cli/fondix-solve)
#   FONDIX_RETRIES=R         runs of a failing shard before parallel gives up on it (default 3)
#   FONDIX_PER_MACHINE=J     shards at a time on each machine, parallel's -j (default 100%: one
#                            per core); each shard searches on one thread unless the options say -j
#   FONDIX_SSHLOGIN=LOGINS   the machines that run the shards (default: this one), parallel's
#                            --sshlogin, e.g. "4/node1,4/node2,:" (":" is this machine)
#   FONDIX_SSHLOGINFILE=FILE the same, one login a line (parallel's --sshloginfile)
#   FONDIX_PARALLEL_OPTIONS  more options for parallel, split at spaces (e.g. "--bar")
#
# Other machines are reached by ssh without a password and need perl and rsync (parallel's
# remote side); the solver and a puzzle file must be there at the same absolute paths as here.
# Each shard writes DIR/shard-K-of-N.json and keeps DIR/shard-K-of-N.checkpoint on the machine
# that runs it; parallel brings the result files back (--return). With DIR on a folder that all
# machines share, a retried shard resumes from its checkpoint wherever it runs; otherwise a shard
# retried on another machine starts again from zero.
#
# Stopped or failed shards: run the same command again. The job log (--resume-failed) skips the
# shards that finished and runs the others, each from its checkpoint. DIR belongs to one run:
# another puzzle, other options or another N are refused there (another -o file is not).
#
# Exit status: the merge's (0 when the whole run is merged), 1 when shards failed (nothing
# merged), 2 for a wrong command line.
set -euo pipefail

die() {
    echo "parallel-shards: $*" >&2
    exit 2
}

[ $# -ge 1 ] || die "usage: parallel-shards.sh PUZZLE [SOLVER OPTIONS...] (see the top of this script)"
puzzle=$1
shift
options=("$@")

shards=${FONDIX_SHARDS:-8}
[[ $shards =~ ^[1-9][0-9]*$ ]] || die "FONDIX_SHARDS must be a positive number, not '$shards'"
retries=${FONDIX_RETRIES:-3}
[[ $retries =~ ^[1-9][0-9]*$ ]] || die "FONDIX_RETRIES must be a positive number, not '$retries'"

# shellcheck source=solver-command.sh
. "$(dirname "$0")/solver-command.sh"
find_solver
shard_options "${options[@]}"
check_shard "$puzzle" "${shard_options[@]}"
# Absolute paths, so that the command means the same on every machine.
[ ! -f "$puzzle" ] || puzzle=$(realpath "$puzzle")
out=$(realpath -m "${FONDIX_OUT:-fondix-shards}")
mkdir -p "$out"

# The folder belongs to one run: its job log and checkpoints mean nothing to another. -o goes to
# the merge alone, so a run written to another file is the same run.
run=$(printf '%q ' "$shards" "$puzzle" "${shard_options[@]}")
if [ -f "$out/run" ]; then
    [ "$(cat "$out/run")" = "$run" ] ||
        die "$out holds another run ($(cat "$out/run")); choose another FONDIX_OUT or empty it"
else
    printf '%s' "$run" >"$out/run"
fi

# The command line for the shell that parallel starts, here or over ssh; {} is the shard.
printf -v dir '%q' "$out"
printf -v command '%q ' "$solve" "$puzzle" --jobs 1 "${shard_options[@]}"
command="mkdir -p $dir && $command--shard {}/$shards --result $dir/shard-{}-of-$shards.json"
command+=" --checkpoint $dir/shard-{}-of-$shards.checkpoint"

parallel_options=(--joblog "$out/joblog" --resume-failed --retries "$retries" --tag
    -j "${FONDIX_PER_MACHINE:-100%}")
if [ -n "${FONDIX_SSHLOGIN:-}${FONDIX_SSHLOGINFILE:-}" ]; then
    [ -z "${FONDIX_SSHLOGIN:-}" ] || parallel_options+=(--sshlogin "$FONDIX_SSHLOGIN")
    [ -z "${FONDIX_SSHLOGINFILE:-}" ] || parallel_options+=(--sshloginfile "$FONDIX_SSHLOGINFILE")
    parallel_options+=(--return "$out/shard-{}-of-$shards.json")
fi
read -r -a more <<<"${FONDIX_PARALLEL_OPTIONS:-}"

echo "parallel-shards: $shards shards of $puzzle in $out" >&2
failed=0
parallel "${parallel_options[@]}" "${more[@]}" "$command" ::: $(seq 1 "$shards") >&2 || failed=$?
if [ "$failed" -ne 0 ]; then
    # parallel's exit status: the number of failed jobs up to 100, 101 for more, 255 for its errors.
    what="$failed shard(s) failed"
    [ "$failed" -le 100 ] || what="shards failed or parallel stopped (exit status $failed)"
    echo "parallel-shards: $what, see $out/joblog; run the same command again to run them from" \
        "their checkpoints" >&2
    exit 1
fi

results=()
for k in $(seq 1 "$shards"); do
    results+=("$out/shard-$k-of-$shards.json")
done
exec "$solve" merge "${results[@]}" "${options[@]}"
