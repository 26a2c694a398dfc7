#!/usr/bin/env bash
# The program on weston with the title bar that Qt draws there, driven by real
# pointer input: weston's x11 backend runs inside a private Xvfb, so that
# xdotool moves the pointer and presses keys in weston's window, and the
# screenshots of that window show what weston shows, pointer included.
# A compositor may maximise any window, and the client must take the size it
# is given: the menu is maximised by its title bar's button and by weston's
# own key (Super+Shift+M), restored, double-clicked on its title, minimised
# and brought back (Super+Tab); maximised, it shows its picture centred in the
# window colour and takes the pointer through the picture's place. Then the
# tour: an entry, 次へ, メニュー, 終了, はい, status 0, and not a word on
# stderr.  Usage: wayland_pointer.sh PROGRAM ARTWORK_DIR SHOTS_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# A look at the screen costs a screenshot and a few conversions: fewer looks
# leave the processor to the tests that run beside this one.
X_POLL_S=0.25
source "$here/xsession.sh"

program="$1" art="$2" shots="$3"
mkdir -p "$shots"

# Weston's output fills the private X screen.
readonly OUT_W=1024 OUT_H=768
readonly DESKTOP='#204060' WINDOW_COLOUR='#f0f0f0'
readonly CLIENT_W=600 CLIENT_H=420
# ImageMagick and Qt decode the JPEG artwork with slightly different rounding.
readonly FUZZ=6%
readonly MAX_DIFF_PERMILLE=5
# Parked in the output's bottom-right corner, the pointer is painted out of
# every screenshot that looks for windows.
readonly PARK_X=$((OUT_W - 1)) PARK_Y=$((OUT_H - 1)) PARK_AREA=32
readonly OUTSIDE_PX=64
# Rectangles "w h x y" in the client area.
readonly ENTRY_CHARACTER="200 50 343 47" MENU_QUIT="60 20 531 391"
readonly VIEWER_MENU="60 20 11 391" VIEWER_NEXT="60 20 306 391"
readonly PAGE_ABOVE_BAR="600 390 0 0" MENU_LEFT_PAGE="330 420 0 0" WHOLE="600 420 0 0"
# Qt's title bar: its buttons' centres from the frame's right edge, and the
# height of their row's middle; QMessageBox's はい from its client's
# bottom-right corner.
readonly CLOSE_FROM_RIGHT=17 MAXIMISE_FROM_RIGHT=39 MINIMISE_FROM_RIGHT=62 BUTTONS_Y=15
readonly YES_FROM_RIGHT=138 YES_FROM_BOTTOM=24
readonly STEP_S=15 NOTHING_HAPPENS_S=2

for tool in Xvfb weston xdotool import convert compare identify; do
    command -v "$tool" >/dev/null || { echo "skip: $tool is not installed"; exit 77; }
done
compgen -G "/usr/lib/*/libweston-*/x11-backend.so" >/dev/null ||
    { echo "skip: weston's x11 backend is not installed"; exit 77; }
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
    { echo "skip: Qt's Wayland plugin (qt6-wayland) is not installed"; exit 77; }

# A failure says what the program wrote, and leaves the screen behind.
fail() {
    echo "FAIL: $*" >&2
    local status=0
    if [ -n "${pid:-}" ] && ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid" || status=$?
        echo "The program has ended, with status $status." >&2
    fi
    [ -f "$x_work/screen.png" ] && cp "$x_work/screen.png" "$shots/wayland_failed.png"
    [ -f "$x_work/client.png" ] && cp "$x_work/client.png" "$shots/wayland_failed_client.png"
    if [ -s "$x_work/program.err" ]; then
        echo "--- the program's stderr:" >&2
        cat "$x_work/program.err" >&2
    fi
    if [ -s "$x_work/weston.log" ]; then
        echo "--- weston's log (last lines):" >&2
        tail -n 20 "$x_work/weston.log" >&2
    fi
    exit 1
}

# wait_until SECONDS COMMAND...: true once COMMAND succeeds, false on timeout.
x_work="$(mktemp -d)"
trap x_cleanup EXIT
trap 'exit 130' INT TERM

fifo="$x_work/displayfd"
mkfifo "$fifo"
# The X screen is larger than weston's output, which lies at its top left:
# the pointer can leave weston's window and come back (see weston_ready).
Xvfb -displayfd 3 -screen 0 "$((OUT_W + OUTSIDE_PX))x$((OUT_H + OUTSIDE_PX))x24" -nolisten tcp 3>"$fifo" \
    >"$x_work/xvfb.log" 2>&1 &
x_pids+=($!)
read -r -t 20 display <"$fifo" || fail "Xvfb did not start: $(cat "$x_work/xvfb.log")"
export DISPLAY=":$display"

# A plain desktop without panel or animations, so that the windows stand out
# of it as they are.
cat >"$x_work/weston.ini" <<INI
[core]
idle-time=0
[shell]
background-image=
background-color=0xff${DESKTOP#\#}
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
[input-method]
path=
INI
export XDG_RUNTIME_DIR="$x_work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket="wayland-quilox-$$"
x_answers() { xdpyinfo >/dev/null 2>&1; }
wait_until 20 x_answers || fail "X display $DISPLAY does not answer: $(cat "$x_work/xvfb.log")"
weston_up() { [ -S "$XDG_RUNTIME_DIR/$socket" ]; }
weston_ended() { ! kill -0 "${x_pids[-1]}" 2>/dev/null; }
weston_up_or_ended() { weston_up || weston_ended; }
# In about one run in ten on a loaded machine, weston's x11 backend ended at
# once with "failed to create compositor backend" though the X display had
# just answered: it gets a second start, and what it wrote is shown.
for attempt in 1 2; do
    # One thread for Mesa's software renderer: the tests beside this one need the rest.
    LP_NUM_THREADS=1 weston --backend=x11-backend.so --socket="$socket" --config="$x_work/weston.ini" \
        --width="$OUT_W" --height="$OUT_H" >"$x_work/weston.log" 2>&1 &
    x_pids+=($!)
    wait_until 30 weston_up_or_ended
    weston_up && break
    echo "weston did not start (attempt $attempt); X display $DISPLAY answers:" \
        "$(x_answers && echo yes || echo no); it wrote:" >&2
    cat "$x_work/weston.log" >&2
    unset 'x_pids[-1]'
done
weston_up || fail "weston did not start on X display $DISPLAY"

screen() {
    import -window root -crop "${OUT_W}x${OUT_H}+0+0" +repage "$x_work/screen.png"
}

# pointer_to X Y: xdotool's --sync would wait forever for a move to where the
# pointer already is.
pointer_to() {
    local X Y SCREEN WINDOW
    eval "$(xdotool getmouselocation --shell)"
    [ "$X" -eq "$1" ] && [ "$Y" -eq "$2" ] || xdotool mousemove --sync "$1" "$2"
}
park() {
    pointer_to "$PARK_X" "$PARK_Y"
}

# colour IMAGE X Y, colour_of NAME: "r g b" from 0 to 255.
colour() {
    local c
    for c in r g b; do
        convert "$1" -format "%[fx:int(255 * p{$2,$3}.$c + 0.5)] " info:
    done
}
colour_of() {
    colour xc:"$1" 0 0
}

# "w h x y" of what stands out of the desktop, the parked pointer painted out;
# "0 0 0 0" when nothing does.
window_box() {
    park
    screen
    local box
    box=$(convert "$x_work/screen.png" -fill "$DESKTOP" \
        -draw "rectangle $((OUT_W - PARK_AREA)),$((OUT_H - PARK_AREA)) $OUT_W,$OUT_H" \
        -bordercolor "$DESKTOP" -border 1 -fuzz 2% -format '%@' info:)
    local w h x y
    IFS='x+' read -r w h x y <<<"$box"
    if [ "$w" -le 1 ] || [ "$h" -le 1 ]; then echo 0 0 0 0; else echo "$w" "$h" $((x - 1)) $((y - 1)); fi
}

# Qt's title bar and borders around the client area, from the first window.
side=0 top=0
box_w=0 box_h=0 box_x=0 box_y=0
read_box() { read -r box_w box_h box_x box_y < <(window_box); }

# weston is ready when its desktop shows whole and its pointer follows the X
# pointer: parked, it is painted out, and nothing stands out of the desktop's
# colour. weston 10's x11 backend takes the pointer's moves only after it has
# seen the pointer enter its window, which it can miss while it starts (it
# then keeps its pointer at the top left for good): at each look the pointer
# leaves the window and enters it again.
weston_ready() {
    xdotool mousemove --sync $((OUT_W + OUTSIDE_PX / 2)) $((OUT_H + OUTSIDE_PX / 2))
    xdotool mousemove --sync $((PARK_X - 1)) $((PARK_Y - 1))
    [ "$(window_box)" = "0 0 0 0" ]
}
wait_until 30 weston_ready ||
    fail "weston showed no desktop with a pointer that follows: $(cat "$x_work/weston.log")"
ok "weston (x11 backend) on X display $DISPLAY, Wayland socket $socket"

is_normal() {
    read_box
    [ "$box_w" -eq $((CLIENT_W + 2 * side)) ] && [ "$box_h" -eq $((CLIENT_H + top + side)) ]
}
is_maximised() {
    read_box
    [ "$box_w" -eq "$OUT_W" ] && [ "$box_h" -eq "$OUT_H" ]
}
is_gone() {
    read_box
    [ "$box_w" -eq 0 ]
}

# The client area of the one window on the desktop, as client.png.
grab_client() {
    convert "$x_work/screen.png" -crop "$((box_w - 2 * side))x$((box_h - top - side))+$((box_x + side))+$((box_y + top))" \
        +repage "$x_work/client.png"
}

# shows REF RECT: a normal window shows REF in RECT of its client area.
shows() {
    is_normal || return 1
    grab_client
    [ "$(diff_permille "$x_work/client.png" "$1" "$2")" -le "$MAX_DIFF_PERMILLE" ]
}
expect_shows() {
    local what="$1"; shift
    wait_until "$STEP_S" shows "$@" || {
        local differ=""
        is_normal && grab_client && differ=": $(diff_permille "$x_work/client.png" "$1" "$2")‰ of its pixels differ"
        fail "$what: the window ($box_w x $box_h at $box_x,$box_y) does not show $(basename "$1")$differ"
    }
}

alive() {
    kill -0 "$pid" 2>/dev/null || fail "the program ended: status $(wait "$pid"; echo $?)"
    [ ! -s "$x_work/program.err" ] || fail "the program wrote to stderr"
}

click_screen() {
    pointer_to "$1" "$2"
    xdotool click 1
}
# click_client RECT: the middle of a rectangle of the normal window's client area.
click_client() {
    local w h x y
    read -r w h x y <<<"$1"
    read_box
    click_screen $((box_x + side + x + w / 2)) $((box_y + top + y + h / 2))
}
title_button() {
    click_screen $((box_x + box_w - $1)) $((box_y + BUTTONS_Y))
}

# The hand pointer as weston draws it: the embedded picture under its mask,
# its hotspot on the pointer.
hot_x=$(sed -n 's/.*_x_hot \([0-9]*\).*/\1/p' "$art/hand.xbm")
hot_y=$(sed -n 's/.*_y_hot \([0-9]*\).*/\1/p' "$art/hand.xbm")
convert "$art/hand.xbm" \( "$art/hand_mask.xbm" -negate \) -alpha off -compose CopyOpacity \
    -composite "$x_work/hand.png"
# hand_at X Y: the pointer at X,Y of the screen is the hand, drawn over what
# the window showed there with the pointer parked (calm.png).
hand_at() {
    local x=$(($1 - hot_x)) y=$(($2 - hot_y)) size
    size=$(identify -format '%wx%h' "$x_work/hand.png")
    screen
    convert "$x_work/calm.png" "$x_work/hand.png" -geometry "+$x+$y" -compose over -composite \
        -crop "$size+$x+$y" +repage "$x_work/want.png"
    convert "$x_work/screen.png" -crop "$size+$x+$y" +repage "$x_work/got.png"
    [ "$(compare -metric AE "$x_work/got.png" "$x_work/want.png" null: 2>&1 || true)" = 0 ]
}

no_hand_at() {
    ! hand_at "$@"
}

# The menu maximised: its picture centred in the client area, the rest in the
# window colour, the menu's own pixels; the hand over the entry where the
# picture put it, not where it lies in a window of the picture's size.
expect_maximised_menu() {
    local how="$1"
    wait_until "$STEP_S" is_maximised || fail "$how: the menu is $box_w x $box_h, not maximised"
    alive
    local cw=$((OUT_W - 2 * side)) ch=$((OUT_H - top - side)) w h x y
    local px=$(((cw - CLIENT_W) / 2)) py=$(((ch - CLIENT_H) / 2))
    picture_in_place() {
        is_maximised || return 1
        grab_client
        convert "$x_work/client.png" -fill "$WINDOW_COLOUR" \
            -draw "rectangle $((cw - PARK_AREA)),$((ch - PARK_AREA)) $cw,$ch" "$x_work/client.png"
        IFS='x+' read -r w h x y < <(convert "$x_work/client.png" -bordercolor "$WINDOW_COLOUR" \
            -border 1 -fuzz 1% -format '%@' info:)
        [ "$w" -eq "$CLIENT_W" ] && [ "$h" -eq "$CLIENT_H" ] && [ $((x - 1)) -eq "$px" ] &&
            [ $((y - 1)) -eq "$py" ]
    }
    wait_until "$STEP_S" picture_in_place ||
        fail "$how: the picture is $w x $h at $((x - 1)),$((y - 1)) of a ${cw}x${ch} client area, not 600x420 at $px,$py"
    convert "$x_work/client.png" -fill "$WINDOW_COLOUR" \
        -draw "rectangle $px,$py $((px + CLIENT_W - 1)),$((py + CLIENT_H - 1))" \
        -unique-colors "$x_work/around.png"
    [ "$(identify -format '%w' "$x_work/around.png")" -eq 1 ] &&
        [ "$(colour "$x_work/around.png" 0 0)" = "$(colour_of "$WINDOW_COLOUR")" ] ||
        fail "$how: around the picture is not all in the window colour"
    convert "$x_work/client.png" -crop "${CLIENT_W}x${CLIENT_H}+$px+$py" +repage "$x_work/picture.png"
    [ "$(diff_permille "$x_work/picture.png" "$art/menu.jpg" "$MENU_LEFT_PAGE")" -le "$MAX_DIFF_PERMILLE" ] ||
        fail "$how: the centred picture is not the menu"
    cp "$x_work/screen.png" "$x_work/calm.png"
    cp "$x_work/screen.png" "$shots/wayland_maximised.png"
    ok "$how: the menu takes the whole output, its picture centred at $px,$py of its ${cw}x${ch} client area in the window colour"
    picture_x=$((side + px)) picture_y=$((top + py))
    read -r w h x y <<<"$ENTRY_CHARACTER"
    pointer_to $((picture_x + x + w / 2)) $((picture_y + y + h / 2))
    wait_until "$STEP_S" hand_at $((picture_x + x + w / 2)) $((picture_y + y + h / 2)) ||
        fail "$how: no hand over the entry where the picture shows it"
    # Weston moves the hand along with the pointer until the program sets
    # the arrow for the new place.
    pointer_to $((side + x + w / 2)) $((top + y + h / 2))
    wait_until "$STEP_S" no_hand_at $((side + x + w / 2)) $((top + y + h / 2)) ||
        fail "$how: the hand shows where the entry would lie in a window of the picture's size"
    ok "$how: the hand over the entry where the picture shows it, the arrow where it is not"
}

# In a sanitizer build the leak checker's count of suppressed leaks would
# land on stderr too.
env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland QT_WAYLAND_DECORATION=bradient \
    LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0" \
    "$program" >"$x_work/program.out" 2>"$x_work/program.err" &
pid=$!
x_pids+=("$pid")

# The first window, framed by Qt: its frame gives the title bar and borders.
# The splash then leaves by itself; a click to skip it could come as it goes
# and land on the menu.
first_box() {
    read_box
    [ "$box_w" -gt "$CLIENT_W" ] && [ "$box_h" -gt "$CLIENT_H" ]
}
wait_until 30 first_box || fail "no window appeared"
side=$(((box_w - CLIENT_W) / 2))
top=$((box_h - CLIENT_H - side))
[ "$side" -ge 0 ] && [ "$top" -gt "$side" ] || fail "the first window is $box_w x $box_h"
ok "the first window shows in a $box_w x $box_h frame drawn by Qt (title bar $top px, borders $side px)"
expect_shows "menu after the splash" "$art/menu.jpg" "$MENU_LEFT_PAGE"
alive
ok "the menu follows the splash"

# Maximised by the title bar's button, restored by it.
title_button "$MAXIMISE_FROM_RIGHT"
expect_maximised_menu "maximised by the title bar's button"
park
title_button "$MAXIMISE_FROM_RIGHT"
expect_shows "the menu restored by the title bar's button" "$art/menu.jpg" "$MENU_LEFT_PAGE"
alive
ok "restored by the title bar's button: $box_w x $box_h, the menu as before"

# A double click on the title. Qt 6.4's title bar starts a move on each
# press; a later one may maximise, which must be as harmless.
read_box
pointer_to $((box_x + box_w / 2)) $((box_y + BUTTONS_Y))
xdotool click --repeat 2 --delay 80 1
if wait_until "$NOTHING_HAPPENS_S" is_maximised; then
    expect_maximised_menu "maximised by a double click on the title"
    pointer_to $((OUT_W / 2)) "$BUTTONS_Y"
    xdotool click --repeat 2 --delay 80 1
fi
expect_shows "the menu after a double click on its title" "$art/menu.jpg" "$MENU_LEFT_PAGE"
alive
ok "a double click on the title leaves the menu as it was, $box_w x $box_h"

# Weston's own key maximises whatever window has the keyboard.
xdotool key super+shift+m
expect_maximised_menu "maximised by weston's Super+Shift+M"
park
xdotool key super+shift+m
expect_shows "the menu restored by Super+Shift+M" "$art/menu.jpg" "$MENU_LEFT_PAGE"
alive
ok "restored by Super+Shift+M"

# Minimised by the title bar's button; weston's window switcher brings it back.
title_button "$MINIMISE_FROM_RIGHT"
wait_until "$STEP_S" is_gone || fail "the minimised menu still shows ($box_w x $box_h)"
alive
ok "minimised: nothing on the desktop, the program runs on"
park
xdotool keydown super key Tab keyup super
expect_shows "the menu brought back by Super+Tab" "$art/menu.jpg" "$MENU_LEFT_PAGE"
alive
ok "brought back by Super+Tab, as it was"

# The tour, from a maximised menu: the entry clicked where the picture shows
# it opens the section at 600 x 420.
title_button "$MAXIMISE_FROM_RIGHT"
wait_until "$STEP_S" is_maximised || fail "the menu did not maximise again"
read -r w h x y <<<"$ENTRY_CHARACTER"
click_screen $((picture_x + x + w / 2)) $((picture_y + y + h / 2))
expect_shows "page 1 after a click on the maximised menu's entry" "$art/character_1.jpg" "$PAGE_ABOVE_BAR"
ok "the entry clicked on the maximised menu opens the section, $box_w x $box_h"
click_client "$VIEWER_NEXT"
expect_shows "page 2 after Next" "$art/character_2.jpg" "$PAGE_ABOVE_BAR"
ok "Next turns to page 2"
click_client "$VIEWER_MENU"
expect_shows "the menu, opened normal after it was left maximised" "$art/menu.jpg" "$MENU_LEFT_PAGE"
alive
ok "Menu: the menu opens at $box_w x $box_h although it was left maximised"

# 終了: the question opens as a window of its own, wherever weston puts it;
# it is what changed on the screen.
cp "$x_work/screen.png" "$x_work/before.png"
click_client "$MENU_QUIT"
question_box() {
    park
    screen
    compare -fuzz 0 "$x_work/before.png" "$x_work/screen.png" -compose src \
        -highlight-color white -lowlight-color black "$x_work/changed.png" 2>/dev/null || true
    # The largest area that changed: the question, not the menu's caption
    # turning grey.
    convert "$x_work/changed.png" -morphology Open Square:2 \
        -define connected-components:verbose=true -connected-components 8 null: |
        awk '$NF == "gray(255)" && $4 + 0 > area { area = $4 + 0; box = $2 } END { if (area > 10000) print box }'
}
wait_until "$STEP_S" question_box || fail "no question appeared"
IFS='x+' read -r qw qh qx qy < <(question_box)
alive
cp "$x_work/screen.png" "$shots/wayland_question.png"
ok "the question opened, ${qw}x${qh} at $qx,$qy"
click_screen $((qx + qw - side - YES_FROM_RIGHT)) $((qy + qh - side - YES_FROM_BOTTOM))
wait_until 10 process_gone "$pid" || fail "the program did not end after はい"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
[ ! -s "$x_work/program.err" ] || fail "the program wrote to stderr"
ok "はい ends the program with status 0, and nothing was written to stderr"
