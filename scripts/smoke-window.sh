#!/usr/bin/env bash
# Smoke test of the window program on a real X server: starts fondix64 under xvfb-run, waits until
# its window named Fondix64 shows, closes it as the window manager's close button does (a
# WM_DELETE_WINDOW message, which the program handles as cancel) and checks that the program
# then ends by itself with exit status 0. Usage: scripts/smoke-window.sh [EXECUTABLE]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe=$(realpath "${1:-${FONDIX_BUILD_DIR:-$root/build}/fondix64}")
[ -x "$exe" ] || { echo "smoke-window: no executable $exe" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Sends WM_DELETE_WINDOW to a window through libX11, as a window manager does for its close button.
cat >"$tmp/close_window.py" <<'PY'
import ctypes, ctypes.util, sys

x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                           ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]

class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
window = int(sys.argv[1])
event = XEvent()
event.xclient.type = 33  # ClientMessage
event.xclient.window = window
event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
event.xclient.data[1] = 0  # CurrentTime
if not x11.XSendEvent(display, window, 0, 0, ctypes.byref(event)):
    sys.exit("XSendEvent failed")
x11.XFlush(display)
x11.XCloseDisplay(display)
PY

cat >"$tmp/inner.sh" <<'INNER'
set -u
"$SMOKE_EXE" >"$SMOKE_TMP/program.log" 2>&1 &
pid=$!
source "$SMOKE_SCRIPTS/find-window.sh"
wid=$(fondix_window $pid "smoke-window: ") || exit 1
python3 "$SMOKE_TMP/close_window.py" "$wid" || { kill -TERM $pid; exit 1; }
for _ in $(seq 100); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
done
if kill -0 $pid 2>/dev/null; then
    echo "smoke-window: the program did not end within 10 seconds of the close"
    kill -TERM $pid
    wait $pid
    exit 1
fi
wait $pid
status=$?
echo "smoke-window: the close ended the program with status $status"
exit $status
INNER

status=0
HOME=$tmp XDG_CONFIG_HOME=$tmp/.config SMOKE_EXE=$exe SMOKE_TMP=$tmp SMOKE_SCRIPTS=$root/scripts \
    timeout 90 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$tmp/inner.sh" || status=$?
sed 's/^/    program: /' "$tmp/program.log" 2>/dev/null || true
if [ $status -ne 0 ]; then
    echo "smoke-window: FAILED (status $status)"
    exit 1
fi
echo "smoke-window passed"
