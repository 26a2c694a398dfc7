#!/usr/bin/env bash
# The program on a Wayland compositor (weston, headless) through Qt's Wayland
# plugin. Weston's headless backend takes no input from outside, so the tour
# runs inside the program's process (test_wayland: the screens, the hand
# pointer, the hourglass, the question, はい and status 0); the program
# itself is started once to see that it comes up without a word. Then weston
# starts again on outputs of other sizes and scales, and the zoom steps up to
# the one each output has room for, and no further (test_wayland again).
# Usage: wayland.sh PROGRAM TEST_WAYLAND
set -euo pipefail
program="$1" tour="$2"
readonly START_S=2 POLL_S=0.05 WESTON_UP_S=20

# Outputs and the zoom each has room for, with the frame Qt draws (its borders
# and title bar, a few pixels and about 30). Weston's --width and --height are
# layout pixels: its output's mode is their product with --scale.
#   width height scale  zoom reached
readonly ZOOM_ROWS=(
    "1920 1080 1 200" # 250 % (1500 × 1050) is too tall with the title bar
    "640 400 2 100"   # the 100 % window itself sticks out (1280 × 800 device pixels)
    "1280 800 2 150"  # 200 % (1200 × 840) is too tall
    "901 700 1 100"   # 150 %: the client area (900) fits, with the borders not
    "1280 631 2 100"  # 150 %: the client area (630) fits, with the title bar not
    "1920 1300 1 300"
)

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
export QT_QPA_PLATFORM=wayland
unset DISPLAY

# start_weston WIDTH HEIGHT SCALE: a headless output of that many layout
# pixels, on a socket of its own, which WAYLAND_DISPLAY names.
outputs=0
start_weston() {
    outputs=$((outputs + 1))
    local socket="wayland-quilox-$$-$outputs"
    weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --no-config \
        --width="$1" --height="$2" --scale="$3" \
        >"$work/weston.log" 2>&1 &
    pids+=($!)
    local deadline=$((SECONDS + WESTON_UP_S))
    until [ -S "$XDG_RUNTIME_DIR/$socket" ] || [ "$SECONDS" -ge "$deadline" ]; do
        sleep "$POLL_S"
    done
    [ -S "$XDG_RUNTIME_DIR/$socket" ] || fail "weston did not start: $(cat "$work/weston.log")"
    export WAYLAND_DISPLAY="$socket"
}
# stop_newest: ends the process started last (the program, then weston).
stop_newest() {
    kill "${pids[-1]}"
    wait "${pids[-1]}" || true
    unset 'pids[-1]'
}

# An output with room for a window at 150 %.
start_weston 1920 1080 1
ok "weston on $WAYLAND_DISPLAY"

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

stop_newest
for row in "${ZOOM_ROWS[@]}"; do
    read -r width height scale limit <<<"$row"
    stop_newest
    start_weston "$width" "$height" "$scale"
    status=0
    QUILOX_WAYLAND_ZOOM_LIMIT="$limit" "$tour" zoomStopsAtTheOutput >"$work/zoom.log" 2>&1 ||
        status=$?
    if [ "$status" -ne 0 ] || ! grep -q '^PASS   : TestWayland::zoomStopsAtTheOutput()' "$work/zoom.log"; then
        cat "$work/zoom.log"
        fail "the zoom on a $width × $height output at scale $scale did not stop at $limit %"
    fi
    ok "on a $width × $height output at scale $scale the zoom stops at $limit %"
done
