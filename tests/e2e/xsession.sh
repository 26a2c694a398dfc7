# Helpers for driving the program on a private X server with a window manager.
# Sourced by the end-to-end tests and by scripts/screenshots.sh.
# shellcheck shell=bash

readonly CAPTION='今月のＱＵＩＬＯＸ１'
# A scaled run needs room for a window of twice the size: X_SCREEN_W and X_SCREEN_H.
readonly SCREEN_W=${X_SCREEN_W:-1024} SCREEN_H=${X_SCREEN_H:-768}
# How often wait_until looks; a test that looks with a screenshot asks for less (X_POLL_S).
readonly POLL_S=${X_POLL_S:-0.05}

x_pids=()
x_work=""

x_cleanup() {
    # Last started first: the program goes before its window manager and server.
    local i
    for ((i = ${#x_pids[@]} - 1; i >= 0; i--)); do
        kill "${x_pids[i]}" 2>/dev/null || true
        wait "${x_pids[i]}" 2>/dev/null || true
    done
    x_pids=()
    [ -n "$x_work" ] && rm -rf "$x_work"
}

# Says what failed and, when the program was started, what it printed.
fail() {
    echo "FAIL: $*" >&2
    if [ -n "$x_work" ] && [ -s "$x_work/program.log" ]; then
        echo "--- the program wrote:" >&2
        cat "$x_work/program.log" >&2
    fi
    exit 1
}

# Starts Xvfb on a display number of its own choosing, then the window
# manager (openbox with the stock theme pinned, unless another is named), and
# waits until the window manager is up.
x_start() {
    local wm="${1:-openbox}" tool
    for tool in Xvfb "$wm" xdotool xprop xwininfo wmctrl import convert compare; do
        command -v "$tool" >/dev/null || { echo "skip: $tool is not installed"; exit 77; }
    done
    x_work="$(mktemp -d)"
    trap x_cleanup EXIT
    trap 'exit 130' INT TERM
    local fifo="$x_work/displayfd"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp 3>"$fifo" \
        >"$x_work/xvfb.log" 2>&1 &
    x_pids+=($!)
    local display
    read -r -t 20 display <"$fifo" || fail "Xvfb did not start: $(cat "$x_work/xvfb.log")"
    export DISPLAY=":$display"
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM
    if [ "$wm" != openbox ]; then
        start_wm "$x_work/wm.log" "$wm" --sm-disable
        return
    fi
    cat >"$x_work/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><name>Clearlooks</name><titleLayout>NLIMC</titleLayout></theme>
  <placement><policy>Smart</policy></placement>
  <desktops><number>1</number></desktops>
</openbox_config>
XML
    start_wm "$x_work/openbox.log" openbox --sm-disable --config-file "$x_work/rc.xml"
}

# start_wm LOG COMMAND...: starts a window manager and waits until it is up. On
# a loaded machine one has been seen not to come up within 20 s, once in many
# runs: it gets a second start, and a failure shows what it wrote.
start_wm() {
    local log="$1" attempt
    shift
    for attempt in 1 2; do
        "$@" >>"$log" 2>&1 &
        x_pids+=($!)
        wait_until 20 wmctrl -m && return
        kill "${x_pids[-1]}" 2>/dev/null || true
        wait "${x_pids[-1]}" 2>/dev/null || true
        unset 'x_pids[-1]'
        echo "$1 did not start, attempt $attempt" >&2
    done
    fail "$1 did not start: $(cat "$log")"
}

now_ms() {
    local us=${EPOCHREALTIME/./}
    echo $((us / 1000))
}

# wait_until SECONDS COMMAND...: true once COMMAND succeeds, false on timeout.
wait_until() {
    local limit=$(($(now_ms) + $1 * 1000))
    shift
    until "$@" >/dev/null 2>&1; do
        [ "$(now_ms)" -lt "$limit" ] || return 1
        sleep "$POLL_S"
    done
}

# The program's visible top-level windows of one type (NORMAL or DIALOG).
app_windows() {
    local pid="$1" type="$2" w
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q "_NET_WM_WINDOW_TYPE_${type}\b" &&
            echo "$w"
    done
}

# "x y w h" of the client area, in root coordinates.
client_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
        /^ *Width:/{w=$NF} /^ *Height:/{h=$NF} END{print x, y, w, h}'
}

# client_size_is WINDOW W H: the client area is W × H.
client_size_is() {
    local x y w h
    read -r x y w h < <(client_geometry "$1")
    [ "$w $h" = "$2 $3" ]
}

covers_screen() { [ "$(client_geometry "$1")" = "0 0 $SCREEN_W $SCREEN_H" ]; }
has_focus() { [ "$(xdotool getwindowfocus)" = "$1" ]; }
type_key() { xdotool key --clearmodifiers "$1"; }

# "left right top bottom" of the frame the window manager put around it.
frame_extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ','
}

# "x y w h" of the window with its frame.
frame_geometry() {
    local x y w h l r t b
    read -r x y w h < <(client_geometry "$1")
    read -r l r t b < <(frame_extents "$1")
    echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}

window_title() {
    xprop -id "$1" _NET_WM_NAME | sed -n 's/^[^"]*"\(.*\)"$/\1/p'
}

grab_root() {
    import -window root "$1"
}

# grab_rect OUT x y w h
grab_rect() {
    import -window root -crop "${4}x${5}+${2}+${3}" +repage "$1"
}

grab_client() {
    local x y w h
    read -r x y w h < <(client_geometry "$1")
    grab_rect "$2" "$x" "$y" "$w" "$h"
}

grab_frame() {
    local x y w h
    read -r x y w h < <(frame_geometry "$1")
    grab_rect "$2" "$x" "$y" "$w" "$h"
}

# Pointer actions at a point of a window's client area.
pointer_to() {
    local x y w h
    read -r x y w h < <(client_geometry "$1")
    xdotool mousemove --sync $((x + $2)) $((y + $3))
}
click_at() {
    pointer_to "$@"
    xdotool click 1
}

ok() { echo "ok: $*"; }

the_question() {
    local pid="$1" windows
    windows=$(app_windows "$pid" DIALOG)
    [ -n "$windows" ] && echo "$windows"
}

# The question's frame centred over its owner's frame, within a pixel or two.
readonly CENTRING_TOLERANCE_PX=2
centred_over() {
    local qx qy qw qh ox oy ow oh
    read -r qx qy qw qh < <(frame_geometry "$1")
    read -r ox oy ow oh < <(frame_geometry "$2")
    local dx=$((2 * qx + qw - 2 * ox - ow)) dy=$((2 * qy + qh - 2 * oy - oh))
    [ "${dx#-}" -le $((2 * CENTRING_TOLERANCE_PX)) ] && [ "${dy#-}" -le $((2 * CENTRING_TOLERANCE_PX)) ]
}

# question_belongs_to QUESTION OWNER: transient for the window that asked, and
# centred over it.
question_belongs_to() {
    local q="$1" owner="$2" transient
    transient=$(xprop -id "$q" WM_TRANSIENT_FOR | sed -n 's/.*# *//p')
    [ -n "$transient" ] && [ "$((transient))" -eq "$owner" ] ||
        fail "the question is transient for '${transient:-nothing}', not for $(printf 0x%x "$owner")"
    wait_until 5 centred_over "$q" "$owner" ||
        fail "the question ($(frame_geometry "$q")) is not centred over its window ($(frame_geometry "$owner"))"
}

# A question appears over OWNER with the caption as its title and is answered
# by a click; ANSWER is yes or no.
answer_question() {
    local pid="$1" answer="$2" shot="$3" owner="$4" q x y w h
    wait_until 5 the_question "$pid" || fail "no question appeared"
    q=$(the_question "$pid")
    [ "$(window_title "$q")" = "$CAPTION" ] || fail "question title is '$(window_title "$q")'"
    question_belongs_to "$q" "$owner"
    [ -z "${QUESTION_CHECK:-}" ] || "$QUESTION_CHECK" "$q"
    sleep 0.3
    grab_frame "$q" "$shot"
    read -r x y w h < <(client_geometry "$q")
    # QMessageBox puts its buttons at the right of its button row, はい to the
    # left of いいえ; these are their centres from the right edge.
    local bx=$((w - 138))
    [ "$answer" = yes ] || bx=$((w - 53))
    xdotool mousemove --sync $((x + bx)) $((y + h - 24)) click 1
    ok "question titled $CAPTION over $(printf 0x%x "$owner") answered $answer"
}

process_gone() { ! kill -0 "$1" 2>/dev/null; }

# The only visible normal window of program PID, once there is exactly one;
# other_single_window PID OLD: the same, once it is not OLD.
single_window() {
    local windows
    windows=$(app_windows "$1" NORMAL)
    [ -n "$windows" ] && [ "$(wc -w <<<"$windows")" -eq 1 ] && echo "$windows"
}

other_single_window() {
    local w
    w=$(single_window "$1") && [ "$w" != "$2" ] && echo "$w"
}

# launch COMMAND...: starts the program in the background, its output in
# program.log; PID names it for the helpers below.
launch() {
    "$@" >"$x_work/program.log" 2>&1 &
    pid=$!
    x_pids+=("$pid")
}

# only_window [OLD]: the program's only visible normal window (once it is not OLD).
only_window() {
    if [ $# -gt 0 ]; then other_single_window "$pid" "$1"; else single_window "$pid"; fi
}

# first_window WHAT_FAILED: the program's first window, once it shows.
first_window() {
    wait_until 20 only_window || fail "${1:-no window appeared}"
    only_window
}

# next_window OLD WHAT_FAILED: the window that follows OLD, once it is the only one.
next_window() {
    wait_until 15 only_window "$1" || fail "${2:-no single new window after $1}"
    only_window "$1"
}

expect_exit_zero() {
    local pid="$1" status=0
    wait_until 10 process_gone "$pid" || fail "the program did not end"
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
    ok "the program ended with status 0"
}

# diff_permille SHOT REF "W H X Y": the pixels of a rectangle of the client
# area (in logical pixels; SCALE device pixels each, 1 unless the script sets
# it) that differ beyond FUZZ between the screenshot SHOT and REF, as per mille
# of the rectangle. A button's own picture is compared whole, artwork at the
# same rectangle.
diff_permille() {
    local shot="$1" ref="$2" w h x y scale="${SCALE:-1}"
    read -r w h x y <<<"$3"
    w=$((w * scale)) h=$((h * scale)) x=$((x * scale)) y=$((y * scale))
    local ref_geom="${w}x${h}+${x}+${y}"
    [ "$(identify -format '%wx%h' "$ref")" != "${w}x${h}" ] || ref_geom="${w}x${h}+0+0"
    convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage "$x_work/a.png"
    convert "$ref" -crop "$ref_geom" +repage "$x_work/b.png"
    local ae
    ae=$(compare -metric AE -fuzz "$FUZZ" "$x_work/a.png" "$x_work/b.png" null: 2>&1 || true)
    awk -v ae="$ae" -v n=$((w * h)) 'BEGIN { printf "%d", ae * 1000 / n }'
}

# shows WINDOW REF RECT: the window's client area shows REF in RECT now, to
# within MAX_DIFF_PERMILLE.
shows() {
    grab_client "$1" "$x_work/now.png"
    [ "$(diff_permille "$x_work/now.png" "$2" "$3")" -le "$MAX_DIFF_PERMILLE" ]
}

# Where the program draws its pictures at the screen's own size (device pixels
# per layout pixel neither 1 nor 2: a 150 % desktop, a zoom step, full screen),
# a settled screen is the drawing library's own picture, device pixel for
# device pixel; the test tool quilox_draw_picture (DRAW_TOOL) draws it.
# Measured at 1080, 1440 and 2160 rows: no pixel differs beyond a 1 % fuzz
# (nor at all); the same picture a device pixel to the side differs at about
# 28 000 (2160 rows) to 60 000 (1080) per million, the scaled picture the
# program shows until then (or with a font missing) at 190 000 to 240 000.
readonly DRAWN_FUZZ=1% DRAWN_MAX_PER_MILLION=100

# drawn_screen RESOURCE SCALE: the file of the library's drawing of the screen
# of that picture at SCALE (a number or a fraction, such as 1080/420), settled,
# with its buttons' raised faces; made once.
drawn_screen() {
    local out="$x_work/drawn_${1%.*}_${2//\//_}.png"
    [ -e "$out" ] || QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$x_work" "$DRAW_TOOL" --screen "$1" "$2" "$out" ||
        fail "quilox_draw_picture could not draw $1 at $2"
    echo "$out"
}

# differ_per_million SHOT REF X Y: of the pixels of REF, those that differ
# beyond DRAWN_FUZZ from the rectangle of SHOT at X Y of REF's size, per million.
differ_per_million() {
    local w h ae
    read -r w h < <(identify -format '%w %h' "$2")
    ae=$(compare -metric AE -fuzz "$DRAWN_FUZZ" "${1}[${w}x${h}+${3}+${4}]" "$2" null: 2>&1 || true)
    awk -v ae="$ae" -v n=$((w * h)) 'BEGIN { if (ae !~ /^[0-9.e+]+$/) print n; else printf "%d", ae * 1e6 / n }'
}

# is_drawn SHOT REF X Y: SHOT shows REF at X Y, to within DRAWN_MAX_PER_MILLION.
is_drawn() {
    [ "$(differ_per_million "$@")" -le "$DRAWN_MAX_PER_MILLION" ]
}

# The comparison tells a drawn screen apart: REF a device pixel to the right
# or down, and SCALED (the 2x artwork scaled to REF's size), both differ from
# REF beyond the tolerance.
comparison_tells_apart() {
    local ref="$1" scaled="$2" shifted="$x_work/shifted.png" moved
    for moved in "+1+0" "+0+1"; do
        convert "$ref" -roll "$moved" "$shifted"
        ! is_drawn "$shifted" "$ref" 0 0 ||
            fail "a shift of $moved differs from the drawing by only $(differ_per_million "$shifted" "$ref" 0 0) per million"
    done
    ! is_drawn "$scaled" "$ref" 0 0 ||
        fail "the scaled artwork differs from the drawing by only $(differ_per_million "$scaled" "$ref" 0 0) per million"
}
