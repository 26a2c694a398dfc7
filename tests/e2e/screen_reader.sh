#!/usr/bin/env bash
# The program worked through the accessibility bus alone, as a screen reader
# does: its own session bus, AT-SPI's bus and registry, the program on a
# private X server.  Usage: screen_reader.sh PROGRAM ARTWORK_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/xsession.sh"

program="$1" art="$2"
readonly PYTHON=/usr/bin/python3

command -v dbus-run-session >/dev/null || { echo "skip: dbus-run-session is not installed"; exit 77; }
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "skip: at-spi2-core is not installed"; exit 77; }
"$PYTHON" -c 'import pyatspi' 2>/dev/null || { echo "skip: python3-pyatspi is not installed"; exit 77; }

if [ "${1:-}" != --in-session ]; then
    exec dbus-run-session -- bash "$0" --in-session "$@"
fi
shift
program="$1" art="$2"

x_start
echo "ok: X server $DISPLAY with openbox, session bus $DBUS_SESSION_BUS_ADDRESS"
# Screen readers turn the bridge on through AT-SPI's settings; here it is on
# from the start.
launch env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program"

"$PYTHON" "$here/screen_reader.py" "$art" || fail "$(cat "$x_work/program.log")"

expect_exit_zero "$pid"
echo "ok: はい pressed through AT-SPI ended the program with status 0"
echo "screen reader check passed"
