# Sourced by the cluster tests, after they set test_name: their messages, the solver they run
# ($FONDIX_SOLVE, or build/cli/fondix-solve of this checkout) and what they need.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
solve=$(realpath "${FONDIX_SOLVE:-$root/build/cli/fondix-solve}")

fail() {
    echo "$test_name: FAILED: $*" >&2
    exit 1
}
ok() { echo "  ok  $*"; }

# Skips the test unless it runs as root; WHAT says what needs root.
need_root() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "$test_name: SKIP: $1 needs root"
        exit 0
    fi
}

# Fails unless the solver is built and each command is installed.
need_commands() {
    [ -x "$solve" ] || fail "no solver at $solve: build it first"
    local c
    for c in "$@"; do
        command -v "$c" >/dev/null || fail "$c is missing: install it with scripts/setup-deps.sh --cluster"
    done
}
