#!/usr/bin/env bash
# Stands in for fondix-solve in the cluster tests: runs the real solver with the same arguments,
# but the first run of chosen shards fails the way runs fail on clusters.
#   FLAKY_SOLVE=PATH      the real solver
#   FLAKY_DIR=DIR         where the calls are logged (calls: one "K/N attempt" line per run of a
#                         shard) and each shard's first failure is marked
#   FLAKY_KILL_SHARD=K    shard K's first run is killed with SIGKILL once its checkpoint holds
#                         finished work, as on a machine that dies (exit status 137)
#   FLAKY_HOLD_SHARD=K    shard K's first run stops the solver once its checkpoint holds
#                         finished work, and waits; a SIGTERM is passed on to it, as when a job
#                         reaches its time limit (exit status 143); FLAKY_DIR/shard-K.held says
#                         that it waits
#   FLAKY_HOLD_AT=start   the same, but the solver is stopped at once, before any task finishes
# Anything else (merge, a shard not chosen, a second run) runs the solver unchanged.
set -uo pipefail

shard=
checkpoint=
previous=
for a in "$@"; do
    case $previous in
    --shard) shard=$a ;;
    --checkpoint) checkpoint=$a ;;
    esac
    previous=$a
done
[ -n "$shard" ] || exec "$FLAKY_SOLVE" "$@"

k=${shard%/*}
marker=$FLAKY_DIR/shard-$k.failed
attempt=first
[ -e "$marker" ] && attempt=again
echo "$shard $attempt" >>"$FLAKY_DIR/calls"
[ $attempt = first ] || exec "$FLAKY_SOLVE" "$@"

case $k in
"${FLAKY_KILL_SHARD:-}")
    touch "$marker"
    "$FLAKY_SOLVE" "$@" &
    pid=$!
    # Killed once a task line follows the checkpoint's header, or at the end if it wins the race.
    while kill -0 "$pid" 2>/dev/null && [ "$({ wc -l <"$checkpoint"; } 2>/dev/null || echo 0)" -lt 2 ]; do
        sleep 0.01
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid"
    exit 137
    ;;
"${FLAKY_HOLD_SHARD:-}")
    touch "$marker"
    "$FLAKY_SOLVE" "$@" &
    pid=$!
    # Stopped once its checkpoint records finished work, so that the run after has some to
    # resume from.
    while [ "${FLAKY_HOLD_AT:-work}" = work ] && kill -0 "$pid" 2>/dev/null &&
        [ "$({ wc -l <"$checkpoint"; } 2>/dev/null || echo 0)" -lt 2 ]; do
        sleep 0.01
    done
    kill -STOP "$pid" 2>/dev/null
    signalled=no
    trap 'signalled=yes; kill -TERM "$pid" 2>/dev/null; kill -CONT "$pid" 2>/dev/null' TERM
    touch "$FLAKY_DIR/shard-$k.held"
    wait "$pid" # cut short by the SIGTERM
    [ $signalled = yes ] || ended_first=yes
    # Should the solver have ended before it was stopped (a fast machine wins the race), the run
    # waits for the signal all the same and ends as a job cut short at its time limit would: its
    # checkpoint holds all its work, from which the next run continues.
    while [ $signalled = no ]; do
        sleep 0.05
    done
    wait "$pid"
    status=$?
    if [ $status -eq 127 ] || [ "${ended_first:-no}" = yes ]; then
        status=143
    fi
    exit $status
    ;;
esac
exec "$FLAKY_SOLVE" "$@"
