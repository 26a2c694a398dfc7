#!/usr/bin/env bash
# Full screen and zoom on a private 1920 × 1080 X server with openbox: keys
# typed and clicks made through the X server with xdotool, checked from
# screenshots against the drawing library's own picture of each screen at the
# full-screen scale, which the program shows once its drawing has come.
# Usage: fullscreen.sh PROGRAM ARTWORK_DIR SHOTS_DIR DRAW_TOOL
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export X_SCREEN_W=1920 X_SCREEN_H=1080
source "$here/xsession.sh"

program="$1" art="$2" shots="$3" DRAW_TOOL="$4"
mkdir -p "$shots"

# The layout scaled to fit 1920 × 1080: 1080 / 420 tall, centred across.
readonly SCALE_NUM=1080 SCALE_DEN=420
readonly PICTURE_W=$(((600 * SCALE_NUM + SCALE_DEN / 2) / SCALE_DEN)) PICTURE_H=1080
readonly PICTURE_X=$(((SCREEN_W - PICTURE_W) / 2)) PICTURE_Y=0
# The drawing of a full-screen picture comes from the program's worker thread
# a fraction of a second after the scaled picture shows; several seconds in
# the sanitizer build.
readonly DRAWN_WITHIN_S=30
readonly ZOOMED_W=900 ZOOMED_H=630
# After a change of state the window manager has settled within this, and
# a state that stays is sampled this many times, POLL_S apart.
readonly SETTLE_S=1 STAY_SAMPLES=10

scaled() { echo $(((($1) * SCALE_NUM + SCALE_DEN / 2) / SCALE_DEN)); }


# The frame's centre on the screen's, within a pixel or two.
frame_centred() {
    local x y w h
    read -r x y w h < <(frame_geometry "$1")
    local dx=$((2 * x + w - SCREEN_W)) dy=$((2 * y + h - SCREEN_H))
    [ "${dx#-}" -le 4 ] && [ "${dy#-}" -le 4 ]
}

# The 2x artwork scaled by 1080/420 with a smooth filter, as the program shows
# it until its drawing comes: what the comparison must tell apart.
scaled_artwork() {
    local out="$x_work/scaled_${1%.*}.png"
    convert "$art/${1%.*}@2x.${1##*.}" -filter Triangle \
        -resize "$(scaled 600)x$(scaled 421)!" -crop "${PICTURE_W}x${PICTURE_H}+0+0" +repage "$out"
    echo "$out"
}

# The screen shows the program's drawing of the picture's screen at the
# full-screen scale, device pixel for device pixel, and black around it.
screen_shows() {
    grab_root "$x_work/screen.png"
    is_drawn "$x_work/screen.png" "$(drawn_screen "$1" "$SCALE_NUM/$SCALE_DEN")" \
        "$PICTURE_X" "$PICTURE_Y" || return 1
    # Black on both sides of the picture.
    local side
    for side in "0" "$((PICTURE_X + PICTURE_W))"; do
        [ "$(convert "$x_work/screen.png" -crop "${PICTURE_X}x${SCREEN_H}+${side}+0" +repage \
            -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)" = 0 ] || return 1
    done
}

expect_screen() {
    wait_until "$DRAWN_WITHIN_S" screen_shows "$1" || {
        grab_root "$shots/fullscreen_failed.png"
        fail "$2: the screen does not show $1 drawn at the full-screen scale on black:" \
            "$(differ_per_million "$x_work/screen.png" "$(drawn_screen "$1" "$SCALE_NUM/$SCALE_DEN")" \
                "$PICTURE_X" "$PICTURE_Y") per million of its pixels differ (screen in fullscreen_failed.png)"
    }
    ok "$2"
}

x_start
ok "X server $DISPLAY ${SCREEN_W}x${SCREEN_H} with openbox"
# The drawings are made before the program runs, out of the time its screens
# are given.
for picture in menu.jpg character_1.jpg character_2.jpg; do
    drawn_screen "$picture" "$SCALE_NUM/$SCALE_DEN" >/dev/null
done
comparison_tells_apart "$(drawn_screen menu.jpg "$SCALE_NUM/$SCALE_DEN")" "$(scaled_artwork menu.jpg)"
launch "$program"

splash=$(first_window "no window appeared")
wait_until 5 has_focus "$splash" || fail "the splash does not have the keyboard"
type_key Return
menu=$(next_window "$splash")
wait_until 5 has_focus "$menu" || fail "the menu does not have the keyboard"
client_size_is "$menu" 600 420 || fail "the menu opened at $(client_geometry "$menu"), not 600 × 420"

type_key ctrl+plus
wait_until 5 client_size_is "$menu" "$ZOOMED_W" "$ZOOMED_H" ||
    fail "Ctrl+plus: the menu's client area is $(client_geometry "$menu")"
wait_until 5 frame_centred "$menu" || fail "zoomed, the menu is not centred: $(frame_geometry "$menu")"
grab_client "$menu" "$shots/zoom_150.png"
ok "Ctrl+plus gives a centred ${ZOOMED_W} × ${ZOOMED_H} client area"
type_key ctrl+0
wait_until 5 client_size_is "$menu" 600 420 || fail "Ctrl+0: the menu is $(client_geometry "$menu")"
ok "Ctrl+0 brings it back to 600 × 420"
wait_until 5 frame_centred "$menu" || fail "at 100 %, the menu is not centred: $(frame_geometry "$menu")"
grab_client "$menu" "$x_work/menu_100.png"

# A double click on the menu's bare top right goes full screen. Its own press
# and release, at the full-screen scale, would fall on システム解説: they open
# nothing. Back by a double click where, at the windowed scale, キャラクター紹介
# lies: it too opens nothing. The window comes back framed as it was.
windowed_frame=$(frame_geometry "$menu")
pointer_to "$menu" 500 20
xdotool click --repeat 2 --delay 100 1
wait_until 5 covers_screen "$menu" ||
    fail "a double click on the bare menu: its client area is $(client_geometry "$menu")"
expect_screen menu.jpg "a double click on the bare menu goes full screen, the menu as it was"
[ "$(only_window)" = "$menu" ] || fail "the double click that went full screen opened a section"
xdotool mousemove --sync 443 72 click --repeat 2 --delay 100 1
wait_until 5 client_size_is "$menu" 600 420 ||
    fail "a double click in full screen: the menu's client area is $(client_geometry "$menu")"
menu_alone_centred() { [ "$(only_window)" = "$menu" ] && frame_centred "$menu"; }
wait_until 5 menu_alone_centred || {
    [ "$(only_window)" = "$menu" ] || fail "the double click that left full screen opened a section"
    fail "back from full screen, the menu is not centred: $(frame_geometry "$menu")"
}
[ "$(frame_geometry "$menu")" = "$windowed_frame" ] ||
    fail "back from full screen, the menu's frame is $(frame_geometry "$menu"), not $windowed_frame"
ok "a double click over キャラクター紹介's windowed place leaves full screen, the menu as it was"

type_key F11
wait_until 5 covers_screen "$menu" || fail "F11: the menu covers $(client_geometry "$menu")"
expect_screen menu.jpg "F11 on the menu: the window covers the screen and shows the menu drawn at its scale"
grab_root "$shots/fullscreen_menu.png"

# Escape and at once F11 again, within the window manager's own time to give
# the window back: it ends full screen, and stays so.
for gap_ms in 5 20 40; do
    xdotool key --clearmodifiers --delay "$gap_ms" Escape F11
    sleep "$SETTLE_S"
    for ((sample = 0; sample < STAY_SAMPLES; sample++)); do
        covers_screen "$menu" ||
            fail "Escape and F11 $gap_ms ms apart: the menu is $(client_geometry "$menu"), not full screen"
        sleep "$POLL_S"
    done
done
expect_screen menu.jpg "Escape and F11 at once, 5, 20 and 40 ms apart: the menu full screen, drawn"

# キャラクター紹介's entry, at its scaled place on the screen.
xdotool mousemove --sync $((PICTURE_X + $(scaled 443))) $((PICTURE_Y + $(scaled 72))) click 1
viewer=$(next_window "$menu" "a click on the scaled entry opened nothing")
wait_until 5 covers_screen "$viewer" || fail "the section opened at $(client_geometry "$viewer")"
expect_screen character_1.jpg "a click at the entry's scaled place opens the section, full screen"
wait_until 5 has_focus "$viewer" || fail "the section does not have the keyboard"
type_key Right
expect_screen character_2.jpg "Right turns to page 2, full screen"

# メニュー and the entry again, at their scaled places: each screen shown a
# second time is full screen too.
xdotool mousemove --sync $((PICTURE_X + $(scaled 41))) $((PICTURE_Y + $(scaled 401))) click 1
menu=$(next_window "$viewer" "a click on the scaled メニュー opened nothing")
wait_until 5 covers_screen "$menu" || fail "the menu came back at $(client_geometry "$menu")"
expect_screen menu.jpg "メニュー at its scaled place: the menu again, full screen"
xdotool mousemove --sync $((PICTURE_X + $(scaled 443))) $((PICTURE_Y + $(scaled 72))) click 1
viewer=$(next_window "$menu" "a second click on the scaled entry opened nothing")
wait_until 5 covers_screen "$viewer" || fail "the section came back at $(client_geometry "$viewer")"
expect_screen character_1.jpg "the section again, full screen, on page 1"
wait_until 5 has_focus "$viewer" || fail "the section does not have the keyboard"
type_key Right
expect_screen character_2.jpg "Right turns to page 2 again"

type_key Escape
wait_until 5 client_size_is "$viewer" 600 420 ||
    fail "Escape did not bring the page back to 600 × 420: $(client_geometry "$viewer")"
wait_until 5 frame_centred "$viewer" || fail "back from full screen, the page is not centred"
[ "$(only_window)" = "$viewer" ] || fail "Escape in full screen left the page"
ok "Escape leaves full screen: the page at 600 × 420, centred"
type_key Escape
menu=$(next_window "$viewer" "Escape on the page did not go to the menu")
wait_until 5 client_size_is "$menu" 600 420 || fail "the menu opened at $(client_geometry "$menu")"
ok "Escape again goes to the menu, at 600 × 420"
wait_until 5 has_focus "$menu" || fail "the menu does not have the keyboard"
# A zoom step right after the hand-over, before anything else has moved the
# window the window manager just framed.
type_key ctrl+plus
wait_until 5 client_size_is "$menu" "$ZOOMED_W" "$ZOOMED_H" ||
    fail "Ctrl+plus on the menu shown again: its client area is $(client_geometry "$menu")"
wait_until 5 frame_centred "$menu" || fail "zoomed again, the menu is not centred: $(frame_geometry "$menu")"
ok "Ctrl+plus on the menu shown again: centred ${ZOOMED_W} × ${ZOOMED_H}"

type_key Escape
answer_question "$pid" yes "$shots/fullscreen_question.png" "$menu"
expect_exit_zero "$pid"

# With no window manager to carry full screen out, the window keeps its size;
# after a moment's wait for an answer, F11 shows the picture at the
# full-screen scale all the same, centred on the window, so that the window
# shows where the clicks land.
kill "${x_pids[1]}"
wait_until 5 sh -c '! wmctrl -m >/dev/null 2>&1' || fail "openbox did not end"
launch "$program"
splash=$(first_window "no window appeared without a window manager")
wait_until 5 has_focus "$splash" || fail "the splash does not have the keyboard without a window manager"
type_key Return
menu=$(next_window "$splash")
wait_until 5 has_focus "$menu" || fail "the menu does not have the keyboard without a window manager"
type_key F11
middle="$x_work/drawn_menu_middle.png"
# The picture's device origin in the window: half the spare pixels, rounded
# towards zero.
convert "$(drawn_screen menu.jpg "$SCALE_NUM/$SCALE_DEN")" \
    -crop "600x420+$(((PICTURE_W - 600) / 2))+$(((PICTURE_H - 420) / 2))" +repage "$middle"
menu_shows_middle() {
    grab_client "$menu" "$x_work/client.png" && is_drawn "$x_work/client.png" "$middle" 0 0
}
wait_until "$DRAWN_WITHIN_S" menu_shows_middle ||
    fail "F11 with no window manager: the window does not show the menu at the full-screen scale:" \
        "$(differ_per_million "$x_work/client.png" "$middle" 0 0) per million differ"
client_size_is "$menu" 600 420 || fail "with no window manager the menu is $(client_geometry "$menu")"
ok "F11 with no window manager: the 600 × 420 window shows the middle of the full-screen picture"
# Escape: nothing to wait for, the menu shows at 100 % again, as it did
# under openbox.
type_key Escape
menu_shows_windowed() {
    grab_client "$menu" "$x_work/client.png" && is_drawn "$x_work/client.png" "$x_work/menu_100.png" 0 0
}
wait_until 3 menu_shows_windowed ||
    fail "Escape with no window manager: the window does not show the menu at 100 %:" \
        "$(differ_per_million "$x_work/client.png" "$x_work/menu_100.png" 0 0) per million differ"
size_fixed() { xprop -id "$menu" WM_NORMAL_HINTS | grep -q 'maximum size: 600 by 420'; }
wait_until 2 size_fixed ||
    fail "Escape with no window manager: the menu's size is not fixed again"
ok "Escape with no window manager: the menu at 100 %, its size fixed again"
kill "$pid"
echo "full screen and zoom passed"
