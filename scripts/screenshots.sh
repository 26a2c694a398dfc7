#!/usr/bin/env bash
# Makes the README's screenshots: starts the program on a private X server with
# openbox, drives it with xdotool and saves each window with its frame.
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default: build/release)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
# Room for the window at scale 2 as well.
X_SCREEN_W=1600 X_SCREEN_H=1200
source "$root/tests/e2e/xsession.sh"
out="$root/docs/screenshots"
mkdir -p "$out"

[ -x "$build/quilox" ] || fail "no program in $build; build it first (scripts/run.sh builds build/release)"
readonly SETTLE_S=0.5

only_window() {
    local w
    w=$(app_windows "$pid" NORMAL)
    [ -n "$w" ] && [ "$(wc -w <<<"$w")" -eq 1 ] && [ "$w" != "${1:-}" ] && echo "$w"
}

x_start
"$build/quilox" &
pid=$!
x_pids+=("$pid")

wait_until 20 only_window || fail "no window appeared"
splash=$(only_window)
sleep 1
grab_frame "$splash" "$out/splash.png"

wait_until 15 only_window "$splash" || fail "no menu"
menu=$(only_window "$splash")
sleep "$SETTLE_S"
grab_frame "$menu" "$out/menu.png"

click_at "$menu" 443 72
wait_until 10 only_window "$menu" || fail "no character section"
viewer=$(only_window "$menu")
sleep "$SETTLE_S"
grab_frame "$viewer" "$out/character.png"

click_at "$viewer" 41 401
wait_until 10 only_window "$viewer" || fail "no menu again"
menu=$(only_window "$viewer")
click_at "$menu" 443 132
wait_until 10 only_window "$menu" || fail "no system section"
viewer=$(only_window "$menu")
click_at "$viewer" 336 401
sleep 2
pointer_to "$viewer" 300 200
sleep "$SETTLE_S"
grab_frame "$viewer" "$out/system.png"

# Once more at 200 %: Xft.dpi 192 gives Qt's xcb platform a scale of 2.
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "Xft.dpi: 192" | xrdb -nocpp -merge
"$build/quilox" &
pid=$!
x_pids+=("$pid")
wait_until 20 only_window || fail "no window appeared at scale 2"
splash=$(only_window)
click_at "$splash" 600 400
wait_until 10 only_window "$splash" || fail "no menu at scale 2"
menu=$(only_window "$splash")
click_at "$menu" 886 144
wait_until 10 only_window "$menu" || fail "no character section at scale 2"
viewer=$(only_window "$menu")
pointer_to "$viewer" 600 300
sleep "$SETTLE_S"
grab_frame "$viewer" "$out/character_2x.png"

echo "saved splash.png menu.png character.png system.png character_2x.png in $out"
