#!/usr/bin/env bash
# The desktop monkey: the program under openbox on a private 1920 × 1080 Xvfb,
# in a D-Bus session with AT-SPI's bus and registry of its own, worked by
# seeded random input through the X server, the window manager's requests
# and a screen reader's calls (desktop_monkey.py), checked after every step.
# Usage: desktop_monkey.sh PROGRAM SHOTS_DIR [SEED]
# Without SEED (or with QUILOX_DESKTOP_MONKEY_SEED=fresh) it draws a fresh
# seed. QUILOX_DESKTOP_MONKEY_STEPS sets the number of steps;
# QUILOX_DESKTOP_MONKEY_ONLY (step numbers, comma separated) runs only those;
# QUILOX_DESKTOP_MONKEY_KNOWN names faults already reported that the run
# looks past (KNOWN_FAULTS in desktop_monkey.py).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export X_SCREEN_W=1920 X_SCREEN_H=1080
source "$here/xsession.sh"

readonly PYTHON=/usr/bin/python3
readonly DEFAULT_STEPS=60
# The X server's key repeat: after 250 ms, 30 a second, so that a key held
# for a fraction of a second repeats.
readonly REPEAT_DELAY_MS=250 REPEAT_RATE=30

program="$1" shots="$2"
seed="${3:-${QUILOX_DESKTOP_MONKEY_SEED:-fresh}}"
steps="${QUILOX_DESKTOP_MONKEY_STEPS:-$DEFAULT_STEPS}"
only="${QUILOX_DESKTOP_MONKEY_ONLY:-}"

command -v dbus-run-session >/dev/null || { echo "skip: dbus-run-session is not installed"; exit 77; }
command -v xset >/dev/null || { echo "skip: xset is not installed"; exit 77; }
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "skip: at-spi2-core is not installed"; exit 77; }
"$PYTHON" -c 'import pyatspi' 2>/dev/null || { echo "skip: python3-pyatspi is not installed"; exit 77; }
"$PYTHON" -c 'import Xlib.ext.xtest' 2>/dev/null || { echo "skip: python3-xlib is not installed"; exit 77; }

[ -x "$program" ] || { echo "FAIL: no program at $program" >&2; exit 1; }
if [ "$seed" = fresh ]; then
    seed=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')
fi
[[ "$seed" =~ ^[0-9]+$ ]] || { echo "FAIL: the seed '$seed' is not a number" >&2; exit 2; }

if [ "${QUILOX_DESKTOP_MONKEY_IN_SESSION:-}" != 1 ]; then
    echo "seed: $seed"
    replay="bash $here/desktop_monkey.sh $program $shots $seed"
    [ "$steps" = "$DEFAULT_STEPS" ] || replay="QUILOX_DESKTOP_MONKEY_STEPS=$steps $replay"
    [ -z "$only" ] || replay="QUILOX_DESKTOP_MONKEY_ONLY=$only $replay"
    [ -z "${QUILOX_DESKTOP_MONKEY_KNOWN:-}" ] ||
        replay="QUILOX_DESKTOP_MONKEY_KNOWN=$QUILOX_DESKTOP_MONKEY_KNOWN $replay"
    echo "replay: $replay"
    # AT-SPI's bus socket, and whatever else the session writes, stays in a
    # home of its own: in the shared one, the bus launcher of another session
    # that ends removes the socket, and programs started after that find no
    # bus (seen as a restarted program missing from the screen reader's list).
    home="$(mktemp -d)"
    trap 'rm -rf "$home"' EXIT
    status=0
    env HOME="$home" XDG_RUNTIME_DIR="$home" XDG_CONFIG_HOME="$home/config" \
        XDG_CACHE_HOME="$home/cache" XDG_DATA_HOME="$home/data" GSETTINGS_BACKEND=memory \
        QUILOX_DESKTOP_MONKEY_IN_SESSION=1 \
        dbus-run-session -- bash "$0" "$program" "$shots" "$seed" || status=$?
    [ "$status" -eq 0 ] || echo "replay: $replay" >&2
    exit "$status"
fi

mkdir -p "$shots"
x_start
xset r on
xset r rate "$REPEAT_DELAY_MS" "$REPEAT_RATE"
echo "ok: X server $DISPLAY ${SCREEN_W}x${SCREEN_H} with openbox, session bus $DBUS_SESSION_BUS_ADDRESS"
# Settled means these too are idle: the X server and the window manager.
export MONKEY_WATCH_PIDS="${x_pids[*]}"
"$PYTHON" "$here/desktop_monkey.py" "$program" "$shots" "$seed" "$steps" "$only" ||
    fail "the desktop monkey found a fault with seed $seed"
echo "desktop monkey passed"
