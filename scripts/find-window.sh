# Sourced by the scripts that start fondix64 under xvfb-run (smoke-window.sh, check-package.sh).
#
# fondix_window PID [PREFIX]: waits up to 30 seconds for the visible window named Fondix64 and
# prints its id. Its size and any failure are reported on standard error, after PREFIX. Fails,
# ending the program, when no window shows; fails when the program has ended meanwhile.
fondix_window() {
    local pid=$1 prefix=${2:-} wid
    wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Fondix64$' 2>/dev/null | head -n 1)
    if [ -z "$wid" ]; then
        echo "${prefix}no visible window named Fondix64 within 30 seconds" >&2
        kill -TERM "$pid" 2>/dev/null
        return 1
    fi
    echo "${prefix}window $wid: $(xwininfo -id "$wid" | grep -E 'Width|Height' | tr -s ' ' | tr '\n' ' ')" >&2
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "${prefix}the program ended while its window showed" >&2
        return 1
    fi
    echo "$wid"
}
