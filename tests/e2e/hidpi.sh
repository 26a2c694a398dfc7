#!/usr/bin/env bash
# The program on a screen of scale 2, as a laptop's 200 % display gives it: the
# X resource Xft.dpi 192, which Qt's xcb platform turns into a device pixel
# ratio of 2. Every window is 1200 x 840 device pixels and shows the 2x
# artwork, not the 1x artwork upscaled.  Usage: hidpi.sh PROGRAM ARTWORK_DIR SHOTS_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
X_SCREEN_W=1600 X_SCREEN_H=1200
source "$here/xsession.sh"

program="$1" art="$2" shots="$3"
mkdir -p "$shots"
command -v xrdb >/dev/null || { echo "skip: xrdb is not installed"; exit 77; }

readonly SCALE=2
readonly CLIENT_W=$((600 * SCALE)) CLIENT_H=$((420 * SCALE))
# ImageMagick and Qt decode the JPEG artwork with slightly different rounding.
readonly FUZZ=6%
readonly MAX_DIFF_PERMILLE=5
# Rectangles "w h x y" in logical pixels of the client area.
readonly ENTRY_CHARACTER="200 50 343 47" MENU_LEFT_PAGE="330 420 0 0"
readonly VIEWER_BACK="61 20 236 391" VIEWER_NEXT="60 20 306 391" VIEWER_QUIT="60 20 531 391"
readonly PAGE_ABOVE_BAR="600 390 0 0" WHOLE="600 420 0 0"

expect_shows() {
    local what="$1"; shift
    wait_until 5 shows "$@" || {
        grab_root "$shots/failed_2x.png"
        fail "$what: $(diff_permille "$x_work/now.png" "$2" "$3")‰ of the pixels differ from $(basename "$2")"
    }
    ok "$what shows $(basename "$2")"
}

click_logical() {
    local w h x y
    read -r w h x y <<<"$2"
    click_at "$1" $(((x + w / 2) * SCALE)) $(((y + h / 2) * SCALE))
}


x_start
echo "Xft.dpi: 192" | xrdb -nocpp -merge
ok "X server $DISPLAY (${SCREEN_W}x${SCREEN_H}) with openbox and Xft.dpi 192"

launch "$program"
splash=$(first_window "no window appeared")
read -r _ _ cw ch < <(client_geometry "$splash")
[ "$cw" -eq "$CLIENT_W" ] && [ "$ch" -eq "$CLIENT_H" ] || fail "the splash is ${cw}x${ch} device pixels"
ok "the splash is ${cw}x${ch} device pixels"
expect_shows "splash" "$splash" "$art/splash@2x.jpg" "$WHOLE"
# The splash leaves by itself some 5 s after it opened, which a slow build
# (the sanitizers') can reach while the check above still looks: keep the
# picture just compared, and let the splash go rather than click it.
cp "$x_work/now.png" "$shots/splash_2x.png"
menu=$(next_window "$splash" "no menu after the splash")
expect_shows "menu" "$menu" "$art/menu@2x.jpg" "$MENU_LEFT_PAGE"
expect_shows "raised Character entry" "$menu" "$art/entry_character@2x.bmp" "$ENTRY_CHARACTER"
# The comparison tells the 2x artwork from the 1x artwork upscaled.
convert "$art/menu.jpg" -resize 200% "$x_work/menu_upscaled.png"
! shows "$menu" "$x_work/menu_upscaled.png" "$MENU_LEFT_PAGE" ||
    fail "the menu matches the 1x artwork upscaled as well"
ok "the menu does not match the 1x artwork upscaled"
grab_frame "$menu" "$shots/menu_2x.png"

click_logical "$menu" "$ENTRY_CHARACTER"
viewer=$(next_window "$menu" "the entry did not open the section")
expect_shows "page 1" "$viewer" "$art/character_1@2x.jpg" "$PAGE_ABOVE_BAR"
expect_shows "greyed Back face on page 1" "$viewer" "$art/character_1@2x.jpg" "$VIEWER_BACK"
expect_shows "raised Next on page 1" "$viewer" "$art/button_next@2x.bmp" "$VIEWER_NEXT"
grab_frame "$viewer" "$shots/character_1_2x.png"

click_logical "$viewer" "$VIEWER_NEXT"
expect_shows "page 2 at the end of the wipe" "$viewer" "$art/character_2@2x.jpg" "$PAGE_ABOVE_BAR"
expect_shows "raised Back on page 2" "$viewer" "$art/button_back@2x.bmp" "$VIEWER_BACK"

# Quit, and はい: QMessageBox puts its buttons at the right of its button row,
# はい to the left of いいえ, at twice their distances from the edges at scale 1.
click_logical "$viewer" "$VIEWER_QUIT"
wait_until 5 app_windows "$pid" DIALOG || fail "no question appeared"
question=$(app_windows "$pid" DIALOG)
sleep 0.3
grab_frame "$question" "$shots/question_2x.png"
read -r qx qy qw qh < <(client_geometry "$question")
xdotool mousemove --sync $((qx + qw - 138 * SCALE)) $((qy + qh - 24 * SCALE)) click 1
expect_exit_zero "$pid"
ok "はい ended the program with status 0"
echo "scaled end-to-end run passed"
