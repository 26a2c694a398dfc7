#!/usr/bin/env bash
# The moments between a window and full screen, on a private X server of the
# given size with openbox (no compositor): across each F11 and Escape the
# regions that change (the windowed client area and the screen's top-left
# corner, where a window that grows or shrinks keeps its old picture) are
# read as fast as the X server gives them (quilox_bench_frames), and each
# frame must show the picture before the key, the one after it, or content
# the X server itself moved with the window until the program has painted,
# as it does for any window without a compositor. The minimal Qt window that
# goes full screen the same way (quilox_bench_full_screen) runs as the
# control in the same session: leaving, the program may show no wrong frame
# at all; entering, no more than the control, and moved content for not much
# longer.
# Usage: fullscreen_frames.sh PROGRAM FRAMES_TOOL CONTROL SHOTS_DIR WIDTH HEIGHT
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export X_SCREEN_W="$5" X_SCREEN_H="$6"
source "$here/xsession.sh"

program="$1" frames="$2" control="$3" shots="$4"
mkdir -p "$shots"
# Enough of each key to see a frame that shows one time in a few.
readonly CYCLES=${QUILOX_FRAMES_CYCLES:-20}
# The screen has settled once the regions have not changed for this long:
# longer than the gaps between a key's frames, which are a few tens of ms.
readonly SETTLE_MS=600
# Before each key, the last change has ended; after a page turn longer, for
# a pass of the wipe may stall that long on a loaded machine, and a key
# during the wipe does nothing.
readonly STEADY_MS=150 TURNED_STEADY_MS=500
readonly LAYOUT_W=600 LAYOUT_H=420
# Moved content may show up to three times as long as the control's, and
# this much more per transition: the program makes its pictures for the new
# scale as the key comes, and shares two cores with the X server, the window
# manager and its drawing thread.
readonly MOVED_SLACK_MS=50

# frames NAME STEADY_MS KEY REGION...: the frames across KEY; prints
# "WRONG MOVED_MS": the count of wrong frames and how long moved ones
# showed, and keeps the tool's lines as NAME.log in the work folder.
frames() {
    local name="$1" steady="$2" key="$3" out
    shift 3
    mkdir -p "$x_work/$name"
    out=$("$frames" --steady "$steady" --save "$x_work/$name" "$key" "$SETTLE_MS" "$@" \
        2>"$x_work/frames.err") || fail "$name: the frames tool failed: $(cat "$x_work/frames.err")"
    echo "$out" >"$x_work/$name.log"
    awk '/^wrong /{w = $2} /^moved /{m = $3} END{printf "%d %d\n", w, m + 0.5}' <<<"$out"
}

# Keeps the wrong frames of a failed run as PNG among the screenshots.
keep_wrong() {
    local ppm
    cp "$x_work"/*_enter_*.log "$x_work"/*_leave_*.log "$shots/"
    for ppm in "$x_work"/*/wrong_*.ppm; do
        [ -e "$ppm" ] || continue
        convert "$ppm" "$shots/frames_${SCREEN_W}_$(basename "$(dirname "$ppm")")_$(basename "${ppm%.ppm}").png"
    done
}

# run_cycles NAME WINDOW TURNS: CYCLES times F11, then, in full screen, a
# page turn (TURNS yes) and Escape, or F11. Counts the wrong frames of each
# way into wrong_enter and wrong_leave, the transitions that showed moved
# content into moved_enter and moved_leave, and the milliseconds it showed
# into moved_enter_ms and moved_leave_ms.
run_cycles() {
    local name="$1" window="$2" turns="$3" i key steady region_window corner x y w h n m
    read -r x y w h < <(client_geometry "$window")
    [ "$w $h" = "$LAYOUT_W $LAYOUT_H" ] || fail "$name: the window is $w × $h before F11"
    region_window="$x,$y,$w,$h"
    corner="0,0,$LAYOUT_W,$LAYOUT_H"
    wrong_enter=0 wrong_leave=0 moved_enter=0 moved_leave=0 moved_enter_ms=0 moved_leave_ms=0
    for ((i = 0; i < CYCLES; i++)); do
        read -r n m < <(frames "${name}_enter_$i" "$STEADY_MS" F11 "$region_window" "$corner")
        wait_until 5 covers_screen "$window" || fail "$name: F11 did not give the window the screen"
        wrong_enter=$((wrong_enter + n)) moved_enter_ms=$((moved_enter_ms + m))
        [ "$m" -gt 0 ] && moved_enter=$((moved_enter + 1))
        key=F11 steady=$STEADY_MS
        if [ "$turns" = yes ] && ((i % 2 == 0)); then
            # Back and forth between pages 1 and 2: Next wipes in the page
            # drawn ahead, Back the scaled one with its drawing to follow.
            if ((i % 4 == 0)); then type_key Right; else type_key Left; fi
            key=Escape steady=$TURNED_STEADY_MS
        fi
        read -r n m < <(frames "${name}_leave_$i" "$steady" "$key" "$region_window" "$corner")
        wait_until 5 client_size_is "$window" "$LAYOUT_W" "$LAYOUT_H" ||
            fail "$name: $key did not bring back the $LAYOUT_W × $LAYOUT_H window: $(client_geometry "$window"), $(xprop -id "$window" _NET_WM_STATE)"
        wrong_leave=$((wrong_leave + n)) moved_leave_ms=$((moved_leave_ms + m))
        [ "$m" -gt 0 ] && moved_leave=$((moved_leave + 1))
    done
    echo "$name at ${SCREEN_W}x$SCREEN_H, $CYCLES of each: entering, $wrong_enter wrong frames," \
        "moved content in $moved_enter for $moved_enter_ms ms in all; leaving, $wrong_leave wrong" \
        "frames, moved content in $moved_leave for $moved_leave_ms ms in all"
}

x_start
ok "X server $DISPLAY ${SCREEN_W}x${SCREEN_H} with openbox"

launch "$control"
window=$(first_window "the control window did not appear")
wait_until 5 has_focus "$window" || fail "the control window does not have the keyboard"
run_cycles control "$window" no
control_wrong_enter=$wrong_enter control_moved_enter_ms=$moved_enter_ms
control_wrong_leave=$wrong_leave
control_moved_leave_ms=$moved_leave_ms
kill "$pid"
wait "$pid" 2>/dev/null || true

launch "$program"
splash=$(first_window "no window appeared")
wait_until 5 has_focus "$splash" || fail "the splash does not have the keyboard"
type_key Return
menu=$(next_window "$splash")
wait_until 5 has_focus "$menu" || fail "the menu does not have the keyboard"
type_key 1
viewer=$(next_window "$menu" "1 on the menu opened no section")
wait_until 5 has_focus "$viewer" || fail "the section does not have the keyboard"
run_cycles program "$viewer" yes

status=0
if [ "$wrong_leave" -gt 0 ] ||
    [ "$wrong_enter" -gt "$control_wrong_enter" ]; then
    echo "FAIL: the program showed frames that are neither before nor after:" \
        "$wrong_enter entering (the control $control_wrong_enter)," \
        "$wrong_leave leaving (the control $control_wrong_leave)" >&2
    status=1
fi
for way in enter leave; do
    own=moved_${way}_ms control=control_moved_${way}_ms
    if [ "${!own}" -gt $((3 * ${!control} + CYCLES * MOVED_SLACK_MS)) ]; then
        echo "FAIL: ${way}ing full screen, moved content showed ${!own} ms in all," \
            "the control's ${!control} ms" >&2
        status=1
    fi
done
if [ "$status" -ne 0 ]; then
    keep_wrong
    fail "wrong frames (kept in $shots as frames_${SCREEN_W}_*.png, with the tool's lines)"
fi
ok "no more wrong frames than the control; moved content no longer than the control's"
kill "$pid"
echo "full screen's moments passed"
