#!/usr/bin/env bash
# The quit question under another window manager: transient for the window
# that asked and centred over it, for the menu's question and a viewer's.
# Usage: question_wm.sh PROGRAM WINDOW_MANAGER SHOTS_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/xsession.sh"

program="$1" wm="$2" shots="$3"
mkdir -p "$shots"
# Centres of the menu's Quit and Character entry and of a viewer's Quit.
readonly MENU_QUIT_AT="561 401" ENTRY_CHARACTER_AT="443 72" VIEWER_QUIT_AT="561 401"

x_start "$wm"
ok "X server $DISPLAY with $wm"
launch "$program"

splash=$(first_window "no window appeared")
pointer_to "$splash" 300 200
xdotool click 1
menu=$(next_window "$splash" "no menu after a click on the splash")

# shellcheck disable=SC2086
click_at "$menu" $MENU_QUIT_AT
# Minimized alone (metacity does that, and gives the box no taskbar entry),
# the question would leave the menu ignoring every click: it comes back.
wait_until 5 the_question "$pid" || fail "no question appeared"
q=$(the_question "$pid")
xprop -spy -id "$q" WM_STATE >"$x_work/question_state" 2>/dev/null &
x_pids+=($!)
# The spy prints the state it starts from; from then on it sees every change.
wait_until 5 grep -q 'window state' "$x_work/question_state" || fail "xprop -spy reported nothing"
# A request to minimize can be lost while the box is still being managed, and
# a spy that reads the state late sees only Normal: ask again until the spy
# has seen it iconified once.
readonly MINIMIZE_TRIES=5
for ((try = 1; ; try++)); do
    xdotool windowminimize "$q"
    wait_until 1 grep -q 'window state: Iconic' "$x_work/question_state" && break
    [ "$try" -lt "$MINIMIZE_TRIES" ] ||
        fail "the question was not minimized in $MINIMIZE_TRIES tries: $(tr -s '\n\t ' ' ' <"$x_work/question_state")"
done
window_state() { xprop -id "$1" WM_STATE | sed -n 's/.*window state: *//p'; }
came_back() {
    grep -q 'window state: Iconic' "$x_work/question_state" && [ "$(window_state "$q")" = Normal ]
}
wait_until 5 came_back || fail "the question, minimized, is $(window_state "$q")"
ok "the question, minimized, comes back"
answer_question "$pid" no "$shots/question_$wm.png" "$menu"
sleep 0.5
[ "$(only_window)" = "$menu" ] || fail "No did not keep the menu"

# shellcheck disable=SC2086
click_at "$menu" $ENTRY_CHARACTER_AT
viewer=$(next_window "$menu" "the Character entry opened no section")
# shellcheck disable=SC2086
click_at "$viewer" $VIEWER_QUIT_AT
answer_question "$pid" yes "$shots/question_viewer_$wm.png" "$viewer"
expect_exit_zero "$pid"
echo "the question belongs to its window under $wm"
