#!/usr/bin/env bash
# Every window of one scale at the same place: on an X display with openbox at
# 100 %, 150 % and 200 % (Xft.dpi 96, 144 and 192), the splash, the menu, a
# section and the menu again, each a window of its own, land on the same
# device pixel, centred with their frame. At each scale the hand pointer is
# then checked as Qt's xcb plugin hands it to the X server, in device pixels:
# its size, its hotspot and its pixels (test_layer's pointer tests on X).
# Usage: scaled_places.sh PROGRAM TEST_LAYER
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
X_SCREEN_W=1600 X_SCREEN_H=1200
source "$here/xsession.sh"

program="$1" test_layer="$2"
command -v xrdb >/dev/null || { echo "skip: xrdb is not installed"; exit 77; }

# Logical rectangles "w h x y" of the client area.
readonly ENTRY_CHARACTER="200 50 343 47" VIEWER_MENU="60 20 11 391"

# The program's stderr, printed when a check fails.
fail() {
    echo "FAIL: $*" >&2
    if [ -s "$x_work/program.log" ]; then
        echo "--- the program's output:" >&2
        cat "$x_work/program.log" >&2
    fi
    exit 1
}

# click_logical WINDOW SCALE_PERCENT RECT: the middle of a logical rectangle.
click_logical() {
    local w h x y
    read -r w h x y <<<"$3"
    click_at "$1" $(((x + w / 2) * $2 / 100)) $(((y + h / 2) * $2 / 100))
}

# The frame centred on the screen within a device pixel or two of rounding.
centred() {
    local x y w h
    read -r x y w h < <(frame_geometry "$1")
    local dx=$((2 * x - (SCREEN_W - w))) dy=$((2 * y - (SCREEN_H - h)))
    [ "${dx#-}" -le 4 ] && [ "${dy#-}" -le 4 ]
}

x_start
ok "X server $DISPLAY (${SCREEN_W}x${SCREEN_H}) with openbox"

for scale in 100 150 200; do
    echo "Xft.dpi: $((96 * scale / 100))" | xrdb -nocpp -merge
    launch "$program"
    places=()
    splash=$(first_window "no window appeared at $scale %")
    places+=("$(client_geometry "$splash")")
    click_at "$splash" $((300 * scale / 100)) $((210 * scale / 100))
    menu=$(next_window "$splash" "no menu after the splash at $scale %")
    places+=("$(client_geometry "$menu")")
    click_logical "$menu" "$scale" "$ENTRY_CHARACTER"
    viewer=$(next_window "$menu" "no section after the entry at $scale %")
    places+=("$(client_geometry "$viewer")")
    click_logical "$viewer" "$scale" "$VIEWER_MENU"
    menu=$(next_window "$viewer" "no menu after メニュー at $scale %")
    places+=("$(client_geometry "$menu")")
    for place in "${places[@]}"; do
        [ "$place" = "${places[0]}" ] ||
            fail "at $scale % the windows land at $(printf '(%s) ' "${places[@]}")"
    done
    read -r _ _ w h <<<"${places[0]}"
    [ "$w" -eq $((600 * scale / 100)) ] && [ "$h" -eq $((420 * scale / 100)) ] ||
        fail "at $scale % the client area is ${w}x${h}"
    centred "$menu" || fail "at $scale % the frame ($(frame_geometry "$menu")) is not centred"
    ok "at $scale %: splash, menu, section and menu all at (${places[0]}), centred with the frame"
    kill "$pid"
    wait "$pid" 2>/dev/null || true

    status=0
    QT_QPA_PLATFORM=xcb "$test_layer" handDrawingForEachScale \
        handPointerIsAnArgbPictureForTheWindowScale >"$x_work/hand.log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || fail "the hand on X at $scale %: $(grep -A3 '^FAIL' "$x_work/hand.log")"
    grep -q '^PASS   : TestLayer::handPointerIsAnArgbPictureForTheWindowScale()' "$x_work/hand.log" ||
        fail "the hand's tests did not run on X at $scale %"
    ok "at $scale %: the hand as Qt hands it to the X server, its size and hotspot in device pixels"
done
