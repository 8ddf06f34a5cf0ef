#!/usr/bin/env bash
# Submits a fondix-solve run to Slurm as N shards (slurm-shards.sbatch, a job array) and their
# merge (slurm-merge.sbatch, started when every task of the array has ended), then prints the two
# job ids.
#
#   scripts/cluster/slurm-run.sh N PUZZLE [SOLVER OPTIONS...]
#   FONDIX_OUT=run1 scripts/cluster/slurm-run.sh 64 examples/milk-6x10.fdx --count all --solutions text -o run1/solutions.txt
#
# Settings, from the environment (both jobs get them):
#   FONDIX_OUT=DIR             the run's folder (default fondix-shards): result files, checkpoints,
#                              logs/task-T.log of each array task, merged.txt (the merge's output)
#                              and merge.log (its messages); on a filesystem the nodes share
#   FONDIX_SOLVE=PATH          the solver (default: fondix-solve on the PATH, else this
#                              checkout's build/cli/fondix-solve); the nodes need it at that path
#   FONDIX_AT_ONCE=M           run at most M shards at a time (--array=0-(N-1)%M)
#   FONDIX_SBATCH_OPTIONS      more sbatch options for both jobs, split at spaces, such as
#                              "--partition=long --time=12:00:00 -c 4"
# and those of slurm-shards.sbatch (FONDIX_REQUEUE_EXIT, FONDIX_MAX_RESTARTS).
# Standard output: the two job ids, "SHARDS-JOB MERGE-JOB". Submitting again with the same
# arguments continues the run: every shard resumes from its checkpoint.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

die() {
    echo "slurm-run: $*" >&2
    exit 2
}

[ $# -ge 2 ] || die "usage: slurm-run.sh N PUZZLE [SOLVER OPTIONS...]"
shards=$1
shift
[[ $shards =~ ^[1-9][0-9]*$ ]] || die "N must be a positive number, not '$shards'"
# shellcheck source=solver-command.sh
. "$here/solver-command.sh"
find_solver
shard_options "${@:2}" # -o is the merge's alone
check_shard "$1" "${shard_options[@]}"
out=$(realpath -m "${FONDIX_OUT:-fondix-shards}")
mkdir -p "$out/logs"
export FONDIX_SHARDS=$shards FONDIX_OUT=$out FONDIX_SOLVE=$solve

array=0-$((shards - 1))${FONDIX_AT_ONCE:+%$FONDIX_AT_ONCE}
read -r -a more <<<"${FONDIX_SBATCH_OPTIONS:-}"
shards_job=$(sbatch --parsable "${more[@]}" --array="$array" --output="$out/logs/task-%a.log" \
    "$here/slurm-shards.sbatch" "$1" "${shard_options[@]}")
shards_job=${shards_job%%;*} # without the cluster's name
# afterany, because on Slurm 22.05 an afterok on the whole array fails once a task was requeued by
# its exit status, although that task completes later. The merge names any shard that is missing.
merge_job=$(sbatch --parsable "${more[@]}" --dependency=afterany:"$shards_job" \
    --output="$out/merged.txt" --error="$out/merge.log" "$here/slurm-merge.sbatch" "$@")
merge_job=${merge_job%%;*}
echo "slurm-run: $shards shards: job $shards_job; their merge: job $merge_job; in $out" >&2
echo "$shards_job $merge_job"
