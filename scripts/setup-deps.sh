#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Fondix64 need.
# Idempotent: does nothing when every package is already installed.
# With --cluster, also those of the tests that start a single-node Slurm and an sshd of their own
# (tests/cluster/slurm_test.sh and parallel_ssh_test.sh): daemons that no one else needs to install.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-tools-dev libgl1-mesa-dev qt6-translations-l10n
    fonts-noto-cjk
    libgtest-dev libgmock-dev libbenchmark-dev
    zlib1g-dev libpugixml-dev nlohmann-json3-dev
    clang-format xvfb xauth
    python3 dpkg-dev file desktop-file-utils appstream xdotool x11-utils
    strace parallel help2man man-db lintian
)
case ${1:-} in
"") ;;
--cluster) packages+=(slurmctld slurmd slurm-client munge openssh-server openssh-client rsync) ;;
*)
    echo "usage: setup-deps.sh [--cluster]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
        sudo_cmd=(sudo)
    else
        echo "setup-deps: need root or sudo to install: ${missing[*]}" >&2
        exit 1
    fi
fi

echo "setup-deps: installing ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
