#!/usr/bin/env bash
# scripts/cluster/parallel-shards.sh sending its shards over ssh to another machine: an sshd that
# this test starts on 127.0.0.1, as root, in a mount namespace of its own where the run's folder
# is a separate tmpfs, so that the "remote" side shares the solver and the puzzle with this side
# but not the folder of results and checkpoints, as a machine without a shared filesystem. One
# shard is killed on its first run; parallel retries it on the same machine, where its checkpoint
# is. The result files must come back by parallel's --return, and the merge must equal a single
# run. Needs openssh-server and rsync (scripts/setup-deps.sh --cluster).
set -euo pipefail
test_name=parallel_ssh_test
# shellcheck source=test_support.sh
. "$(dirname "$0")/test_support.sh"
need_root "starting sshd in a mount namespace of its own"
need_commands parallel rsync ssh ssh-keygen unshare /usr/sbin/sshd

tmp=$(mktemp -d /tmp/fondix-ssh.XXXXXX)
chmod 755 "$tmp"
made_privsep=no
cleanup() {
    set +e
    if [ -s "$tmp/sshd.pid" ]; then
        kill "$(cat "$tmp/sshd.pid")"
    fi
    [ $made_privsep = no ] || rmdir /run/sshd
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

port=
for p in $(shuf -i 20000-60000 -n 50); do
    if ! (exec 3<>/dev/tcp/127.0.0.1/$p) 2>/dev/null; then
        port=$p
        break
    fi
done
[ -n "$port" ] || fail "no free port"

echo "-- starting sshd on 127.0.0.1:$port, its run folder a tmpfs of its own"
ssh-keygen -q -t ed25519 -N '' -f "$tmp/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$tmp/client_key"
cp "$tmp/client_key.pub" "$tmp/authorized_keys"
cat >"$tmp/sshd_config" <<EOF
ListenAddress 127.0.0.1
Port $port
HostKey $tmp/host_key
PidFile $tmp/sshd.pid
AuthorizedKeysFile $tmp/authorized_keys
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
EOF
if [ ! -d /run/sshd ]; then
    mkdir -m 755 /run/sshd
    made_privsep=yes
fi
mkdir "$tmp/run" "$tmp/flaky"
unshare --mount --propagation private \
    sh -c "mount -t tmpfs tmpfs '$tmp/run' && exec /usr/sbin/sshd -f '$tmp/sshd_config'" ||
    fail "sshd did not start"
ssh_command="ssh -p $port -i $tmp/client_key -o BatchMode=yes -o StrictHostKeyChecking=no"
ssh_command+=" -o UserKnownHostsFile=/dev/null -o LogLevel=ERROR root@127.0.0.1"
for _ in $(seq 50); do
    $ssh_command true 2>/dev/null && break
    sleep 0.1
done
$ssh_command "touch '$tmp/run/remote-only'" || fail "no ssh to 127.0.0.1:$port"
[ ! -e "$tmp/run/remote-only" ] || fail "the remote side shares the run folder"
ok "ssh works; a file made there is not seen here"

echo "-- three shards over ssh, shard 2 killed at first and retried, the results brought back"
puzzle=$root/examples/pentominoes-8x8-corners.fdx
status=0
(cd "$tmp" && PARALLEL_HOME=$tmp/parallel-home FONDIX_SHARDS=3 FONDIX_OUT=$tmp/run/out \
    FONDIX_SSHLOGIN="2/$ssh_command" FONDIX_SOLVE=$root/tests/cluster/flaky-solver.sh \
    FONDIX_PARALLEL_OPTIONS="--env FLAKY_SOLVE --env FLAKY_DIR --env FLAKY_KILL_SHARD" \
    FLAKY_SOLVE=$solve FLAKY_DIR=$tmp/flaky FLAKY_KILL_SHARD=2 \
    "$root/scripts/cluster/parallel-shards.sh" "$puzzle" --solutions text -o merged.solutions \
    --checkpoint-every 0.05 >merged.out 2>shards.log) || status=$?
[ $status -eq 0 ] || fail "exit status $status: $(cat "$tmp/shards.log")"
calls=$(sort "$tmp/flaky/calls" | tr '\n' ' ')
[ "$calls" = "1/3 first 2/3 again 2/3 first 3/3 first " ] || fail "the shards ran as $calls"
[ "$(cut -f 2 "$tmp/run/out/joblog" | sed 1d | sort -u)" = "$ssh_command" ] ||
    fail "not every shard ran over ssh: $(cat "$tmp/run/out/joblog")"
[ ! -e "$tmp/run/out/shard-2-of-3.checkpoint" ] || fail "the checkpoints were written here"
grep -q "shard-2-of-3.checkpoint': [1-9][0-9]* of" "$tmp/shards.log" ||
    echo "      (shard 2 had finished before it was killed: its second run had nothing to resume)"
ok "every shard ran over ssh, shard 2 twice; the results came back, the checkpoints stayed there"

(cd "$tmp" && "$solve" "$puzzle" --solutions text --no-progress -o single.solutions >single.out)
cmp -s <(grep -v '^time ' "$tmp/single.out") <(grep -v '^time ' "$tmp/merged.out") ||
    fail "the merged summary differs from a single run's: $(diff "$tmp/single.out" "$tmp/merged.out")"
cmp -s "$tmp/single.solutions" "$tmp/merged.solutions" || fail "the merged solutions differ"
ok "the merge equals a single run: $(grep -m1 '^solutions' "$tmp/merged.out")"
echo "parallel_ssh_test: passed"
