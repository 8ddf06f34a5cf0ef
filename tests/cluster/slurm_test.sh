#!/usr/bin/env bash
# scripts/cluster/slurm-run.sh on a real single-node Slurm that this test starts and stops itself
# (munged, slurmctld and slurmd, as root, configured in a temporary folder). A puzzle runs as three
# shards of a job array: shard 2's first run is killed and its task requeued by its exit status
# (RequeueExit), shard 3's first run is warned of its time limit and requeues itself; the merge
# job then runs, and its summary (but the time) and solutions must be those of a single run.
# Needs the Debian packages slurmctld, slurmd, slurm-client and munge
# (scripts/setup-deps.sh --cluster). The solver is $FONDIX_SOLVE, or build/cli/fondix-solve.
set -euo pipefail
test_name=slurm_test
# shellcheck source=test_support.sh
. "$(dirname "$0")/test_support.sh"
need_root "starting munged, slurmctld and slurmd"
need_commands munged mungekey slurmctld slurmd sbatch squeue scontrol scancel
# Nothing of a Slurm job this test might run in may reach the test's own jobs.
unset $(compgen -v SLURM_) $(compgen -v SBATCH_) 2>/dev/null || true

started=$(date +%s)
tmp=$(mktemp -d /tmp/fondix-slurm.XXXXXX)
chmod 755 "$tmp"
mkdir -m 755 "$tmp/munge" "$tmp/state" "$tmp/spool" "$tmp/run"

# Stops the daemons of the given pid files together, each with SIGKILL if it lingers for 10 s.
stop_daemons() {
    local pidfile pid pids=()
    for pidfile in "$@"; do
        pid=$(cat "$pidfile" 2>/dev/null) || continue
        kill "$pid" 2>/dev/null && pids+=("$pid")
    done
    for _ in $(seq 100); do
        kill -0 "${pids[@]}" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -KILL "${pids[@]}" 2>/dev/null || true
}
# The jobs first, then Slurm, then munge, which Slurm needs to shut down; nothing outlives the test.
cleanup() {
    set +e # every step is tried
    if [ -s "$tmp/slurmctld.pid" ]; then
        scancel --quiet --user=root 2>/dev/null || true
        for _ in $(seq 100); do
            [ -z "$(squeue -h 2>/dev/null)" ] && break
            sleep 0.1
        done
    fi
    stop_daemons "$tmp/slurmd.pid" "$tmp/slurmctld.pid"
    stop_daemons "$tmp/munge/munged.pid"
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A port nobody listens on.
free_port() {
    local p
    for p in $(shuf -i 20000-60000 -n 50); do
        if ! (exec 3<>/dev/tcp/127.0.0.1/$p) 2>/dev/null && [ "$p" != "${1:-}" ]; then
            echo "$p"
            return
        fi
    done
    fail "no free port"
}

echo "-- starting munged, slurmctld and slurmd in $tmp"
mungekey --create --keyfile="$tmp/munge/munge.key" 2>/dev/null ||
    dd if=/dev/urandom of="$tmp/munge/munge.key" bs=1024 count=1 status=none
chmod 400 "$tmp/munge/munge.key"
munged --socket="$tmp/munge/socket" --key-file="$tmp/munge/munge.key" \
    --pid-file="$tmp/munge/munged.pid" --log-file="$tmp/munge/munged.log" \
    --seed-file="$tmp/munge/munged.seed" || fail "munged did not start: $(cat "$tmp/munge/munged.log")"

host=$(hostname -s)
ctld_port=$(free_port)
slurmd_port=$(free_port "$ctld_port")
# The node as slurmd sees it (its CPUs, cores, memory), so that it is not drained for a mismatch.
node=$(slurmd -C | head -n 1)
cat >"$tmp/slurm.conf" <<EOF
ClusterName=fondixtest
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$tmp/munge/socket,cred_expire=5
StateSaveLocation=$tmp/state
SlurmdSpoolDir=$tmp/spool
SlurmctldPidFile=$tmp/slurmctld.pid
SlurmdPidFile=$tmp/slurmd.pid
SlurmctldLogFile=$tmp/slurmctld.log
SlurmdLogFile=$tmp/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
MpiDefault=none
SchedulerType=sched/builtin
SchedulerParameters=sched_interval=1
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
JobRequeue=1
RequeueExit=75
KillWait=5
ReturnToService=2
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
JobAcctGatherType=jobacct_gather/none
$node NodeAddr=127.0.0.1 State=UNKNOWN
PartitionName=test Nodes=ALL Default=YES MaxTime=INFINITE State=UP
EOF
export SLURM_CONF=$tmp/slurm.conf
slurmctld -f "$SLURM_CONF" || fail "slurmctld did not start: $(cat "$tmp/slurmctld.log")"
slurmd -f "$SLURM_CONF" || fail "slurmd did not start: $(cat "$tmp/slurmd.log")"
for _ in $(seq 300); do
    [ "$(sinfo -h -o %T 2>/dev/null)" = idle ] && break
    sleep 0.1
done
[ "$(sinfo -h -o %T 2>/dev/null)" = idle ] ||
    fail "the node is not idle: $(sinfo 2>&1); $(tail -n 20 "$tmp/slurmctld.log" "$tmp/slurmd.log")"
ok "Slurm is up: node $host, $(sinfo -h -o '%c CPUs')"

# The job state and restarts of a job or array task, as "STATE restarts N exit E".
job_state() {
    scontrol show job "$1" | tr ' ' '\n' |
        sed -n 's/^JobState=\(.*\)/\1/p; s/^Restarts=\(.*\)/restarts \1/p; s/^ExitCode=\(.*\)/exit \1/p' |
        tr '\n' ' ' | sed 's/ $//'
}
expect_state() {
    [ "$(job_state "$1")" = "$2" ] || fail "job $1 ended as '$(job_state "$1")', not '$2': $(logs)"
}

# Runs in the folder of a case: $run, with the flaky solver and the FLAKY_* settings of the caller.
in_case() {
    (cd "$run" && FONDIX_SOLVE=$root/tests/cluster/flaky-solver.sh FONDIX_OUT=$run/out \
        FLAKY_SOLVE=$solve FLAKY_DIR=$run/flaky "$@")
}
logs() { tail -n +1 "$run/out/logs/"* "$run/out/merge.log" "$run/out/merged.txt" 2>&1; }
calls() { sort "$run/flaky/calls" | tr '\n' ' '; }

# Sends shard K's first run the warning that Slurm sends before a time limit, once it waits.
warn_of_time_limit() {
    local k=$1 task=$2
    for _ in $(seq 600); do
        [ -e "$run/flaky/shard-$k.held" ] && break
        sleep 0.1
    done
    [ -e "$run/flaky/shard-$k.held" ] || fail "shard $k never started: $(squeue 2>&1)"
    scancel --batch --signal=USR1 "$task"
}
wait_for_empty_queue() {
    for _ in $(seq 1200); do
        [ -z "$(squeue -h 2>/dev/null)" ] && return
        sleep 0.1
    done
    fail "jobs still queued after 2 minutes: $(squeue 2>&1)"
}

# The merged summary (but the time) and solutions of the case must be a single run's.
same_as_single_run() {
    (cd "$run" && "$solve" "$@" --no-progress -o single.solutions >single.txt)
    cmp -s <(grep -v '^time ' "$run/single.txt") <(grep -v '^time ' "$run/out/merged.txt") ||
        fail "the merged summary differs from a single run's: $(diff "$run/single.txt" "$run/out/merged.txt")"
    cmp -s "$run/single.solutions" "$run/merged.solutions" ||
        fail "the merged solutions differ from a single run's"
    ok "the merge equals a single run: $(grep -m1 '^solutions' "$run/out/merged.txt")"
}

echo "-- three shards, one killed and one at its time limit, both requeued, then merged"
run=$tmp/requeued
mkdir -p "$run/flaky"
puzzle=$root/examples/pentominoes-8x8-corners.fdx
options=(--count all --solutions text)
read -r shards_job merge_job < <(FLAKY_KILL_SHARD=2 FLAKY_HOLD_SHARD=3 in_case \
    "$root/scripts/cluster/slurm-run.sh" 3 "$puzzle" "${options[@]}" -o "$run/merged.solutions" \
    --checkpoint-every 0.05)
[ -n "$merge_job" ] || fail "slurm-run.sh submitted nothing"
warn_of_time_limit 3 "${shards_job}_2"
wait_for_empty_queue
expect_state "$merge_job" "COMPLETED restarts 0 exit 0:0"
expect_state "${shards_job}_0" "COMPLETED restarts 0 exit 0:0"
expect_state "${shards_job}_1" "COMPLETED restarts 1 exit 0:0"
expect_state "${shards_job}_2" "COMPLETED restarts 1 exit 0:0"
[ "$(calls)" = "1/3 first 2/3 again 2/3 first 3/3 again 3/3 first " ] || fail "the shards ran as $(calls)"
grep -q 'exit status 75, for a requeue' "$run/out/logs/task-1.log" || fail "task 1: $(logs)"
grep -q 'time limit is near: requeued' "$run/out/logs/task-2.log" || fail "task 2: $(logs)"
ok "task 1 requeued by its exit status, task 2 by itself; both completed after 1 restart"
grep -h 'continuing from checkpoint' "$run/out/logs/"* | sed 's/^/      /' || true
same_as_single_run "$puzzle" "${options[@]}"

echo "-- a shard at its time limit before any of its work is done is not requeued; run again alone"
run=$tmp/stalled
mkdir -p "$run/flaky"
puzzle=white-7x7
options=(--seed 3 --solutions json)
read -r shards_job merge_job < <(FLAKY_HOLD_SHARD=1 FLAKY_HOLD_AT=start in_case \
    "$root/scripts/cluster/slurm-run.sh" 2 "$puzzle" "${options[@]}" -o "$run/merged.solutions")
[ -n "$merge_job" ] || fail "slurm-run.sh submitted nothing"
warn_of_time_limit 1 "${shards_job}_0"
wait_for_empty_queue
expect_state "${shards_job}_0" "FAILED restarts 0 exit 143:0"
expect_state "${shards_job}_1" "COMPLETED restarts 0 exit 0:0"
grep -q 'no task of the shard finished in this run: not requeued' "$run/out/logs/task-0.log" ||
    fail "task 0: $(logs)"
expect_state "$merge_job" "FAILED restarts 0 exit 1:0"
grep -q 'missing shards of 2: 1' "$run/out/merge.log" || fail "the merge: $(logs)"
ok "task 0 failed with the solver's exit status 143, the merge named the missing shard"
shards_job=$(FONDIX_SHARDS=2 in_case sbatch --parsable --array=0 --output="$run/out/logs/task-%a.log" \
    "$root/scripts/cluster/slurm-shards.sbatch" "$puzzle" "${options[@]}")
merge_job=$(FONDIX_SHARDS=2 in_case sbatch --parsable --dependency=afterany:"$shards_job" \
    --output="$run/out/merged.txt" --error="$run/out/merge.log" \
    "$root/scripts/cluster/slurm-merge.sbatch" "$puzzle" "${options[@]}" -o "$run/merged.solutions")
wait_for_empty_queue
expect_state "${shards_job}_0" "COMPLETED restarts 0 exit 0:0"
expect_state "$merge_job" "COMPLETED restarts 0 exit 0:0"
[ "$(calls)" = "1/2 again 1/2 first 2/2 first " ] || fail "the shards ran as $(calls)"
ok "shard 1 submitted again alone, then the merge"
same_as_single_run "$puzzle" "${options[@]}"

echo "-- by hand, with no FONDIX_SOLVE and no fondix-solve on the PATH: the jobs say what to set"
run=$tmp/unset
mkdir -p "$run/out/logs"
bare_path=/usr/bin:/bin
if PATH=$bare_path command -v fondix-solve >/dev/null; then
    echo "  --  skipped: fondix-solve is installed in $bare_path"
else
    by_hand() { (cd "$run" && env -u FONDIX_SOLVE PATH=$bare_path FONDIX_SHARDS=1 sbatch --parsable "$@"); }
    shards_job=$(by_hand --array=0 --output="$run/out/logs/task-%a.log" \
        "$root/scripts/cluster/slurm-shards.sbatch" white-7x7 --seed 3)
    merge_job=$(by_hand --dependency=afterany:"$shards_job" --output="$run/out/merged.txt" \
        --error="$run/out/merge.log" "$root/scripts/cluster/slurm-merge.sbatch" white-7x7 --seed 3)
    wait_for_empty_queue
    expect_state "${shards_job}_0" "FAILED restarts 0 exit 2:0"
    expect_state "$merge_job" "FAILED restarts 0 exit 2:0"
    for log in "$run/out/logs/task-0.log" "$run/out/merge.log"; do
        grep -q "no solver 'fondix-solve' on .*: submit with FONDIX_SOLVE=PATH" "$log" || fail "$log: $(logs)"
    done
    ok "both failed with exit status 2 and named FONDIX_SOLVE: $(tail -n 1 "$run/out/merge.log")"
fi

echo "slurm_test: passed in $(($(date +%s) - started)) s"
