#!/usr/bin/env bash
# Two monitors side by side under openbox: one 4480 × 1440 Xvfb screen split by
# RandR into LEFT (1920 × 1080 at 0,0, the primary) and RIGHT (2560 × 1440 at
# 1920,0). Each window opens on the monitor of the window it replaces, centred
# there with its frame; a window dragged by its title bar to the other monitor
# takes the program there; zoom, full screen and the question follow the
# window's own monitor; when that monitor is removed the program goes on,
# windowed or full screen, on the one left. Full screen shows the drawing
# library's own picture at the monitor's scale once the program has drawn it.
# Usage: two_monitors.sh PROGRAM ARTWORK_DIR SHOTS_DIR DRAW_TOOL
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export X_SCREEN_W=4480 X_SCREEN_H=1440
source "$here/xsession.sh"
source "$here/monitors.sh"

program="$1" art="$2" shots="$3" DRAW_TOOL="$4"
mkdir -p "$shots"
command -v xrandr >/dev/null || { echo "skip: xrandr is not installed"; exit 77; }

readonly CLIENT_W=600 CLIENT_H=420
# The zoom steps above 100 % and their client areas; at 300 % the framed
# window fits RIGHT's free area but not LEFT's, which stops at 250 %.
readonly ZOOM_STEPS=("150 900 630" "200 1200 840" "250 1500 1050" "300 1800 1260")
# Windowed pages are compared as in e2e_program; full screen as in e2e_fullscreen,
# with the same deadline for the drawing.
readonly WINDOW_FUZZ=6% WINDOW_MAX_PERMILLE=5 DRAWN_WITHIN_S=30
readonly PAGE_ABOVE_BAR="600 390 0 0"

# The layout in full screen on a monitor: scaled to the monitor's height (both
# are wider than 600:420), centred across, black around it.
picture_on() {
    local mx my mw mh
    read -r mx my mw mh <<<"${MONITOR[$1]}"
    local pw=$(((600 * mh + 210) / 420))
    echo $((mx + (mw - pw) / 2)) "$my" "$pw" "$mh"
}
# drawn_on MONITOR PICTURE: the library's drawing of the picture's screen at
# the monitor's full-screen scale.
drawn_on() {
    local mh
    read -r _ _ _ mh <<<"${MONITOR[$1]}"
    drawn_screen "$2" "$mh/420"
}
# The 2x artwork scaled with a smooth filter to the monitor's full-screen
# picture, as the program shows it until its drawing comes.
scaled_on() {
    local px pw mh out="$x_work/scaled_${2%.*}_$1.png"
    read -r px _ pw mh < <(picture_on "$1")
    convert "$art/${2%.*}@2x.${2##*.}" -filter Triangle \
        -resize "${pw}x$(((421 * mh + 210) / 420))!" -crop "${pw}x${mh}+0+0" +repage "$out"
    echo "$out"
}
# screen_shows MONITOR PICTURE: the monitor shows the program's drawing of the
# picture's screen at its scale, black on both sides. The screens here are
# large: MIFF, which ImageMagick reads and writes fastest, keeps each look
# within a second or two.
screen_shows() {
    local px pw mx my mw mh
    read -r px _ pw _ < <(picture_on "$1")
    read -r mx my mw mh <<<"${MONITOR[$1]}"
    local screen="$x_work/screen.miff"
    grab_rect "$screen" "$mx" "$my" "$mw" "$mh"
    is_drawn "$screen" "$(drawn_on "$1" "$2")" "$((px - mx))" 0 || return 1
    local side
    for side in "0" "$((px - mx + pw))"; do
        [ "$(convert "${screen}[$((px - mx))x${mh}+${side}+0]" \
            -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)" = 0 ] || return 1
    done
}
expect_screen() {
    wait_until "$DRAWN_WITHIN_S" screen_shows "$1" "$2" || {
        grab_root "$shots/two_monitors_failed.png"
        local px mx
        read -r px _ _ _ < <(picture_on "$1")
        read -r mx _ _ _ <<<"${MONITOR[$1]}"
        fail "$3: $1 does not show $2 drawn at its scale on black:" \
            "$(differ_per_million "$x_work/screen.miff" "$(drawn_on "$1" "$2")" "$((px - mx))" 0)" \
            "per million of its pixels differ (screen in two_monitors_failed.png)"
    }
    ok "$3"
}
expect_page() {
    # shellcheck disable=SC2034 # read by shows
    local MAX_DIFF_PERMILLE=$WINDOW_MAX_PERMILLE FUZZ=$WINDOW_FUZZ
    wait_until 10 shows "$1" "$art/$2" "$PAGE_ABOVE_BAR" || {
        grab_root "$shots/two_monitors_failed.png"
        fail "$3: the window does not show $2"
    }
    ok "$3"
}

no_question() { [ -z "$(app_windows "$pid" DIALOG)" ]; }

# question_then_no WINDOW: Escape asks over WINDOW; いいえ keeps it.
question_then_no() {
    type_key Escape
    answer_question "$pid" no "$shots/two_monitors_question.png" "$1"
    wait_until 5 no_question || fail "the question stayed after いいえ"
    [ "$(only_window)" = "$1" ] || fail "いいえ did not keep the window"
}

x_start
ok "X server $DISPLAY ${SCREEN_W}x${SCREEN_H} with openbox"
add_monitors
ok "monitors: $(monitors)"
# The drawings are made before the program runs, out of the time its screens
# are given.
for ref in "RIGHT character_1.jpg" "RIGHT menu.jpg" "LEFT menu.jpg"; do
    read -r monitor name <<<"$ref"
    drawn_on "$monitor" "$name" >/dev/null
done
comparison_tells_apart "$(drawn_on RIGHT character_1.jpg)" "$(scaled_on RIGHT character_1.jpg)"

# --- Windowed: from LEFT to RIGHT by the user's drag, then RIGHT removed. ---
# The pointer away from where the windows open: xdotool's --sync waits long
# for a move to where the pointer already is.
xdotool mousemove --sync 200 200
start_on LEFT "the pointer on LEFT"

# A real drag: openbox moves the frame with the pointer's motion.
drag_title "$menu" 2400 200
wait_until 5 frame_at "$menu" 2400 200 || fail "the drag left the menu's frame at $(frame_geometry "$menu")"
ok "the menu dragged by its title bar onto RIGHT: frame $(frame_geometry "$menu")"
wait_until 5 has_focus "$menu" || fail "the dragged menu does not have the keyboard"
type_key 1
viewer=$(next_window "$menu" "key 1 on the menu opened nothing")
expect_placed "$viewer" RIGHT "$CLIENT_W" "$CLIENT_H" "the section opened from the menu on RIGHT"
expect_page "$viewer" character_1.jpg "the section shows page 1"
wait_until 5 has_focus "$viewer" || fail "the section does not have the keyboard"

for step in "${ZOOM_STEPS[@]}"; do
    read -r percent w h <<<"$step"
    type_key ctrl+plus
    expect_placed "$viewer" RIGHT "$w" "$h" "Ctrl+plus to $percent % on RIGHT"
done
type_key ctrl+0
expect_placed "$viewer" RIGHT "$CLIENT_W" "$CLIENT_H" "Ctrl+0 on RIGHT"

type_key F11
expect_covers "$viewer" RIGHT "F11 on RIGHT"
expect_screen RIGHT character_1.jpg "F11 covers RIGHT alone and shows the page drawn at its scale on black"
type_key Escape
expect_placed "$viewer" RIGHT "$CLIENT_W" "$CLIENT_H" "Escape leaves full screen"
[ "$(only_window)" = "$viewer" ] || fail "Escape in full screen left the page"
type_key Escape
menu=$(next_window "$viewer" "Escape on the page did not go to the menu")
expect_placed "$menu" RIGHT "$CLIENT_W" "$CLIENT_H" "Escape on the page: the menu"
wait_until 5 has_focus "$menu" || fail "the menu does not have the keyboard"
question_then_no "$menu"
ok "the question over the menu on RIGHT, answered いいえ, keeps the menu"

remove_right
wait_until 10 within "$menu" LEFT || fail "with RIGHT removed the menu is at $(frame_geometry "$menu"), off LEFT"
expect_placed "$menu" LEFT "$CLIENT_W" "$CLIENT_H" "with RIGHT removed, the menu"
wait_until 5 has_focus "$menu" || fail "the menu moved to LEFT does not have the keyboard"
type_key 1
viewer=$(next_window "$menu" "key 1 on the menu on LEFT opened nothing")
expect_placed "$viewer" LEFT "$CLIENT_W" "$CLIENT_H" "the section opened on LEFT"
expect_page "$viewer" character_1.jpg "the section on LEFT shows page 1"
wait_until 5 has_focus "$viewer" || fail "the section does not have the keyboard"
type_key Right
expect_page "$viewer" character_2.jpg "Right turns to page 2 on LEFT"
type_key Escape
menu=$(next_window "$viewer" "Escape on the page did not go to the menu")
expect_placed "$menu" LEFT "$CLIENT_W" "$CLIENT_H" "Escape on the page: the menu on LEFT"
wait_until 5 has_focus "$menu" || fail "the menu does not have the keyboard"
type_key Escape
answer_question "$pid" yes "$shots/two_monitors_question_yes.png" "$menu"
expect_exit_zero "$pid"

# --- Full screen on RIGHT, then RIGHT removed. ---
add_right RIGHT
xdotool mousemove --sync 2100 200
start_on RIGHT "the pointer on RIGHT"
wait_until 5 has_focus "$menu" || fail "the menu does not have the keyboard"
type_key F11
expect_covers "$menu" RIGHT "F11 on the menu on RIGHT"
expect_screen RIGHT menu.jpg "F11 on the menu covers RIGHT"

remove_right
# Full screen moves to LEFT, the menu drawn for it; or the window leaves
# full screen within LEFT.
full_screen_on_left_or_windowed() {
    local w
    w=$(only_window) || return 1
    if covers "$w" LEFT; then screen_shows LEFT menu.jpg; else within "$w" LEFT; fi
}
wait_until "$DRAWN_WITHIN_S" full_screen_on_left_or_windowed || {
    grab_root "$shots/two_monitors_failed.png"
    fail "with RIGHT removed, the full-screen menu is at $(client_geometry "$(only_window)")," \
        "neither covering LEFT with the menu drawn at its scale on black nor a window within LEFT"
}
menu=$(only_window)
if covers "$menu" LEFT; then
    ok "with RIGHT removed, full screen covers LEFT and shows the menu drawn for it"
    type_key Escape
    expect_placed "$menu" LEFT "$CLIENT_W" "$CLIENT_H" "Escape leaves full screen on LEFT"
else
    ok "with RIGHT removed, the menu left full screen for a window within LEFT"
fi
wait_until 5 has_focus "$menu" || fail "the menu does not have the keyboard"
type_key Escape
answer_question "$pid" yes "$shots/two_monitors_question_fs.png" "$menu"
expect_exit_zero "$pid"

# --- The pointer on no monitor: the first window on the primary, now RIGHT. ---
add_right '*RIGHT'
ok "monitors: $(monitors)"
xdotool mousemove --sync 100 1300
start_on RIGHT "the pointer below LEFT, RIGHT the primary"
wait_until 5 has_focus "$menu" || fail "the menu does not have the keyboard"
type_key Escape
answer_question "$pid" yes "$shots/two_monitors_question_primary.png" "$menu"
expect_exit_zero "$pid"
echo "two monitors passed"
