#!/usr/bin/env bash
# scripts/cluster/parallel-shards.sh under real GNU parallel: puzzles split into shards, one shard
# killed on its first run, then retried by parallel itself or by running the command again; the
# merged summary (but its time) and solutions must be those of a single run.
# The solver is $FONDIX_SOLVE, or build/cli/fondix-solve of this checkout.
set -euo pipefail
test_name=parallel_test
# shellcheck source=test_support.sh
. "$(dirname "$0")/test_support.sh"
need_commands parallel
shards_script=$root/scripts/cluster/parallel-shards.sh

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Runs parallel-shards.sh in a case folder with the flaky solver; the exit status is kept in
# $status, standard output in CASE/merged.out.
run_shards() {
    local case=$1
    shift
    mkdir -p "$tmp/$case/flaky"
    status=0
    (cd "$tmp/$case" && PARALLEL_HOME=$tmp/parallel-home \
        FONDIX_SOLVE=$root/tests/cluster/flaky-solver.sh FLAKY_SOLVE=$solve \
        FLAKY_DIR=$tmp/$case/flaky FONDIX_OUT=$tmp/$case/out "$shards_script" "$@" \
        >merged.out 2>>shards.log) || status=$?
}

# The calls of the flaky solver, sorted: "K/N first" or "K/N again" per run of a shard.
calls() { sort "$tmp/$1/flaky/calls" | tr '\n' ' '; }

# Compares a case's merged output and solutions with a single run of the same puzzle.
same_as_single_run() {
    local case=$1 solutions=$2
    shift 2
    (cd "$tmp/$case" && "$solve" "$@" --no-progress -o single.solutions >single.out)
    cmp -s <(grep -v '^time ' "$tmp/$case/single.out") <(grep -v '^time ' "$tmp/$case/merged.out") ||
        fail "$case: the merged summary differs from a single run's: $(diff "$tmp/$case/single.out" "$tmp/$case/merged.out")"
    cmp -s "$tmp/$case/single.solutions" "$tmp/$case/$solutions" ||
        fail "$case: the merged solutions differ from a single run's"
    [ -s "$tmp/$case/single.solutions" ] || fail "$case: the single run wrote no solutions"
}

echo "-- a shard killed on its first run is retried by parallel; the merge equals a single run"
puzzle=$root/examples/pentominoes-8x8-corners.fdx
FONDIX_SHARDS=4 FLAKY_KILL_SHARD=3 run_shards retried "$puzzle" --count all \
    --solutions text -o merged.solutions --checkpoint-every 0.05
[ $status -eq 0 ] || fail "retried: exit status $status: $(cat "$tmp/retried/shards.log")"
[ "$(calls retried)" = "1/4 first 2/4 first 3/4 again 3/4 first 4/4 first " ] ||
    fail "retried: the shards ran as $(calls retried)"
same_as_single_run retried merged.solutions "$puzzle" --count all --solutions text
ok "shard 3 of 4 killed, retried, merged: $(grep -m1 '^solutions' "$tmp/retried/merged.out")"
grep -h 'continuing from checkpoint' "$tmp/retried/shards.log" | sed 's/^/      /' || true

echo "-- without retries the failed shard stops the run; the same command again runs only it"
puzzle_options=(white-7x7 --seed 3 --solutions json)
FONDIX_SHARDS=3 FONDIX_RETRIES=1 FLAKY_KILL_SHARD=2 run_shards again "${puzzle_options[@]}" \
    -o merged.solutions
[ $status -eq 1 ] || fail "again: the first command's exit status is $status, not 1"
[ ! -s "$tmp/again/merged.out" ] && [ ! -e "$tmp/again/merged.solutions" ] ||
    fail "again: a run with a failed shard was merged"
FONDIX_SHARDS=3 FONDIX_RETRIES=1 FLAKY_KILL_SHARD=2 run_shards again "${puzzle_options[@]}" \
    -o merged.solutions
[ $status -eq 0 ] || fail "again: the second command's exit status is $status"
[ "$(calls again)" = "1/3 first 2/3 again 2/3 first 3/3 first " ] ||
    fail "again: the shards ran as $(calls again)"
same_as_single_run again merged.solutions "${puzzle_options[@]}"
ok "shard 2 of 3 failed, the run stopped, ran again alone, merged"

echo "-- the same run written to another -o file: merged again, no shard runs again"
FONDIX_SHARDS=3 FONDIX_RETRIES=1 run_shards again "${puzzle_options[@]}" -o renamed.solutions
[ $status -eq 0 ] || fail "again: another -o file gave exit status $status: $(tail -n 2 "$tmp/again/shards.log")"
[ "$(calls again)" = "1/3 first 2/3 again 2/3 first 3/3 first " ] ||
    fail "again: another -o file ran the shards as $(calls again)"
same_as_single_run again renamed.solutions "${puzzle_options[@]}"
ok "-o renamed.solutions: the finished shards merged into it"

echo "-- the folder of a run refuses another run"
FONDIX_SHARDS=3 run_shards again white-7x7 --seed 4 --solutions json -o other.solutions
[ $status -eq 2 ] || fail "again: another run in the folder gave exit status $status, not 2"
grep -q 'holds another run' "$tmp/again/shards.log" || fail "again: no message for another run"
ok "another seed in the same folder: refused with exit status 2"

echo "-- the solver is asked first: a built-in puzzle without --seed starts no shard"
FONDIX_SHARDS=2 run_shards unseeded white-7x7 --solutions json -o merged.solutions
[ $status -eq 2 ] || fail "unseeded: exit status $status, not 2"
grep -q 'built-in puzzle need --seed' "$tmp/unseeded/shards.log" ||
    fail "unseeded: not the solver's message: $(cat "$tmp/unseeded/shards.log")"
[ ! -e "$tmp/unseeded/flaky/calls" ] && [ ! -e "$tmp/unseeded/out/joblog" ] ||
    fail "unseeded: shards ran"
ok "white-7x7 without --seed: refused with exit status 2: $(tail -n 1 "$tmp/unseeded/shards.log")"

echo "parallel_test: passed"
