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

program="$1" art="$2" shots="$3" DRAW_TOOL="$4"
mkdir -p "$shots"
command -v xrandr >/dev/null || { echo "skip: xrandr is not installed"; exit 77; }

# Monitors as "x y w h".
declare -A MONITOR=([LEFT]="0 0 1920 1080" [RIGHT]="1920 0 2560 1440")
readonly CLIENT_W=600 CLIENT_H=420
# The zoom steps above 100 % and their client areas; at 300 % the framed
# window fits RIGHT's free area but not LEFT's, which stops at 250 %.
readonly ZOOM_STEPS=("150 900 630" "200 1200 840" "250 1500 1050" "300 1800 1260")
# Windowed pages are compared as in e2e_program; full screen as in e2e_fullscreen,
# with the same deadline for the drawing.
readonly WINDOW_FUZZ=6% WINDOW_MAX_PERMILLE=5 DRAWN_WITHIN_S=30
readonly PAGE_ABOVE_BAR="600 390 0 0"


# Openbox reads the monitors again when the server says the screen changed,
# and sets the work area (the monitors' bounding box) each time, so a new work
# area says it has taken them.
work_area_is() { [ "$(xprop -root _NET_WORKAREA | sed 's/.*= //')" = "$1" ]; }
monitors() { xrandr --listmonitors | tail -n +2 | tr -s ' ' | tr '\n' ';'; }

# await_work_area AREA: openbox's work area, once it is AREA. Once in many
# runs on a loaded machine, just after openbox started, the work area had not
# changed 10 s after the first monitor was set; if it does not come, a monitor
# is added and taken away again, which changes nothing but has the server tell
# openbox once more. (Xvfb refuses most requests that set a monitor again as it
# is.)
await_work_area() {
    local attempt
    for attempt in 1 2 3; do
        wait_until 5 work_area_is "$1" && return
        echo "openbox's work area is $(xprop -root _NET_WORKAREA), not $1; telling it again" >&2
        xrandr --setmonitor NUDGE 1/1x1/1+0+0 none && xrandr --delmonitor NUDGE
    done
    fail "openbox did not take the monitors $(monitors): its work area is" \
        "$(xprop -root _NET_WORKAREA), not $1"
}

# Xvfb's one output goes to LEFT, which takes the place of the server's own
# monitor of the whole screen; RIGHT has no output. A star names the primary.
add_monitors() {
    xrandr --setmonitor '*LEFT' 1920/508x1080/286+0+0 screen >/dev/null ||
        { echo "skip: the X server does not take RandR monitors"; exit 77; }
    await_work_area "0, 0, 1920, 1080"
    add_right RIGHT
}
# add_right NAME: RIGHT added, named RIGHT or *RIGHT.
add_right() {
    xrandr --setmonitor "$1" 2560/677x1440/381+1920+0 none
    await_work_area "0, 0, 4480, 1440"
}
remove_right() {
    xrandr --delmonitor RIGHT
    await_work_area "0, 0, 1920, 1080"
    ok "RIGHT removed: $(monitors)"
}

# centred_on WINDOW MONITOR: the frame centred on the monitor, to the pixel
# (half a pixel of an odd difference either way).
centred_on() {
    local x y w h mx my mw mh
    read -r x y w h < <(frame_geometry "$1")
    read -r mx my mw mh <<<"${MONITOR[$2]}"
    local dx=$((2 * (x - mx) + w - mw)) dy=$((2 * (y - my) + h - mh))
    [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ]
}
within() {
    local x y w h mx my mw mh
    read -r x y w h < <(frame_geometry "$1")
    read -r mx my mw mh <<<"${MONITOR[$2]}"
    [ "$x" -ge "$mx" ] && [ "$y" -ge "$my" ] && [ $((x + w)) -le $((mx + mw)) ] &&
        [ $((y + h)) -le $((my + mh)) ]
}
covers() { [ "$(client_geometry "$1")" = "${MONITOR[$2]}" ]; }
placed() { client_size_is "$1" "$3" "$4" && centred_on "$1" "$2"; }

# expect_placed WINDOW MONITOR W H WHAT: a W × H client area, the frame centred
# on the monitor.
expect_placed() {
    wait_until 5 placed "$1" "$2" "$3" "$4" ||
        fail "$5: client $(client_geometry "$1"), frame $(frame_geometry "$1"), not a $3 × $4" \
            "client area centred on $2 (${MONITOR[$2]})"
    ok "$5: $3 × $4, centred on $2 (frame $(frame_geometry "$1"))"
}
expect_covers() {
    wait_until 5 covers "$1" "$2" || fail "$3: the client area is $(client_geometry "$1"), not $2 (${MONITOR[$2]})"
}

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

# drag_title WINDOW X Y: the title bar taken with the pointer and carried in
# steps, as a hand does, until the frame's top-left is at X Y.
drag_title() {
    local x y w h t i
    read -r x y w h < <(frame_geometry "$1")
    read -r _ _ t _ < <(frame_extents "$1")
    local from_x=$((x + w / 2)) from_y=$((y + t / 2))
    xdotool mousemove --sync "$from_x" "$from_y" mousedown 1
    for ((i = 1; i <= 10; i++)); do
        xdotool mousemove --sync $((from_x + ($2 - x) * i / 10)) $((from_y + ($3 - y) * i / 10))
    done
    xdotool mouseup 1
}
frame_at() {
    local x y w h
    read -r x y w h < <(frame_geometry "$1")
    [ "$x $y" = "$2 $3" ]
}

# The splash, skipped by a click at a spot where the menu that replaces it at
# the same place has no button, so that a click that comes late does nothing.
skip_splash() {
    local x y w h
    read -r x y w h < <(client_geometry "$1")
    xdotool mousemove --sync $((x + 300)) $((y + 200)) click 1
}

# start_on MONITOR HOW: starts the program and skips its splash; the splash
# and the menu must open centred on MONITOR. Sets splash and menu.
start_on() {
    launch "$program"
    splash=$(first_window "no window appeared")
    expect_placed "$splash" "$1" "$CLIENT_W" "$CLIENT_H" "the splash, $2"
    skip_splash "$splash"
    menu=$(next_window "$splash" "the menu did not follow the splash")
    expect_placed "$menu" "$1" "$CLIENT_W" "$CLIENT_H" "the menu after the splash, $2"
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
