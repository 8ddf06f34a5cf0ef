#!/usr/bin/env bash
# A Slurm job array that runs one fondix-solve run as N shards: array task T searches shard T+1
# of N, with its own checkpoint, so that a task that stops and runs again (requeued, or the array
# submitted again) resumes where it stood. Merge the result files afterwards with
# slurm-merge.sbatch; slurm-run.sh submits both.
#
#   sbatch --array=0-7 scripts/cluster/slurm-shards.sbatch PUZZLE [SOLVER OPTIONS...]
#   FONDIX_OUT=run1 sbatch --array=0-63%16 scripts/cluster/slurm-shards.sbatch examples/milk-6x10.fdx --count all
#
# PUZZLE and the options are those of fondix-solve, without -o (a shard keeps its solutions in
# its result file; -o goes to the merge); a built-in puzzle needs --seed, so that every shard
# deals the pieces alike (the solver refuses it without one: exit status 2). Settings, from the
# environment (sbatch passes it on):
#   FONDIX_SHARDS=N         number of shards (default: the array's size, which must then be
#                           0-(N-1)); set it when submitting a part of the array, e.g. --array=5
#   FONDIX_OUT=DIR          shard-K-of-N.json result files and checkpoints (default fondix-shards,
#                           in the folder sbatch was called from); a folder the nodes share
#   FONDIX_SOLVE=PATH       the solver (default: fondix-solve on the PATH)
#   FONDIX_REQUEUE_EXIT=C   the exit status that asks for a requeue (default 75)
#   FONDIX_MAX_RESTARTS=R   a failing shard asks for no requeue once its task was requeued R
#                           times, for any reason (SLURM_RESTART_COUNT; default 3)
# Each shard searches on the CPUs Slurm gives the task (sbatch -c C; default one).
#
# Exit status of a task:
#   0   the shard is done and its result file written
#   1   the solver refused or failed (a checkpoint of another run, a file it cannot write):
#       running it again would fail the same way
#   2   a wrong command line (the script's or the solver's), or no solver (FONDIX_SOLVE)
#   75  the solver was interrupted or killed (a signal, the OOM killer); its checkpoint keeps
#       what it had finished, but for the last seconds after a SIGKILL. Run again, it resumes:
#       a cluster whose slurm.conf has RequeueExit=75 requeues the task by itself; elsewhere
#       submit the array again (finished shards end in a moment). After FONDIX_MAX_RESTARTS
#       requeues the solver's own status (128 + the signal) is returned instead.
# Time limits: 120 s before its limit a task is warned (--signal below); it stops the solver,
# which writes its checkpoint, and requeues itself with scontrol, to resume in a new allocation,
# unless no task of the shard finished in that time (it would stop at the same place again).
# scancel stops a task for good: a cancelled task is never requeued.
#
#SBATCH --job-name=fondix-shards
#SBATCH --output=fondix-shards-%A_%a.log
#SBATCH --open-mode=append
#SBATCH --requeue
#SBATCH --signal=B:USR1@120
set -uo pipefail

die() {
    echo "slurm-shards: $*" >&2
    exit 2
}

[ $# -ge 1 ] || die "usage: sbatch --array=0-(N-1) slurm-shards.sbatch PUZZLE [SOLVER OPTIONS...]"
[ -n "${SLURM_ARRAY_TASK_ID:-}" ] || die "not an array task: submit with sbatch --array=0-(N-1)"
puzzle=$1
shift

shards=${FONDIX_SHARDS:-}
if [ -z "$shards" ]; then
    # The array's size is N only for an array 0-(N-1).
    [ "${SLURM_ARRAY_TASK_MIN:-}" = 0 ] &&
        [ "${SLURM_ARRAY_TASK_MAX:-}" = $((SLURM_ARRAY_TASK_COUNT - 1)) ] ||
        die "the array is not 0-(N-1): set FONDIX_SHARDS=N"
    shards=$SLURM_ARRAY_TASK_COUNT
fi
[[ $shards =~ ^[1-9][0-9]*$ ]] || die "FONDIX_SHARDS must be a positive number, not '$shards'"
shard=$((SLURM_ARRAY_TASK_ID + 1))
[ "$shard" -le "$shards" ] || die "array task $SLURM_ARRAY_TASK_ID is beyond $shards shards"

solve=${FONDIX_SOLVE:-fondix-solve}
out=${FONDIX_OUT:-fondix-shards}
requeue_exit=${FONDIX_REQUEUE_EXIT:-75}
restarts=${SLURM_RESTART_COUNT:-0}
mkdir -p "$out" || exit 1
command -v "$solve" >/dev/null ||
    die "no solver '$solve' on $(hostname -s): submit with FONDIX_SOLVE=PATH (in a build tree FONDIX_SOLVE=\$PWD/build/cli/fondix-solve), or put fondix-solve on the PATH"

echo "slurm-shards: shard $shard of $shards (task ${SLURM_ARRAY_JOB_ID}_$SLURM_ARRAY_TASK_ID," \
    "restart $restarts) on $(hostname -s) at $(date '+%F %T')"

checkpoint=$out/shard-$shard-of-$shards.checkpoint
# The checkpoint holds a line per finished task after its first: their number tells whether this
# run got anywhere.
recorded() {
    local lines
    lines=$({ wc -l <"$checkpoint"; } 2>/dev/null) || lines=1
    echo $((lines > 1 ? lines - 1 : 0))
}
recorded_before=$(recorded)

# The solver runs in the background, so that the shell can take the time-limit warning and pass
# it on as a SIGTERM, on which the solver writes its checkpoint and stops.
pid=
warned=no
signalled=no
trap 'warned=yes; signalled=yes; [ -z "$pid" ] || kill -TERM "$pid" 2>/dev/null' USR1
trap 'signalled=yes; [ -z "$pid" ] || kill -TERM "$pid" 2>/dev/null' TERM
"$solve" "$puzzle" --jobs "${SLURM_CPUS_PER_TASK:-1}" "$@" --shard "$shard/$shards" \
    --result "$out/shard-$shard-of-$shards.json" --checkpoint "$checkpoint" &
pid=$!
[ $signalled = no ] || kill -TERM "$pid" 2>/dev/null
wait "$pid"
status=$?
# A wait cut short by a signal returns 128 + its number: wait again for the solver's own status
# (127: the first wait had it already).
while [ $signalled = yes ]; do
    signalled=no
    wait "$pid"
    again=$?
    [ $again -eq 127 ] || status=$again
done
echo "slurm-shards: the solver ended with exit status $status at $(date '+%F %T')"

if [ $status -le 128 ]; then
    exit $status
fi
if [ $warned = yes ]; then
    if [ "$(recorded)" -le "$recorded_before" ]; then
        # Requeued, it would stop at the same place again, and again.
        echo "slurm-shards: the time limit is near, and no task of the shard finished in this run:" \
            "not requeued; give it more time (sbatch --time) or split the run into more shards"
        exit $status
    fi
    echo "slurm-shards: the time limit is near: requeued to continue from the checkpoint"
    scontrol requeue "${SLURM_ARRAY_JOB_ID}_$SLURM_ARRAY_TASK_ID" && exit 0
fi
if [ "$restarts" -lt "${FONDIX_MAX_RESTARTS:-3}" ]; then
    echo "slurm-shards: exit status $requeue_exit, for a requeue; run again, it continues from the checkpoint"
    exit "$requeue_exit"
fi
echo "slurm-shards: not requeued again after $restarts restarts"
exit $status
