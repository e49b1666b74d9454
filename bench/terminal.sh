#!/usr/bin/env bash
# Terminal benchmark (not a test): (a) CPU time used over 10 s idle at the main menu,
# (b) bytes written to the terminal for one Down arrow in the main menu, (c) bytes for the
# redraw of the whole screen, (d) time from start to the first complete frame, (e) peak
# resident memory after a short game, (f) the renderer's bytes beside ncurses' for the same
# screen changes, where vorak_ncurses is built beside the program
# (cmake --build build --target vorak_ncurses).
# Usage: bench/terminal.sh [path/to/vorak]   (default build/vorak). Needs tmux and python3.
set -eu
VORAK=$(cd "$(dirname "${1:-build/vorak}")" && pwd)/$(basename "${1:-build/vorak}")
PRACE=$(mktemp -d)
SOKET="vorak-bench-$$"
tm() { tmux -L "$SOKET" -f /dev/null "$@"; }
trap 'tm kill-server >/dev/null 2>&1; rm -rf "$PRACE"' EXIT

# (a) Idle CPU: on-CPU time from /proc/PID/schedstat (nanoseconds), and utime + stime
# from /proc/PID/stat (clock ticks) as a cross-check.
tm new-session -d -x 80 -y 25 -s b -c "$PRACE" "'$VORAK'; sleep 600"
for _ in $(seq 100); do
    tm capture-pane -p -t b | grep -qF "[ESC] Konec" && break
    sleep 0.1
done
sleep 1
PID=$(pgrep -P "$(tm display -p -t b '#{pane_pid}')" -x vorak)
HZ=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$PID/stat"; }
ns() { awk '{print $1}' "/proc/$PID/schedstat"; }
t0=$(ticks) n0=$(ns)
sleep 10
t1=$(ticks) n1=$(ns)
awk -v t="$((t1 - t0))" -v hz="$HZ" -v n="$((n1 - n0))" 'BEGIN {
    printf "idle CPU over 10 s at the main menu: %.4f s on CPU (schedstat), utime+stime %.2f s (target <= 0.01 s)\n", n / 1e9, t / hz }'

# (e) Peak resident memory (VmHWM) after a new game, a look at the market and a departure menu.
tm send-keys -t b Z M W a n g Enter
sleep 0.5
tm send-keys -t b n
sleep 0.3
tm send-keys -t b z o
sleep 0.5
awk '/VmHWM/ {printf "peak resident memory after a short game: %.1f MB (target <= 4 MB)\n", $2 / 1024}' "/proc/$PID/status"

# (b) One Down arrow through a pseudo-terminal of 80x25. The arrow is sent right after a
# clock frame, so that no clock tick falls into the 400 ms that are counted.
python3 - "$VORAK" "$PRACE" <<'EOPY'
import fcntl, os, pty, select, struct, sys, termios, time
vorak, prace = sys.argv[1], sys.argv[2]

def measure(env):
    start = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.chdir(prace)
        os.execve(vorak, [vorak], env)

    def read_for(seconds):
        out, end = b"", time.monotonic() + seconds
        while (left := end - time.monotonic()) > 0:
            if select.select([fd], [], [], left)[0]:
                out += os.read(fd, 65536)
        return out

    def next_frame(timeout=3.0):
        if select.select([fd], [], [], timeout)[0]:
            return os.read(fd, 65536) + read_for(0.02)
        return b""

    seen = b""
    while b"onec ." not in seen or b"TIME:" not in seen:  # the dots may be repeated (rep)
        if select.select([fd], [], [], 5)[0]:
            seen += os.read(fd, 65536)
    first = time.monotonic() - start
    read_for(0.3)
    next_frame()           # a clock tick: the next one is about a second away
    os.write(fd, b"\x1b[B")
    down = read_for(0.4)
    next_frame()
    os.write(fd, b"\x0c")  # Ctrl-L: the whole screen again
    whole = read_for(0.4)
    os.kill(pid, 15)
    os.waitpid(pid, 0)
    return first, seen, down, whole

base = {k: v for k, v in os.environ.items()
        if k not in ("NO_COLOR", "COLORTERM", "LC_ALL", "LC_CTYPE")}
env = dict(base, TERM="xterm-256color", LANG="C.UTF-8")
first, seen, down, whole = measure(env)
print(f"time from start to the first complete frame: {first * 1000:.1f} ms (target <= 5 ms)")
print(f"bytes of the first frame, the whole screen: {len(seen)}")
print(f"bytes written for one Down arrow in the main menu: {len(down)} (target <= 115)")
print("  " + repr(down))
print(f"bytes written for the redraw of the whole screen (Ctrl-L): {len(whole)}")

# The same over other terminals, colour settings and locales.
print("TERM / colours / locale: bytes of the Down arrow, of the whole screen (Ctrl-L)")
for term, lang, no_color in [("xterm-256color", "C.UTF-8", ""), ("xterm-256color", "C.UTF-8", "1"),
                             ("xterm", "C.UTF-8", ""), ("vt100", "C.UTF-8", ""),
                             ("xterm", "xx_YY.ISO-8859-2", ""), ("xterm", "C", ""),
                             ("linux", "C.UTF-8", ""), ("linux", "xx_YY.ISO-8859-2", ""),
                             ("vt100", "C", ""), ("xterm-r5", "C", ""),
                             ("tmux-256color", "C.UTF-8", ""),
                             ("xterm-256color", "C.UTF-8", "truecolor")]:
    e = dict(base, TERM=term, LANG=lang)
    if no_color == "truecolor":
        e["COLORTERM"] = no_color
    elif no_color:
        e["NO_COLOR"] = no_color
    _, _, d, w = measure(e)
    barvy = no_color if no_color == "truecolor" else "NO_COLOR" if no_color else "entry"
    print(f"  {term:15} {barvy:8} {lang:17} {len(d):4} {len(w):6}")
EOPY

# (f) The same frames drawn by the renderer and by ncurses (a program of ours linked with
# Debian's libncursesw): the bytes of each screen change on a few terminal descriptions.
SROVNANI=$(dirname "$VORAK")/vorak_ncurses
if [ -x "$SROVNANI" ]; then
    "$SROVNANI" xterm-256color linux tmux-256color
else
    echo "no ncurses comparison: build it with cmake --build $(dirname "$VORAK") --target vorak_ncurses"
fi
