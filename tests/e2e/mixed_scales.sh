#!/usr/bin/env bash
# Two monitors of different scales under openbox, as a laptop beside a 4K
# monitor: LEFT at 1 and RIGHT at 1.5, then at 2 (QT_SCREEN_SCALE_FACTORS). A
# window moved across by the window manager, or dragged by its title bar,
# stays where it was put and takes that monitor's scale there; the next screen
# opens centred on that monitor; and when RIGHT is removed under the open
# question, the question comes back over its window on LEFT.
# Usage: mixed_scales.sh PROGRAM ARTWORK_DIR SHOTS_DIR DRAW_TOOL
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export X_SCREEN_W=4480 X_SCREEN_H=1440
source "$here/xsession.sh"
source "$here/monitors.sh"

program="$1" art="$2" shots="$3" DRAW_TOOL="$4"
mkdir -p "$shots"
command -v xrandr >/dev/null || { echo "skip: xrandr is not installed"; exit 77; }

readonly CLIENT_W=600 CLIENT_H=420
# How long a window must stay where it was put, sampled every POLL_S.
readonly STAYS_MS=1200
# The menu at 2 against the 2x artwork, as in e2e_program_2x; at 1.5 against
# the drawing library's own picture, once the program has drawn it.
readonly FUZZ=6% MAX_DIFF_PERMILLE=5 MENU_LEFT_PAGE="330 420 0 0" DRAWN_WITHIN_S=30

# stays WINDOW WHAT: the frame does not move, nor the client area change
# size, for STAYS_MS.
stays() {
    local first now until=$(($(now_ms) + STAYS_MS))
    first="$(frame_geometry "$1") $(client_size "$1")"
    while [ "$(now_ms)" -lt "$until" ]; do
        now="$(frame_geometry "$1") $(client_size "$1")"
        [ "$now" = "$first" ] || fail "$2: the window went from $first to $now (frame x y w h, client w h)"
        sleep "$POLL_S"
    done
    ok "$2: stays at $first"
}
client_size() {
    local w h
    read -r _ _ w h < <(client_geometry "$1")
    echo "$w $h"
}
# on_at WINDOW MONITOR SCALE: the window lies within MONITOR with the client
# area of the layout at SCALE.
on_at() {
    within "$1" "$2" && [ "$(client_size "$1")" = "$(awk -v s="$3" \
        'BEGIN { printf "%d %d", 600 * s, 420 * s }')" ]
}
expect_on_at() {
    wait_until 5 on_at "$@" ||
        fail "$4: client $(client_geometry "$1"), not a layout at $3 within $2 (${MONITOR[$2]})"
}
# menu_at_scale WINDOW SCALE: the client area shows the menu at that scale.
menu_at_scale() {
    grab_client "$1" "$x_work/now.png"
    if [ "$2" = 2 ]; then
        SCALE=2 shows "$1" "$art/menu@2x.jpg" "$MENU_LEFT_PAGE"
    else
        is_drawn "$x_work/now.png" "$(drawn_screen menu.jpg "$2")" 0 0
    fi
}
expect_menu_at_scale() {
    wait_until "$DRAWN_WITHIN_S" menu_at_scale "$1" "$2" || {
        cp "$x_work/now.png" "$shots/mixed_scales_failed.png"
        fail "the menu on RIGHT does not show its picture at $2 (in mixed_scales_failed.png)"
    }
    ok "the menu shows its picture at $2"
}

x_start
ok "X server $DISPLAY ${SCREEN_W}x${SCREEN_H} with openbox"
add_monitors
ok "monitors: $(monitors)"

for right_scale in 1.5 2; do
    export QT_SCREEN_SCALE_FACTORS="LEFT=1;RIGHT=$right_scale"
    xdotool mousemove --sync 200 200
    start_on LEFT "RIGHT at $right_scale, the pointer on LEFT"

    # Moved by the window manager, as wmctrl or a script does.
    wmctrl -i -r "$menu" -e 0,2900,400,-1,-1
    expect_on_at "$menu" RIGHT "$right_scale" "moved onto RIGHT by the window manager"
    stays "$menu" "moved onto RIGHT at $right_scale"
    read -r x y _ _ < <(frame_geometry "$menu")
    [ $((x - 2900)) -le 10 ] && [ $((2900 - x)) -le 10 ] && [ $((y - 400)) -le 40 ] &&
        [ $((400 - y)) -le 40 ] || fail "the window manager put the frame at 2900,400; it is at $x,$y"
    expect_menu_at_scale "$menu" "$right_scale"

    # Dragged by its title bar within RIGHT, then onto LEFT.
    drag_title "$menu" 2200 300
    wait_until 5 frame_at "$menu" 2200 300 || fail "the drag left the frame at $(frame_geometry "$menu")"
    stays "$menu" "dragged within RIGHT"
    drag_title "$menu" 300 200
    expect_on_at "$menu" LEFT 1 "dragged onto LEFT"
    wait_until 5 frame_at "$menu" 300 200 || fail "the drag left the frame at $(frame_geometry "$menu")"
    stays "$menu" "dragged onto LEFT"

    # The next screen opens centred on the window's monitor, at its scale.
    wmctrl -i -r "$menu" -e 0,2900,400,-1,-1
    expect_on_at "$menu" RIGHT "$right_scale" "moved onto RIGHT again"
    wait_until 5 has_focus "$menu" || fail "the menu does not have the keyboard"
    type_key 1
    viewer=$(next_window "$menu" "key 1 on the menu opened nothing")
    read -r w h <<<"$(awk -v s="$right_scale" 'BEGIN { printf "%d %d", 600 * s, 420 * s }')"
    # Placed in logical pixels: at 1.5 a place lands on every other device
    # pixel or so.
    CENTRE_TOLERANCE_PX=1
    expect_placed "$viewer" RIGHT "$w" "$h" "the section opened from the menu on RIGHT at $right_scale"
    wait_until 5 has_focus "$viewer" || fail "the section does not have the keyboard"
    type_key Escape
    menu=$(next_window "$viewer" "Escape on the page did not go to the menu")
    expect_placed "$menu" RIGHT "$w" "$h" "Escape on the page: the menu on RIGHT"

    # RIGHT unplugged under the question: both come back on LEFT, the
    # question over its window.
    wait_until 5 has_focus "$menu" || fail "the menu does not have the keyboard"
    type_key Escape
    wait_until 5 the_question "$pid" || fail "Escape on the menu asked nothing"
    question=$(the_question "$pid")
    wait_until 5 centred_over "$question" "$menu" || fail "the question is not over the menu on RIGHT"
    remove_right
    question_on_left() { within "$question" LEFT && within "$menu" LEFT && centred_over "$question" "$menu"; }
    wait_until 10 question_on_left ||
        fail "with RIGHT removed, the question is at $(frame_geometry "$question")," \
            "the menu at $(frame_geometry "$menu"): not both on LEFT, the question over the menu"
    ok "with RIGHT removed, the question came back over the menu on LEFT"
    answer_question "$pid" yes "$shots/mixed_scales_question.png" "$menu"
    expect_exit_zero "$pid"
    CENTRE_TOLERANCE_PX=0
    add_right RIGHT
done
echo "mixed scales passed"
