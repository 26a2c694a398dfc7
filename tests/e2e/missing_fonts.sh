#!/usr/bin/env bash
# The program where the artwork's Japanese fonts are missing, on a private
# 1920 × 1080 X server with openbox: fontconfig sees DejaVu alone. Where
# pictures would be drawn at the screen's size, the drawing fails; the program
# says so on stderr in one line, once, naming the missing font family, and
# shows the 2x pictures scaled for the whole run: at 150 % (Xft.dpi 144) and
# in full screen, through a tour of the menu, a section and its pages. はい
# ends it with status 0. A second run at 100 % meets the missing font first in
# full screen. A third, at 150 % in Japanese, says the same line in Japanese. The window titles and the question show in whatever font there
# is; only their places and words as properties are looked at.
# Usage: missing_fonts.sh PROGRAM ARTWORK_DIR SHOTS_DIR DRAW_TOOL
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export X_SCREEN_W=1920 X_SCREEN_H=1080
source "$here/xsession.sh"

program="$1" art="$2" shots="$3" DRAW_TOOL="$4"
mkdir -p "$shots"
readonly FONT_DIR=/usr/share/fonts/truetype/dejavu
for tool in xrdb fc-list; do
    command -v "$tool" >/dev/null || { echo "skip: $tool is not installed"; exit 77; }
done
[ -d "$FONT_DIR" ] || { echo "skip: $FONT_DIR is missing (fonts-dejavu-core)"; exit 77; }

readonly MISSING_FAMILY='Noto Sans CJK JP'
readonly SCALED_LINE_START="quilox: pictures are shown scaled, not drawn at the screen's size: "
readonly SCALED_LINE_START_JA="quilox: 絵を画面の大きさに描かず、拡大縮小して表示します: "
# The scaled pictures against the 2x artwork scaled by ImageMagick, above the
# button bar, as e2e_fullscreen compared them before pictures were drawn:
# ImageMagick's and Qt's smooth scaling round differently.
readonly FUZZ=8% MAX_DIFF_PERMILLE=40
readonly ROWS_ABOVE_BUTTONS=380
# The full-screen picture at 1080 / 420 device pixels per layout pixel, and
# the artwork's 421 rows at that scale.
readonly FULL_W=$(((600 * 1080 + 210) / 420)) FULL_ARTWORK_H=$(((421 * 1080 + 210) / 420))
readonly FULL_X=$(((SCREEN_W - FULL_W) / 2))
# The first drawing fails within a second (several in the sanitizer build);
# from then on the program draws nothing, so a screen that shows scaled once
# the line is out stays so.
readonly TOLD_WITHIN_S=30


# scaled_reference PICTURE W H: the 2x artwork scaled to W × H device pixels
# with a smooth filter; made once.
scaled_reference() {
    local out="$x_work/scaled_${1%.*}_$2.png"
    [ -e "$out" ] || convert "$art/${1%.*}@2x.${1##*.}" -filter Triangle -resize "${2}x${3}!" "$out"
    echo "$out"
}

# shows_scaled SHOT X Y PICTURE W H SCALE: SHOT shows at X Y the 2x artwork
# scaled to W × H (the picture's rows above the buttons), and not the drawing
# library's picture at SCALE.
shows_scaled() {
    local shot="$1" x="$2" y="$3" w="$5" rows ae
    rows=$(((ROWS_ABOVE_BUTTONS * $6 + 210) / 421))
    ae=$(compare -metric AE -fuzz "$FUZZ" "${shot}[${w}x${rows}+${x}+${y}]" \
        "$(scaled_reference "$4" "$w" "$6")[${w}x${rows}+0+0]" null: 2>&1 || true)
    [ "$(awk -v ae="$ae" -v n=$((w * rows)) 'BEGIN { printf "%d", ae * 1000 / n }')" \
        -le "$MAX_DIFF_PERMILLE" ] || return 1
    ! is_drawn "$shot" "$(drawn_screen "$4" "$7")" "$x" "$y"
}

# window_scaled WINDOW PICTURE: the window at 150 %, its client area the picture.
window_scaled() {
    grab_client "$1" "$x_work/window.png"
    shows_scaled "$x_work/window.png" 0 0 "$2" 900 632 3/2
}
# Full screen: the picture centred on black (WINDOW PICTURE, as above).
screen_scaled() {
    grab_root "$x_work/screen.png"
    shows_scaled "$x_work/screen.png" "$FULL_X" 0 "$2" "$FULL_W" "$FULL_ARTWORK_H" 1080/420 ||
        return 1
    [ "$(convert "$x_work/screen.png" -crop "${FULL_X}x${SCREEN_H}+0+0" +repage \
        -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)" = 0 ]
}

# expect_scaled HOW WINDOW PICTURE WHAT: the picture shows scaled (HOW is
# window_scaled or screen_scaled), once a page turn is over.
expect_scaled() {
    local how="$1" shot="$x_work/window.png"
    [ "$how" = window_scaled ] || shot="$x_work/screen.png"
    wait_until 10 "$how" "$2" "$3" || {
        cp "$shot" "$shots/missing_fonts_failed.png"
        fail "$4: $3 does not show scaled (screen in missing_fonts_failed.png)"
    }
    ok "$4: $3 scaled"
}

told() { grep -qF "${1:-$SCALED_LINE_START}" "$x_work/program.log"; }
# The program has said that it shows the pictures scaled: it draws no more.
expect_told() {
    wait_until "$TOLD_WITHIN_S" told || fail "$1: the program did not say that pictures are scaled"
}

# The program wrote exactly one line, saying that pictures are scaled for want
# of the font family (in English, or in the words that start it, $2, and
# that name the family, $3).
expect_one_line() {
    local lines start="${2:-$SCALED_LINE_START}" family="${3:-font family \"$MISSING_FAMILY\"}"
    lines=$(wc -l <"$x_work/program.log")
    [ "$lines" -eq 1 ] || fail "$1: the program wrote $lines lines, not one"
    local line
    line=$(cat "$x_work/program.log")
    [[ "$line" == "$start"*"$family"* ]] ||
        fail "$1: the program wrote '$line'"
    ok "$1: one line on stderr: $line"
}

# Escape on the menu, Tab to はい (いいえ is preselected) and Return: the
# buttons' places depend on the font the question has.
quit_from_menu() {
    type_key Escape
    wait_until 5 the_question "$pid" || fail "Escape on the menu asked nothing"
    local question
    question=$(the_question "$pid")
    [ "$(window_title "$question")" = "$CAPTION" ] ||
        fail "the question's title is '$(window_title "$question")'"
    question_belongs_to "$question" "$1"
    wait_until 5 has_focus "$question" || fail "the question does not have the keyboard"
    grab_frame "$question" "$shots/missing_fonts_question_$2.png"
    type_key Tab
    type_key Return
    expect_exit_zero "$pid"
}

x_start
ok "X server $DISPLAY ${SCREEN_W}x${SCREEN_H} with openbox"

# The fonts the program sees: DejaVu and nothing else, in a cache of the
# test's own. The drawing library's pictures, made with the fonts there are,
# are what the screen must not show.
export XDG_RUNTIME_DIR="$x_work" XDG_CACHE_HOME="$x_work/cache"
cat >"$x_work/fonts.conf" <<XML
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$FONT_DIR</dir>
  <cachedir>$x_work/fontconfig</cachedir>
</fontconfig>
XML
without_cjk() { FONTCONFIG_FILE="$x_work/fonts.conf" "$@"; }
[ -n "$(without_cjk fc-list)" ] || fail "fontconfig finds no font in $FONT_DIR"
[ -z "$(without_cjk fc-list :lang=ja)" ] ||
    fail "fontconfig finds Japanese fonts without CJK: $(without_cjk fc-list :lang=ja)"
[ -n "$(fc-list ":family=$MISSING_FAMILY")" ] || fail "$MISSING_FAMILY is not installed here"
ok "fontconfig sees $(without_cjk fc-list | wc -l) DejaVu fonts and no Japanese one"
for picture in menu.jpg character_1.jpg character_2.jpg character_3.jpg; do
    drawn_screen "$picture" 3/2 >/dev/null
    drawn_screen "$picture" 1080/420 >/dev/null
done

# --- At 150 %, then full screen. ---
echo "Xft.dpi: 144" | xrdb -nocpp -merge
launch env FONTCONFIG_FILE="$x_work/fonts.conf" "$program"
splash=$(first_window "no window appeared at 150 %")
client_size_is "$splash" 900 630 || fail "the splash is $(client_geometry "$splash"), not 900 × 630"
wait_until 5 has_focus "$splash" || fail "the splash does not have the keyboard"
type_key Return
menu=$(next_window "$splash")
expect_told "at 150 %"
expect_scaled window_scaled "$menu" menu.jpg "the menu at 150 %"
wait_until 5 has_focus "$menu" || fail "the menu does not have the keyboard"
type_key 1
viewer=$(next_window "$menu" "key 1 on the menu opened nothing")
expect_scaled window_scaled "$viewer" character_1.jpg "the section at 150 %"
wait_until 5 has_focus "$viewer" || fail "the section does not have the keyboard"
type_key Right
expect_scaled window_scaled "$viewer" character_2.jpg "Right at 150 %"
type_key Right
expect_scaled window_scaled "$viewer" character_3.jpg "Right again at 150 %"
type_key Left
expect_scaled window_scaled "$viewer" character_2.jpg "Left at 150 %"
type_key Escape
menu=$(next_window "$viewer" "Escape on the page did not go to the menu")
expect_scaled window_scaled "$menu" menu.jpg "Escape on the page: the menu at 150 %"
grab_client "$menu" "$shots/missing_fonts_menu_150.png"

wait_until 5 has_focus "$menu" || fail "the menu does not have the keyboard"
type_key F11
wait_until 5 covers_screen "$menu" || fail "F11: the menu covers $(client_geometry "$menu")"
expect_scaled screen_scaled "$menu" menu.jpg "F11 on the menu at 150 %"
grab_root "$shots/missing_fonts_fullscreen.png"
type_key 1
viewer=$(next_window "$menu" "key 1 on the full-screen menu opened nothing")
wait_until 5 covers_screen "$viewer" || fail "the section opened at $(client_geometry "$viewer")"
expect_scaled screen_scaled "$viewer" character_1.jpg "the section in full screen"
wait_until 5 has_focus "$viewer" || fail "the section does not have the keyboard"
type_key Right
expect_scaled screen_scaled "$viewer" character_2.jpg "Right in full screen"
type_key Escape
wait_until 5 client_size_is "$viewer" 900 630 || fail "Escape did not leave full screen"
type_key Escape
menu=$(next_window "$viewer" "Escape on the page did not go to the menu")
wait_until 5 has_focus "$menu" || fail "the menu does not have the keyboard"
quit_from_menu "$menu" 150
expect_one_line "at 150 % and in full screen"

# --- At 100 %, where nothing is drawn until full screen. ---
echo "Xft.dpi: 96" | xrdb -nocpp -merge
launch env FONTCONFIG_FILE="$x_work/fonts.conf" "$program"
splash=$(first_window "no window appeared at 100 %")
wait_until 5 has_focus "$splash" || fail "the splash does not have the keyboard"
type_key Return
menu=$(next_window "$splash")
client_size_is "$menu" 600 420 || fail "the menu is $(client_geometry "$menu"), not 600 × 420"
wait_until 5 has_focus "$menu" || fail "the menu does not have the keyboard"
[ ! -s "$x_work/program.log" ] || fail "at 100 % the program wrote: $(cat "$x_work/program.log")"
type_key F11
wait_until 5 covers_screen "$menu" || fail "F11: the menu covers $(client_geometry "$menu")"
expect_told "F11 at 100 %"
expect_scaled screen_scaled "$menu" menu.jpg "F11 on the menu at 100 %"
type_key 1
viewer=$(next_window "$menu" "key 1 on the full-screen menu opened nothing")
expect_scaled screen_scaled "$viewer" character_1.jpg "the section in full screen"
wait_until 5 has_focus "$viewer" || fail "the section does not have the keyboard"
type_key Right
expect_scaled screen_scaled "$viewer" character_2.jpg "Right in full screen"
type_key Escape
wait_until 5 client_size_is "$viewer" 600 420 || fail "Escape did not leave full screen"
type_key Escape
menu=$(next_window "$viewer" "Escape on the page did not go to the menu")
wait_until 5 has_focus "$menu" || fail "the menu does not have the keyboard"
quit_from_menu "$menu" 100
expect_one_line "at 100 % and in full screen"

# --- In Japanese at 150 %: the line in the user's language. ---
echo "Xft.dpi: 144" | xrdb -nocpp -merge
launch env FONTCONFIG_FILE="$x_work/fonts.conf" LANGUAGE=ja "$program"
splash=$(first_window "no window appeared in Japanese")
wait_until 5 has_focus "$splash" || fail "the splash does not have the keyboard"
type_key Return
menu=$(next_window "$splash")
wait_until "$TOLD_WITHIN_S" told "$SCALED_LINE_START_JA" ||
    fail "in Japanese: the program did not say that pictures are scaled: $(cat "$x_work/program.log")"
wait_until 5 has_focus "$menu" || fail "the menu does not have the keyboard"
quit_from_menu "$menu" 150
expect_one_line "in Japanese at 150 %" "$SCALED_LINE_START_JA" "フォントファミリー「$MISSING_FAMILY」"
echo "missing fonts passed"
