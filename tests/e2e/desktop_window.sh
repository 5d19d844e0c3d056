#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop window on a real X server: its title, a 640x480 picture painted
# black, the greyed Close command, a second start that only raises the first,
# and a start over the socket a killed instance left behind.
set -euo pipefail
build=$1
. "$(dirname "$0")/lib/x_session.sh"
x_session "desktop window"


python3 - "$work/game" <<'PY'
import os, struct, sys
d = sys.argv[1]
os.makedirs(d)
open(os.path.join(d, "Data.ifc"), "wb").write(bytes(32000))
index = bytearray(320)
struct.pack_into("<hhii", index, 16, 4, 0, 320, 200000)
bank = bytearray(200000)
struct.pack_into("<hhi", bank, 0, 281, 0, 1)                # label 1
struct.pack_into("<hhihh", bank, 20, 251, 0, 0, 2, 0)     # wait for a key or click
struct.pack_into("<hhi", bank, 40, 201, 0, 1)              # and again
open(os.path.join(d, "Script.dat"), "wb").write(bytes(index) + bytes(bank))
# A system file with every option on but full screen, so that the window
# keeps its frame.
system = bytearray(1296)
system[1289:1295] = bytes([1, 1, 1, 1, 1, 0])
open(os.path.join(d, "Save00.dat"), "wb").write(bytes(system))
PY

start_xvfb

windows() { xdotool search --onlyvisible --name '^ポルメア$' 2>/dev/null || true; }

"$build/polmea" --game "$work/game" 2>"$work/first.log" &
first=$!
pids+=($first)
win=$(wait_window) || fail "no window titled ポルメア appeared: $(cat "$work/first.log")"

title=$(xprop -id "$win" _NET_WM_NAME)
grep -q '"ポルメア"' <<<"$title" || fail "the window's title is $title"
geometry=$(xwininfo -id "$win")
grep -q 'Width: 640' <<<"$geometry" && grep -q 'Height: 480' <<<"$geometry" || fail "window size: $geometry"

# DispImage starts black; the window's own grey background would show if
# the picture were not painted. A loaded machine may take a moment to paint.
for _ in $(seq 50); do
  import -window "$win" "$work/shot.png"
  size=$(identify -format '%wx%h' "$work/shot.png")
  brightest=$(convert "$work/shot.png" -format '%[fx:int(255*maxima)]' info:)
  [ "$size" = 640x480 ] && [ "$brightest" = 0 ] && break
  sleep 0.1
done
[ "$size" = 640x480 ] || fail "screenshot is $size"
[ "$brightest" = 0 ] || fail "the picture is not black (brightest channel $brightest)"
if [ -n "${POLMEA_KEEP_SHOT:-}" ]; then cp "$work/shot.png" "$POLMEA_KEEP_SHOT"; fi

# The Close command is greyed at start: the window manager's close request
# (WM_DELETE_WINDOW) leaves the window up and asks nothing.
python3 - "$win" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
d = x.XOpenDisplay(None)
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
e = Event()
e.xclient.type = 33  # ClientMessage
e.xclient.window = int(sys.argv[1])
e.xclient.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
e.xclient.format = 32
e.xclient.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XSendEvent(d, int(sys.argv[1]), 0, 0, ctypes.byref(e))
x.XFlush(d)
x.XCloseDisplay(d)
PY
sleep 0.5
kill -0 "$first" 2>/dev/null || fail "the greyed Close command ended the game"
[ "$(windows | wc -l)" = 1 ] || fail "the greyed Close command opened a window"
[ -z "$(xdotool search --onlyvisible --name '^確認$' 2>/dev/null || true)" ] || fail "the greyed Close command asked to quit"

# A second start asks the first to raise its window and ends with status 0.
set +e
timeout 20 "$build/polmea" --game "$work/game" 2>"$work/second.log"
rc=$?
set -e
[ "$rc" = 0 ] || fail "the second start ended with status $rc: $(cat "$work/second.log")"
[ "$(windows | wc -l)" = 1 ] || fail "the second start opened a window of its own"
kill -0 "$first" 2>/dev/null || fail "the first instance ended when the second started"
# One with another game folder says on standard error what runs.
mkdir -p "$work/other"
timeout 20 "$build/polmea" --game "$work/other" 2>"$work/other.log" || fail "a start with another game failed"
grep -q "polmea is already running, showing the game in $work/game (not $work/other)" "$work/other.log" ||
  fail "a second start with another game said: $(cat "$work/other.log")"

# The idle game leaves the processor idle between ticks.
read -r -a stat </proc/$first/stat
before=$((stat[13] + stat[14]))
sleep 2
read -r -a stat </proc/$first/stat
used=$((stat[13] + stat[14] - before))
hz=$(getconf CLK_TCK)
[ "$used" -lt $((hz / 2)) ] || fail "the idle game used $used/$hz s of processor time in 2 s"

# Killed, the first instance leaves its socket behind; the next start finds
# nobody answering there and starts a game of its own.
kill "$first"
wait "$first" 2>/dev/null || true
"$build/polmea" --game "$work/game" 2>"$work/third.log" &
third=$!
pids+=($third)
wait_window >/dev/null || fail "no window after a stale socket: $(cat "$work/third.log")"
kill -0 "$third" 2>/dev/null || fail "the start over a stale socket ended"
echo "desktop window: ok"
