#!/usr/bin/env bash
# The program on a Wayland compositor (weston, headless) through Qt's Wayland
# plugin. Weston's headless backend takes no input from outside, so the tour
# runs inside the program's process (test_wayland: the screens, the hand
# pointer, the hourglass, the question, はい and status 0); the program
# itself is started once to see that it comes up without a word.
# Usage: wayland.sh PROGRAM TEST_WAYLAND
set -euo pipefail
program="$1" tour="$2"
readonly START_S=2 POLL_S=0.05 WESTON_UP_S=20

command -v weston >/dev/null || { echo "skip: weston is not installed"; exit 77; }

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
ok() { echo "ok: $*"; }

work="$(mktemp -d)"
pids=()
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket="wayland-quilox-$$"
# An output with room for a window at 150 %.
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --no-config \
    --width=1920 --height=1080 \
    >"$work/weston.log" 2>&1 &
pids+=($!)
deadline=$((SECONDS + WESTON_UP_S))
until [ -S "$XDG_RUNTIME_DIR/$socket" ] || [ "$SECONDS" -ge "$deadline" ]; do
    sleep "$POLL_S"
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || fail "weston did not start: $(cat "$work/weston.log")"
export WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland
unset DISPLAY
ok "weston on $socket"

# The program as installed: it starts, stays up on its splash, says nothing.
"$program" >"$work/program.log" 2>&1 &
pid=$!
pids+=("$pid")
sleep "$START_S"
kill -0 "$pid" 2>/dev/null || fail "the program ended on Wayland: $(cat "$work/program.log")"
[ ! -s "$work/program.log" ] || fail "the program printed on Wayland: $(cat "$work/program.log")"
ok "the program runs on Wayland and prints nothing"

# The tour from inside, on the same compositor.
status=0
"$tour" >"$work/tour.log" 2>&1 || status=$?
cat "$work/tour.log"
[ "$status" -eq 0 ] || fail "the Wayland tour failed with status $status"
grep -q '^PASS   : TestWayland::tourAndQuit()' "$work/tour.log" || fail "the Wayland tour did not run"
grep -q '^PASS   : TestWayland::fullScreenAndZoom()' "$work/tour.log" ||
    fail "full screen and zoom on Wayland did not run"
! grep -E 'QWARN|QCRITICAL|QFATAL|QWaylandShmBuffer|mmap failed' "$work/tour.log" ||
    fail "Qt or its Wayland plugin complained"
ok "on Wayland every screen shows, the hand and the hourglass are set without a warning," \
    "the question opens over the menu and はい ends with status 0;" \
    "F11 takes the output, Escape gives it back and Ctrl+plus zooms to 150 %"
