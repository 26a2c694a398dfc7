#!/usr/bin/env bash
# The program as a person meets it: on a private X server with openbox, driven
# through the X server with xdotool, checked from screenshots and window
# properties.  Usage: e2e.sh PROGRAM ARTWORK_DIR SHOTS_DIR DESKTOP_ENTRY
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/xsession.sh"

program="$1" art="$2" shots="$3" desktop_entry="$4"
mkdir -p "$shots"

readonly CLIENT_W=600 CLIENT_H=420
# ImageMagick and Qt decode the JPEG artwork with slightly different rounding.
readonly FUZZ=6%
readonly MAX_DIFF_PERMILLE=5
readonly SPLASH_MIN_MS=4000 SPLASH_MAX_MS=8000 CLICK_TO_MENU_MAX_MS=1000
readonly SETTLE_S=1
# Rectangles "w h x y" in the client area.
readonly ENTRY_CHARACTER="200 50 343 47" ENTRY_SYSTEM="200 50 343 107" MENU_QUIT="60 20 531 391"
readonly VIEWER_MENU="60 20 11 391" VIEWER_BACK="61 20 236 391" VIEWER_NEXT="60 20 306 391"
readonly VIEWER_QUIT="60 20 531 391"
readonly PAGE_ABOVE_BAR="600 390 0 0" MENU_LEFT_PAGE="330 420 0 0" WHOLE="600 420 0 0"

expect_shows() {
    local what="$1"; shift
    wait_until 5 shows "$@" || {
        grab_root "$shots/failed.png"
        fail "$what: $(diff_permille "$x_work/now.png" "$2" "$3")‰ of the pixels differ from $(basename "$2")"
    }
}

expect_not_shows() {
    local what="$1"; shift
    ! shows "$@" || fail "$what"
}

is_centred() {
    local x y w h
    read -r x y w h < <(frame_geometry "$1")
    local dx=$((2 * x - (SCREEN_W - w))) dy=$((2 * y - (SCREEN_H - h)))
    [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ]
}

# Checks every window of the program must pass: caption, client size, centred
# with its frame.  The program centres again once the frame is known.
expect_window() {
    local w="$1" name="$2" x y cw ch
    wait_until 5 is_centred "$w" || fail "$name is not centred: frame at $(frame_geometry "$w")"
    read -r x y cw ch < <(client_geometry "$w")
    [ "$cw" -eq "$CLIENT_W" ] && [ "$ch" -eq "$CLIENT_H" ] || fail "$name client area is ${cw}x${ch}"
    [ "$(window_title "$w")" = "$CAPTION" ] || fail "$name caption is '$(window_title "$w")'"
    ok "$name: ${cw}x${ch} client, centred with its frame ($(frame_geometry "$w")), caption $CAPTION"
}

press_at_centre() {
    local w h x y
    read -r w h x y <<<"$2"
    pointer_to "$1" $((x + w / 2)) $((y + h / 2))
}

click_rect() {
    press_at_centre "$1" "$2"
    xdotool click 1
}

# The window manager's close box: the right-most button of openbox's title bar.
click_close_box() {
    local x y w h l r t b
    read -r x y w h < <(frame_geometry "$1")
    read -r l r t b < <(frame_extents "$1")
    xdotool mousemove --sync $((x + w - r - t / 2)) $((y + t / 2)) click 1
}

# Openbox draws the caption in its default title font, sans 8 pt bold (the
# Japanese glyphs from Noto Sans CJK), beside the window icon and three
# buttons; each takes about the title bar's height, and one more goes to the
# padding. The whole caption shows only if the frame has room for all of it.
caption_fits() {
    local q="$1" l r t b x y w h need font
    font=$(fc-match -f '%{file}' 'sans:bold:lang=ja')
    need=$(convert -density 96 -font "$font" -pointsize 8 label:"$CAPTION" -format %w info:)
    read -r l r t b < <(frame_extents "$q")
    read -r x y w h < <(frame_geometry "$q")
    [ $((w - 5 * t)) -ge "$need" ] ||
        fail "a ${w} px wide question has no room for its ${need} px caption in the title bar"
}
QUESTION_CHECK=caption_fits

no_question_for() {
    sleep "$SETTLE_S"
    [ -z "$(app_windows "$1" DIALOG)" ] || fail "$2"
}

x_start
ok "X server $DISPLAY with openbox"

# --- First run: the splash left alone, then the menu and a section. ---
launch "$program"
splash=$(first_window "no window appeared")
shown_at=$(now_ms)
# Window managers match the window to its desktop entry by its class. Read
# first: on a loaded machine the looks below can outlast the splash.
wm_class=$(xprop -id "$splash" WM_CLASS | sed -n 's/.*, "\(.*\)"$/\1/p')
expect_window "$splash" splash
expect_shows "splash artwork" "$splash" "$art/splash.jpg" "$WHOLE"
grab_frame "$splash" "$shots/splash.png"
[ "$wm_class" = "$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")" ] ||
    fail "WM_CLASS '$wm_class' does not match the desktop entry"
ok "window class $wm_class matches the desktop entry"

wait_until 15 other_single_window "$pid" "$splash" || fail "the menu did not follow the splash"
menu_at=$(now_ms)
menu=$(other_single_window "$pid" "$splash")
elapsed=$((menu_at - shown_at))
[ "$elapsed" -ge "$SPLASH_MIN_MS" ] && [ "$elapsed" -le "$SPLASH_MAX_MS" ] ||
    fail "the menu followed the splash after $elapsed ms"
ok "the menu followed the splash after $elapsed ms"
expect_window "$menu" menu
expect_shows "menu artwork" "$menu" "$art/menu.jpg" "$MENU_LEFT_PAGE"
expect_shows "raised Character entry" "$menu" "$art/entry_character.bmp" "$ENTRY_CHARACTER"
grab_frame "$menu" "$shots/menu.png"

# Held down, an entry shows the pressed face of the artwork behind it.
press_at_centre "$menu" "$ENTRY_CHARACTER"
xdotool mousedown 1
expect_shows "pressed Character entry" "$menu" "$art/menu.jpg" "$ENTRY_CHARACTER"
expect_not_shows "the held entry still shows its raised face" \
    "$menu" "$art/entry_character.bmp" "$ENTRY_CHARACTER"
grab_frame "$menu" "$shots/menu_pressed.png"
ok "a held entry shows its pressed face"
# Dragged off, it turns raised; released there, nothing happens.
pointer_to "$menu" 100 200
expect_shows "entry raised after dragging off" "$menu" "$art/entry_character.bmp" "$ENTRY_CHARACTER"
xdotool mouseup 1
sleep "$SETTLE_S"
[ "$(single_window "$pid")" = "$menu" ] || fail "a release off the entry left the menu"
expect_shows "entry raised after release off it" "$menu" "$art/entry_character.bmp" "$ENTRY_CHARACTER"
ok "dragged off and released, nothing happens"

# Clicked, the section opens on page 1 with the greyed Back face showing.
click_rect "$menu" "$ENTRY_CHARACTER"
viewer=$(next_window "$menu")
expect_window "$viewer" "character section"
expect_shows "page 1" "$viewer" "$art/character_1.jpg" "$PAGE_ABOVE_BAR"
expect_shows "greyed Back face on page 1" "$viewer" "$art/character_1.jpg" "$VIEWER_BACK"
expect_not_shows "Back shows raised on page 1" "$viewer" "$art/button_back.bmp" "$VIEWER_BACK"
expect_shows "raised Next on page 1" "$viewer" "$art/button_next.bmp" "$VIEWER_NEXT"
grab_frame "$viewer" "$shots/character_1.png"
ok "the section opens on page 1 with the greyed Back face"

for page in 2 3 4; do
    click_rect "$viewer" "$VIEWER_NEXT"
    expect_shows "page $page after Next" "$viewer" "$art/character_$page.jpg" "$PAGE_ABOVE_BAR"
    expect_shows "raised Back on page $page" "$viewer" "$art/button_back.bmp" "$VIEWER_BACK"
    ok "Next turns to page $page"
done
expect_shows "greyed Next face on page 4" "$viewer" "$art/character_4.jpg" "$VIEWER_NEXT"
expect_not_shows "Next shows raised on page 4" "$viewer" "$art/button_next.bmp" "$VIEWER_NEXT"
grab_frame "$viewer" "$shots/character_4.png"
ok "page 4 shows the greyed Next face"
click_rect "$viewer" "$VIEWER_BACK"
expect_shows "page 3 after Back" "$viewer" "$art/character_3.jpg" "$PAGE_ABOVE_BAR"
expect_shows "raised Next on page 3" "$viewer" "$art/button_next.bmp" "$VIEWER_NEXT"
ok "Back turns to page 3"

# Menu returns to the menu; the section opens again on page 1.
click_rect "$viewer" "$VIEWER_MENU"
menu=$(next_window "$viewer")
expect_window "$menu" "menu again"
expect_shows "menu artwork again" "$menu" "$art/menu.jpg" "$MENU_LEFT_PAGE"
click_rect "$menu" "$ENTRY_CHARACTER"
viewer=$(next_window "$menu")
expect_shows "page 1 on re-entry" "$viewer" "$art/character_1.jpg" "$PAGE_ABOVE_BAR"
expect_shows "greyed Back on re-entry" "$viewer" "$art/character_1.jpg" "$VIEWER_BACK"
ok "Menu returns to the menu and the section opens again on page 1"

# A viewer's close box returns to the menu without a question.
click_close_box "$viewer"
menu=$(next_window "$viewer")
no_question_for "$pid" "closing a viewer asked a question"
expect_shows "menu after a viewer's close box" "$menu" "$art/menu.jpg" "$MENU_LEFT_PAGE"
ok "a viewer's close box returns to the menu without a question"

# The menu's close box and Quit ask; No keeps the window; Yes ends with 0.
click_close_box "$menu"
answer_question "$pid" no "$shots/question.png" "$menu"
no_question_for "$pid" "the question stayed after No"
[ "$(single_window "$pid")" = "$menu" ] || fail "No did not keep the menu"
ok "the menu's close box asks; No keeps the menu"
click_rect "$menu" "$MENU_QUIT"
answer_question "$pid" no "$shots/question_quit.png" "$menu"
no_question_for "$pid" "the question stayed after No"
[ "$(single_window "$pid")" = "$menu" ] || fail "No did not keep the menu"
ok "the menu's Quit asks; No keeps the menu"
click_close_box "$menu"
answer_question "$pid" yes "$shots/question_yes.png" "$menu"
expect_exit_zero "$pid"

# --- Second run: a click ends the splash at the next tick; a viewer's Quit. ---
launch "$program"
splash=$(first_window "no window appeared")
expect_window "$splash" splash
pointer_to "$splash" 300 200
clicked_at=$(now_ms)
xdotool click 1
wait_until 5 other_single_window "$pid" "$splash" || fail "the click did not end the splash"
elapsed=$(($(now_ms) - clicked_at))
[ "$elapsed" -le "$CLICK_TO_MENU_MAX_MS" ] || fail "the menu came $elapsed ms after the click"
ok "a click on the splash brought the menu after $elapsed ms"
menu=$(other_single_window "$pid" "$splash")
click_rect "$menu" "$ENTRY_SYSTEM"
viewer=$(next_window "$menu")
expect_window "$viewer" "system section"
expect_shows "system page 1" "$viewer" "$art/system_1.jpg" "$PAGE_ABOVE_BAR"
grab_frame "$viewer" "$shots/system_1.png"
click_rect "$viewer" "$VIEWER_QUIT"
answer_question "$pid" no "$shots/question_viewer.png" "$viewer"
no_question_for "$pid" "the question stayed after No"
[ "$(single_window "$pid")" = "$viewer" ] || fail "No did not keep the viewer"
expect_shows "system page 1 after No" "$viewer" "$art/system_1.jpg" "$PAGE_ABOVE_BAR"
ok "a viewer's Quit asks; No keeps the viewer"
click_rect "$viewer" "$VIEWER_QUIT"
answer_question "$pid" yes "$shots/question_viewer_yes.png" "$viewer"
expect_exit_zero "$pid"

# --- Third run: a press held while the splash goes is no click on the menu. ---
launch "$program"
splash=$(first_window "no window appeared")
pointer_to "$splash" 300 200
xdotool mousedown 1
menu=$(next_window "$splash" "the menu did not follow the splash")
press_at_centre "$menu" "$ENTRY_CHARACTER"
xdotool mouseup 1
sleep "$SETTLE_S"
[ "$(single_window "$pid")" = "$menu" ] || fail "a release without a press opened a section"
expect_shows "entry raised after a stray release" "$menu" "$art/entry_character.bmp" "$ENTRY_CHARACTER"
# No grab is left behind by the splash: the next click works.
click_rect "$menu" "$ENTRY_CHARACTER"
viewer=$(next_window "$menu")
expect_shows "page 1 after the stray release" "$viewer" "$art/character_1.jpg" "$PAGE_ABOVE_BAR"
ok "a press held through the splash clicks nothing; the next click opens the section"
click_rect "$viewer" "$VIEWER_QUIT"
answer_question "$pid" yes "$shots/question_after_stray.png" "$viewer"
expect_exit_zero "$pid"

echo "end-to-end suite passed"
