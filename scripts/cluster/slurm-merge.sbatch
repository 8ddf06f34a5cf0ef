#!/usr/bin/env bash
# The Slurm job that merges the shards of slurm-shards.sbatch once they have all ended: submit it
# with the same arguments and settings (and -o FILE, which is the merge's alone), after the array.
# It also runs as a plain script.
#
#   jobid=$(sbatch --parsable --array=0-7 scripts/cluster/slurm-shards.sbatch PUZZLE [OPTIONS...])
#   FONDIX_SHARDS=8 sbatch --dependency=afterany:$jobid scripts/cluster/slurm-merge.sbatch PUZZLE [OPTIONS...]
#
# (afterany, because on Slurm 22.05 an afterok on the whole array fails, and cancels the merge,
# once a task was requeued by its exit status, although that task completes later.)
#
# FONDIX_SHARDS=N (required), FONDIX_OUT and FONDIX_SOLVE as for the array. The merge checks that
# shards 1 to N are all there, once, of the same run, and prints what the whole run prints; with
# --solutions FMT -o FILE among the options it writes the solutions of the whole run to FILE.
# What it prints goes to the job's output and error files. Exit status: the merge's (0 when merged; 1 for a
# missing, doubled, damaged or foreign shard; 2 for a wrong command line or no solver).
#
#SBATCH --job-name=fondix-merge
#SBATCH --output=fondix-merge-%j.log
set -uo pipefail

die() {
    echo "slurm-merge: $*" >&2
    exit 2
}

[ $# -ge 1 ] || die "usage: FONDIX_SHARDS=N sbatch slurm-merge.sbatch PUZZLE [SOLVER OPTIONS...]"
shift # the puzzle: the result files name it themselves
shards=${FONDIX_SHARDS:-}
[[ $shards =~ ^[1-9][0-9]*$ ]] || die "FONDIX_SHARDS must be the number of shards, not '$shards'"
out=${FONDIX_OUT:-fondix-shards}
solve=${FONDIX_SOLVE:-fondix-solve}
command -v "$solve" >/dev/null ||
    die "no solver '$solve' on $(hostname -s): submit with FONDIX_SOLVE=PATH (in a build tree FONDIX_SOLVE=\$PWD/build/cli/fondix-solve), or put fondix-solve on the PATH"

# The files that are there: the merge names every shard that is missing.
results=()
for k in $(seq 1 "$shards"); do
    [ ! -e "$out/shard-$k-of-$shards.json" ] || results+=("$out/shard-$k-of-$shards.json")
done
[ ${#results[@]} -gt 0 ] || {
    echo "slurm-merge: no result file of $shards shards in $out" >&2
    exit 1
}
exec "$solve" merge "${results[@]}" "$@"
