#!/usr/bin/env bash
# The command line: each option and each mistake, with no display to connect
# to and on a private X server with openbox, by its output and exit status;
# then --fullscreen, whose splash and menu cover the screen.
# Usage: command_line.sh PROGRAM
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/xsession.sh"
program="$1"

readonly USAGE_LINE='^Usage: quilox \[options\]$'
readonly USAGE_ERROR=2

# A display number with no server behind it.
free=99
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done

failures=0
# check WHERE NAME STATUS STDOUT_PATTERN STDERR_PATTERN ARGS...: the program,
# run with ARGS, ends with STATUS and its first lines of output match (an
# empty pattern: nothing written there). WHERE is "none" (an X display that
# does not answer) or "x" (the server started below).
check() {
    local where="$1" name="$2" want_status="$3" want_out="$4" want_err="$5"
    shift 5
    local status=0 display=":$free"
    [ "$where" = x ] && display="$DISPLAY"
    local out="$work/out" err="$work/err"
    timeout 20 env -i PATH="$PATH" DISPLAY="$display" XDG_RUNTIME_DIR="$work" \
        ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" \
        "$program" "$@" >"$out" 2>"$err" || status=$?
    local why=""
    [ "$status" -eq "$want_status" ] || why="status $status, not $want_status"
    for stream in out err; do
        local pattern="want_$stream" file="$work/$stream"
        if [ -z "${!pattern}" ]; then
            [ ! -s "$file" ] || why="$why; wrote to std$stream"
        elif ! head -n 1 "$file" | grep -Eq -- "${!pattern}"; then
            why="$why; std$stream's first line is not /${!pattern}/"
        fi
    done
    # A mistake is told in one line, and the usage follows.
    if [ "$want_status" -eq "$USAGE_ERROR" ] && ! sed -n 2p "$err" | grep -Eq -- "$USAGE_LINE"; then
        why="$why; no usage after the first line on stderr"
    fi
    if [ -n "$why" ]; then
        echo "FAIL $name ($where): ${why#; }"
        echo "--- stdout:"; cat "$out"; echo "--- stderr:"; cat "$err"
        failures=$((failures + 1))
    else
        echo "ok $name ($where): status $status; stdout: $(head -n 1 "$out"); stderr: $(head -n 1 "$err")"
    fi
}

# The options that answer, with or without a display, and the mistakes, which
# print one line and the usage on stderr.
table() {
    local where="$1"
    check "$where" "--help" 0 "$USAGE_LINE" "" --help
    check "$where" "-h" 0 "$USAGE_LINE" "" -h
    check "$where" "--version" 0 '^quilox 1\.00$' "" --version
    check "$where" "-v" 0 '^quilox 1\.00$' "" -v
    check "$where" "--help with --fullscreen" 0 "$USAGE_LINE" "" --fullscreen --help
    check "$where" "--help after a Qt option" 0 "$USAGE_LINE" "" -platform xcb --help
    check "$where" "an unknown option" "$USAGE_ERROR" "" "^quilox: Unknown option 'bogus'\.$" --bogus
    check "$where" "an unknown short option" "$USAGE_ERROR" "" "^quilox: Unknown option 'x'\.$" -x
    check "$where" "a stray argument" "$USAGE_ERROR" "" "^quilox: unexpected argument 'page3'\.$" page3
    check "$where" "a stray argument after --fullscreen" "$USAGE_ERROR" "" \
        "^quilox: unexpected argument 'now'\.$" --fullscreen now
    check "$where" "--fullscreen with a value" "$USAGE_ERROR" "" \
        "^quilox: Unexpected value after '--fullscreen'\.$" --fullscreen=yes
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
table none
# Without a display, what does not end at the command line ends at the display.
check none "--fullscreen" 1 "" "^quilox: cannot open a window: no display server answers" --fullscreen
check none "-f" 1 "" "^quilox: cannot open a window" -f
check none "a Qt option" 1 "" "^quilox: cannot open a window" -reverse

x_start
ok "X server $DISPLAY ${SCREEN_W}x${SCREEN_H} with openbox"
table x
# A mistake opens no window: each run above ended by itself within its time.
[ "$failures" -eq 0 ] || fail "$failures of the command lines went wrong"

launch "$program" --fullscreen
splash=$(first_window "--fullscreen: no window appeared")
wait_until 5 covers_screen "$splash" || fail "--fullscreen: the splash covers $(client_geometry "$splash")"
ok "--fullscreen: the splash covers the screen"
xdotool key --clearmodifiers Return
menu=$(next_window "$splash" "the splash did not give way to the menu")
wait_until 5 covers_screen "$menu" || fail "--fullscreen: the menu covers $(client_geometry "$menu")"
ok "--fullscreen: the menu covers the screen"
xdotool key --clearmodifiers F11
wait_until 5 client_size_is "$menu" 600 420 || fail "F11 did not bring the menu back to a window"
ok "F11 brings the menu back to 600 × 420"
kill "$pid"

launch "$program" -f -platform xcb
splash=$(first_window "-f -platform xcb: no window appeared")
wait_until 5 covers_screen "$splash" || fail "-f: the splash covers $(client_geometry "$splash")"
ok "-f with Qt's -platform: the splash covers the screen"
