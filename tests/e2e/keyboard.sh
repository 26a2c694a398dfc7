#!/usr/bin/env bash
# The program worked with the keyboard alone, on a private X server with
# openbox: keys typed through the X server with xdotool, checked from
# screenshots.  Usage: keyboard.sh PROGRAM ARTWORK_DIR SHOTS_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/xsession.sh"

program="$1" art="$2" shots="$3"
mkdir -p "$shots"

# ImageMagick and Qt decode the JPEG artwork with slightly different rounding.
readonly FUZZ=6% MAX_DIFF_PERMILLE=5
readonly PAGE_ABOVE_BAR="600 390 0 0"
# The focus ring: one dark pixel, then one light, outside a button's edge.
readonly ENTRY_CHARACTER_TOP_LEFT="343 47" RING_OUTER="#101010" RING_INNER="#FFD400"
readonly HOLD_S=2 SPLASH_SKIP_LIMIT_MS=3000 SETTLE_S=1

expect_page() {
    wait_until 5 shows "$1" "$art/$2" "$PAGE_ABOVE_BAR" || {
        grab_root "$shots/keyboard_failed.png"
        fail "$3: the window does not show $2"
    }
    ok "$3"
}

pixel() {
    convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6
}

ring_on_character_entry() {
    local x y
    read -r x y <<<"$ENTRY_CHARACTER_TOP_LEFT"
    grab_client "$1" "$x_work/ring.png"
    [ "#$(pixel "$x_work/ring.png" $((x - 3)) $((y - 3)))" = "$RING_OUTER" ] &&
        [ "#$(pixel "$x_work/ring.png" $((x - 2)) $((y - 2)))" = "$RING_INNER" ]
}


# The new window, once it is the program's only one and has the keyboard.
next_focused_window() {
    local w
    w=$(next_window "$1")
    wait_until 5 has_focus "$w" || fail "the new window $w does not have the keyboard"
    echo "$w"
}


x_start
ok "X server $DISPLAY with openbox"
launch "$program"

splash=$(first_window "no window appeared")
wait_until 5 has_focus "$splash" || fail "the splash does not have the keyboard"
started=$(now_ms)
type_key Return
menu=$(next_focused_window "$splash")
# The splash closes by itself after five seconds.
[ $(($(now_ms) - started)) -lt "$SPLASH_SKIP_LIMIT_MS" ] || fail "Return did not skip the splash"
ok "Return skips the splash; the menu has the keyboard"

ring_on_character_entry "$menu" && fail "a ring shows before any key"
type_key Tab
wait_until 5 ring_on_character_entry "$menu" || fail "Tab drew no ring around キャラクター紹介"
grab_client "$menu" "$shots/keyboard_menu_focus.png"
ok "Tab puts the ring on キャラクター紹介"
type_key Return
viewer=$(next_focused_window "$menu")
expect_page "$viewer" character_1.jpg "Return opens the character section on page 1"
type_key Right
expect_page "$viewer" character_2.jpg "Right turns to page 2"
type_key Right
expect_page "$viewer" character_3.jpg "Right turns to page 3"
type_key Left
expect_page "$viewer" character_2.jpg "Left turns back to page 2"
# Held down, the key repeats: page after page, each wipe complete, to the last.
xdotool keydown Right
sleep "$HOLD_S"
xdotool keyup Right
expect_page "$viewer" character_4.jpg "Right held turns to page 4 and stops there"
grab_client "$viewer" "$shots/keyboard_page_4.png"
type_key Home
expect_page "$viewer" character_1.jpg "Home turns to page 1"
type_key End
expect_page "$viewer" character_4.jpg "End turns to page 4"
# Held on a page, Escape goes back to the menu, and its repeats act nowhere
# else: no question opens on the menu.
xdotool keydown Escape
menu=$(next_focused_window "$viewer")
held_until=$(($(now_ms) + HOLD_S * 1000))
while [ "$(now_ms)" -lt "$held_until" ]; do
    ! the_question "$pid" >/dev/null || fail "Escape held on a page went on to ask the menu's question"
    sleep "$POLL_S"
done
xdotool keyup Escape
sleep "$SETTLE_S"
! the_question "$pid" >/dev/null || fail "Escape held on a page asked the question once let go"
[ "$(only_window)" = "$menu" ] || fail "Escape held on a page did not stay on the menu"
ok "Escape held on a page goes back to the menu and no further"
type_key Escape
wait_until 5 the_question "$pid" || fail "Escape on the menu asked nothing"
question=$(the_question "$pid")
wait_until 5 has_focus "$question" || fail "the question does not have the keyboard"
grab_frame "$question" "$shots/keyboard_question.png"
ok "Escape on the menu asks the question"
# いいえ is preselected; Tab goes to はい.
type_key Tab
type_key Return
expect_exit_zero "$pid"
ok "Tab to はい and Return end the program with status 0"
echo "keyboard tour passed"
