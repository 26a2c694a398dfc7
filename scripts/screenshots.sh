#!/usr/bin/env bash
# Makes the README's screenshots: starts the program on a private X server with
# openbox, drives it with xdotool and saves each window with its frame.
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default: build/release)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
full_screen="${2:-}"
if [ "$full_screen" = --full-screen ]; then
    # Full screen on a large screen, where the pictures are drawn at its size.
    X_SCREEN_W=2560 X_SCREEN_H=1440
else
    # Room for the window at scale 2 as well.
    X_SCREEN_W=1600 X_SCREEN_H=1200
fi
source "$root/tests/e2e/xsession.sh"
out="$root/docs/screenshots"
mkdir -p "$out"

[ -x "$build/quilox" ] || fail "no program in $build; build it first (scripts/run.sh builds build/release)"
readonly SETTLE_S=0.5
# Long enough for the drawings at the screen's size to replace the scaled pictures.
readonly DRAWN_S=3

x_start
launch "$build/quilox"

if [ "$full_screen" = --full-screen ]; then
    splash=$(first_window "no window appeared for full screen")
    click_at "$splash" 300 200
    menu=$(next_window "$splash" "no menu for full screen")
    click_at "$menu" 443 72
    viewer=$(next_window "$menu" "no character section for full screen")
    xdotool key F11
    wait_until 5 eval '[ "$(client_geometry "$viewer")" = "0 0 $SCREEN_W $SCREEN_H" ]' ||
        fail "F11 did not make the page cover the screen"
    pointer_to "$viewer" 5 5
    sleep "$DRAWN_S"
    grab_root "$out/fullscreen.png"
    exit 0
fi

splash=$(first_window "no window appeared")
sleep 1
grab_frame "$splash" "$out/splash.png"

menu=$(next_window "$splash" "no menu")
sleep "$SETTLE_S"
grab_frame "$menu" "$out/menu.png"

click_at "$menu" 443 72
viewer=$(next_window "$menu" "no character section")
sleep "$SETTLE_S"
grab_frame "$viewer" "$out/character.png"

click_at "$viewer" 41 401
menu=$(next_window "$viewer" "no menu again")
click_at "$menu" 443 132
viewer=$(next_window "$menu" "no system section")
click_at "$viewer" 336 401
sleep 2
pointer_to "$viewer" 300 200
sleep "$SETTLE_S"
grab_frame "$viewer" "$out/system.png"

# Once more at 200 %: Xft.dpi 192 gives Qt's xcb platform a scale of 2.
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "Xft.dpi: 192" | xrdb -nocpp -merge
launch "$build/quilox"
splash=$(first_window "no window appeared at scale 2")
click_at "$splash" 600 400
menu=$(next_window "$splash" "no menu at scale 2")
click_at "$menu" 886 144
viewer=$(next_window "$menu" "no character section at scale 2")
pointer_to "$viewer" 600 300
sleep "$SETTLE_S"
grab_frame "$viewer" "$out/character_2x.png"

# In full screen (F11) at 100 %, on a screen of its own.
kill "$pid"
wait "$pid" 2>/dev/null || true
bash "$0" "$build" --full-screen

echo "saved splash.png menu.png character.png system.png character_2x.png fullscreen.png in $out"
