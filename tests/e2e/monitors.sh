# Two RandR monitors on one 4480 × 1440 Xvfb screen under openbox: LEFT
# (1920 × 1080 at 0,0, the primary) and RIGHT (2560 × 1440 at 1920,0), and how
# the program's windows lie on them. Sourced after xsession.sh.
# shellcheck shell=bash

# Monitors as "x y w h".
declare -A MONITOR=([LEFT]="0 0 1920 1080" [RIGHT]="1920 0 2560 1440")

# Openbox reads the monitors again when the server says the screen changed,
# and sets the work area (the monitors' bounding box) each time, so a new work
# area says it has taken them.
work_area_is() { [ "$(xprop -root _NET_WORKAREA | sed 's/.*= //')" = "$1" ]; }
monitors() { xrandr --listmonitors | tail -n +2 | tr -s ' ' | tr '\n' ';'; }

# await_work_area AREA: openbox's work area, once it is AREA. Once in many
# runs on a loaded machine, just after openbox started, the work area had not
# changed 10 s after the first monitor was set; if it does not come, a monitor
# is added and taken away again, which changes nothing but has the server tell
# openbox once more. (Xvfb refuses most requests that set a monitor again as it
# is.)
await_work_area() {
    local attempt
    for attempt in 1 2 3; do
        wait_until 5 work_area_is "$1" && return
        echo "openbox's work area is $(xprop -root _NET_WORKAREA), not $1; telling it again" >&2
        xrandr --setmonitor NUDGE 1/1x1/1+0+0 none && xrandr --delmonitor NUDGE
    done
    fail "openbox did not take the monitors $(monitors): its work area is" \
        "$(xprop -root _NET_WORKAREA), not $1"
}

# Xvfb's one output goes to LEFT, which takes the place of the server's own
# monitor of the whole screen; RIGHT has no output. A star names the primary.
add_monitors() {
    xrandr --setmonitor '*LEFT' 1920/508x1080/286+0+0 screen >/dev/null ||
        { echo "skip: the X server does not take RandR monitors"; exit 77; }
    await_work_area "0, 0, 1920, 1080"
    add_right RIGHT
}
# add_right NAME: RIGHT added, named RIGHT or *RIGHT.
add_right() {
    xrandr --setmonitor "$1" 2560/677x1440/381+1920+0 none
    await_work_area "0, 0, 4480, 1440"
}
remove_right() {
    xrandr --delmonitor RIGHT
    await_work_area "0, 0, 1920, 1080"
    ok "RIGHT removed: $(monitors)"
}

# centred_on WINDOW MONITOR: the frame centred on the monitor, to the pixel
# (half a pixel of an odd difference either way), or to CENTRE_TOLERANCE_PX
# more where a logical pixel spans more than one device pixel.
centred_on() {
    local x y w h mx my mw mh
    read -r x y w h < <(frame_geometry "$1")
    read -r mx my mw mh <<<"${MONITOR[$2]}"
    local dx=$((2 * (x - mx) + w - mw)) dy=$((2 * (y - my) + h - mh))
    local tolerance=$((2 * ${CENTRE_TOLERANCE_PX:-0} + 1))
    [ "${dx#-}" -le "$tolerance" ] && [ "${dy#-}" -le "$tolerance" ]
}
within() {
    local x y w h mx my mw mh
    read -r x y w h < <(frame_geometry "$1")
    read -r mx my mw mh <<<"${MONITOR[$2]}"
    [ "$x" -ge "$mx" ] && [ "$y" -ge "$my" ] && [ $((x + w)) -le $((mx + mw)) ] &&
        [ $((y + h)) -le $((my + mh)) ]
}
covers() { [ "$(client_geometry "$1")" = "${MONITOR[$2]}" ]; }
placed() { client_size_is "$1" "$3" "$4" && centred_on "$1" "$2"; }

# expect_placed WINDOW MONITOR W H WHAT: a W × H client area, the frame centred
# on the monitor.
expect_placed() {
    wait_until 5 placed "$1" "$2" "$3" "$4" ||
        fail "$5: client $(client_geometry "$1"), frame $(frame_geometry "$1"), not a $3 × $4" \
            "client area centred on $2 (${MONITOR[$2]})"
    ok "$5: $3 × $4, centred on $2 (frame $(frame_geometry "$1"))"
}
expect_covers() {
    wait_until 5 covers "$1" "$2" || fail "$3: the client area is $(client_geometry "$1"), not $2 (${MONITOR[$2]})"
}

# drag_title WINDOW X Y: the title bar taken with the pointer and carried in
# steps, as a hand does, until the frame's top-left is at X Y.
drag_title() {
    local x y w h t i
    read -r x y w h < <(frame_geometry "$1")
    read -r _ _ t _ < <(frame_extents "$1")
    local from_x=$((x + w / 2)) from_y=$((y + t / 2))
    xdotool mousemove --sync "$from_x" "$from_y" mousedown 1
    for ((i = 1; i <= 10; i++)); do
        xdotool mousemove --sync $((from_x + ($2 - x) * i / 10)) $((from_y + ($3 - y) * i / 10))
    done
    xdotool mouseup 1
}
frame_at() {
    local x y w h
    read -r x y w h < <(frame_geometry "$1")
    [ "$x $y" = "$2 $3" ]
}

# The splash, skipped by a click at a spot where the menu that replaces it at
# the same place has no button, so that a click that comes late does nothing.
skip_splash() {
    local x y w h
    read -r x y w h < <(client_geometry "$1")
    xdotool mousemove --sync $((x + 300)) $((y + 200)) click 1
}

# start_on MONITOR HOW: starts the script's $program and skips its splash; the
# splash and the menu must open centred on MONITOR. Sets splash and menu.
start_on() {
    launch "$program"
    splash=$(first_window "no window appeared")
    expect_placed "$splash" "$1" "$CLIENT_W" "$CLIENT_H" "the splash, $2"
    skip_splash "$splash"
    menu=$(next_window "$splash" "the menu did not follow the splash")
    expect_placed "$menu" "$1" "$CLIENT_W" "$CLIENT_H" "the menu after the splash, $2"
}
