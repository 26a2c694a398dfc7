#!/usr/bin/env bash
# What Debian's screen reader Orca says while the program is worked with the
# keyboard: Orca and the program in a D-Bus session of their own, with AT-SPI's
# bus and registry, on a private X server; Orca's speech on, sent through
# speech-dispatcher to a module that makes no sound, and read from Orca's
# debug output; the program speaks LANGUAGE (ja unless given, en: English).
# Usage: orca.sh PROGRAM ARTWORK_DIR [LANGUAGE]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/xsession.sh"

readonly PYTHON=/usr/bin/python3
readonly SPEECH_MODULES=/usr/lib/speech-dispatcher-modules

for tool in dbus-run-session orca speech-dispatcher xkbcomp; do
    command -v "$tool" >/dev/null || { echo "skip: $tool is not installed"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "skip: at-spi2-core is not installed"; exit 77; }
[ -x "$SPEECH_MODULES/sd_generic" ] || { echo "skip: speech-dispatcher has no generic module"; exit 77; }

# Everything the session writes (AT-SPI's bus socket, speech-dispatcher's
# socket, Orca's settings, dconf) stays in a home of its own, so that runs
# side by side, or a screen reader of the user's, never meet.
if [ "${1:-}" != --in-session ]; then
    home="$(mktemp -d)"
    trap 'rm -rf "$home"' EXIT
    status=0
    env HOME="$home" XDG_RUNTIME_DIR="$home" XDG_CONFIG_HOME="$home/config" \
        XDG_CACHE_HOME="$home/cache" XDG_DATA_HOME="$home/data" GSETTINGS_BACKEND=memory \
        dbus-run-session -- bash "$0" --in-session "$@" || status=$?
    exit "$status"
fi
shift
program="$1" art="$2" language="${3:-ja}"

x_start
ok "X server $DISPLAY with openbox, session bus $DBUS_SESSION_BUS_ADDRESS"

# speech-dispatcher with one module, the generic one running a command that
# says nothing, and libao's null driver as its sound device.
speech="$x_work/speech"
mkdir -p "$speech/log"
cat >"$speech/speechd.conf" <<CONF
AddModule "silent" "sd_generic" "$speech/silent.conf"
DefaultModule silent
AudioOutputMethod "libao"
CONF
cat >"$speech/silent.conf" <<'CONF'
GenericExecuteSynth "true"
AddVoice "en" "MALE1" "silent"
AddVoice "ja" "MALE1" "silent"
CONF
echo "default_driver=null" >"$HOME/.libao"
speech-dispatcher --run-single --timeout 0 --config-dir "$speech" --log-dir "$speech/log" \
    --communication-method unix_socket --socket-path "$speech/socket" >"$speech/server.log" 2>&1 &
x_pids+=($!)
wait_until 20 test -S "$speech/socket" || fail "speech-dispatcher did not start: $(cat "$speech/server.log")"
export SPEECHD_ADDRESS="unix_socket:$speech/socket"
ok "speech-dispatcher with a silent module"

# Orca will not start while any other Orca of this user runs, whatever its
# display and bus; it asks pgrep. In this session it is the only one.
mkdir -p "$x_work/bin"
cat >"$x_work/bin/pgrep" <<'SH'
#!/bin/sh
case " $* " in *" -x orca "*) exit 1 ;; esac
exec /usr/bin/pgrep "$@"
SH
chmod +x "$x_work/bin/pgrep"

PATH="$x_work/bin:$PATH" "$PYTHON" "$here/orca_speech.py" "$program" "$art" "$x_work" "$language"
echo "Orca check passed"
