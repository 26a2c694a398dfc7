#!/usr/bin/env bash
# Full screen on a private 3840 × 2160 X server with openbox: a page taken to
# full screen shows, once the program's drawing has come, the drawing
# library's own page at 2160 / 420 device pixels per layout pixel, device pixel
# for device pixel (3086 × 2160, centred on black); so does the page turned to
# next, drawn ahead while the first one showed.
# Usage: fullscreen_4k.sh PROGRAM ARTWORK_DIR SHOTS_DIR DRAW_TOOL
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export X_SCREEN_W=3840 X_SCREEN_H=2160
# Each look at a 4K screen takes a second or so.
export X_POLL_S=0.2
source "$here/xsession.sh"

program="$1" art="$2" shots="$3" DRAW_TOOL="$4"
mkdir -p "$shots"

readonly SCALE=2160/420
readonly PICTURE_W=$(((600 * 2160 + 210) / 420)) PICTURE_H=2160
readonly PICTURE_X=$(((SCREEN_W - PICTURE_W) / 2))
# A 4K page is drawn in about a second; several times that in the sanitizer build.
readonly DRAWN_WITHIN_S=60
# The windowed page, at 1x, compared above the button bar as in e2e_program.
# shellcheck disable=SC2034 # read by shows
readonly FUZZ=6% MAX_DIFF_PERMILLE=5
readonly PAGE_ABOVE_BAR="600 390 0 0"


# The 2x artwork scaled to the full-screen picture, as the program shows it
# until its drawing comes.
scaled_artwork() {
    local out="$x_work/scaled_${1%.*}.miff"
    convert "$art/${1%.*}@2x.${1##*.}" -filter Triangle \
        -resize "${PICTURE_W}x$(((421 * 2160 + 210) / 420))!" \
        -crop "${PICTURE_W}x${PICTURE_H}+0+0" +repage "$out"
    echo "$out"
}

# The screen shows the program's drawing of the page's screen, and black on
# both sides of it.
screen_shows() {
    grab_root "$x_work/screen.miff"
    is_drawn "$x_work/screen.miff" "$(drawn_screen "$1" "$SCALE")" "$PICTURE_X" 0 || return 1
    local side
    for side in "0" "$((PICTURE_X + PICTURE_W))"; do
        [ "$(convert "$x_work/screen.miff[${PICTURE_X}x${SCREEN_H}+${side}+0]" \
            -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)" = 0 ] || return 1
    done
}

# expect_drawn PICTURE WHAT: within the deadline; says how long it took.
expect_drawn() {
    local start
    start=$(now_ms)
    wait_until "$DRAWN_WITHIN_S" screen_shows "$1" || {
        grab_root "$shots/fullscreen_4k_failed.png"
        fail "$2: the screen does not show $1 drawn at $SCALE on black:" \
            "$(differ_per_million "$x_work/screen.miff" "$(drawn_screen "$1" "$SCALE")" \
                "$PICTURE_X" 0) per million of its pixels differ (screen in fullscreen_4k_failed.png)"
    }
    ok "$2 (seen $(($(now_ms) - start)) ms after it was asked for)"
}

x_start
ok "X server $DISPLAY ${SCREEN_W}x${SCREEN_H} with openbox"
# The drawings are made before the program runs, out of the time its screens
# are given.
for picture in character_2.jpg character_3.jpg; do
    drawn_screen "$picture" "$SCALE" >/dev/null
done
[ "$(identify -format '%wx%h' "$(drawn_screen character_2.jpg "$SCALE")")" = \
    "${PICTURE_W}x${PICTURE_H}" ] || fail "the drawing of a page is not ${PICTURE_W} × ${PICTURE_H}"
comparison_tells_apart "$(drawn_screen character_2.jpg "$SCALE")" \
    "$(scaled_artwork character_2.jpg)"
launch "$program"

splash=$(first_window "no window appeared")
wait_until 5 has_focus "$splash" || fail "the splash does not have the keyboard"
type_key Return
menu=$(next_window "$splash")
wait_until 5 has_focus "$menu" || fail "the menu does not have the keyboard"
type_key 1
viewer=$(next_window "$menu" "key 1 on the menu opened nothing")
wait_until 5 has_focus "$viewer" || fail "the section does not have the keyboard"
type_key Right
wait_until 10 shows "$viewer" "$art/character_2.jpg" "$PAGE_ABOVE_BAR" ||
    fail "Right did not turn to page 2"
ok "the section on page 2, windowed"

type_key F11
wait_until 10 covers_screen "$viewer" || fail "F11: the page covers $(client_geometry "$viewer")"
expect_drawn character_2.jpg "F11 on page 2: the page drawn at the screen's size"
grab_root "$shots/fullscreen_4k_page_2.png"

type_key Right
expect_drawn character_3.jpg "Right turns to page 3, drawn at the screen's size"
grab_root "$shots/fullscreen_4k_page_3.png"

type_key Escape
wait_until 10 client_size_is "$viewer" 600 420 ||
    fail "Escape did not bring the page back to 600 × 420: $(client_geometry "$viewer")"
ok "Escape leaves full screen"
type_key Escape
menu=$(next_window "$viewer" "Escape on the page did not go to the menu")
wait_until 5 has_focus "$menu" || fail "the menu does not have the keyboard"
type_key Escape
answer_question "$pid" yes "$shots/fullscreen_4k_question.png" "$menu"
expect_exit_zero "$pid"
echo "full screen at 3840 × 2160 passed"
