#!/usr/bin/env bash
# Started with no display to connect to, the program prints one line that says
# so and how to fix it, and fails without a crash.  Usage: no_display.sh PROGRAM
set -euo pipefail
program="$1"

# A display number with no server behind it.
free=99
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done
runtime_dir="$(mktemp -d)"
trap 'rm -rf "$runtime_dir"' EXIT

failures=0
check() {
    local name="$1" expected="$2"; shift 2
    local out status=0
    out=$(cd "$runtime_dir" && env -i PATH="$PATH" XDG_RUNTIME_DIR="$runtime_dir" \
        ASAN_OPTIONS="${ASAN_OPTIONS:-}" "$@" "$program" 2>&1) || status=$?
    local lines
    lines=$(printf '%s\n' "$out" | wc -l)
    if [ "$status" -eq 0 ] || [ "$status" -ge 128 ]; then
        echo "FAIL $name: exit status $status (want a plain failure)"; failures=$((failures + 1))
    elif [ "$lines" -ne 1 ] || [ -z "$out" ]; then
        echo "FAIL $name: $lines lines of output:"; printf '%s\n' "$out"; failures=$((failures + 1))
    elif ! grep -q "cannot open a window" <<<"$out" || ! grep -q "$expected" <<<"$out" ||
        ! grep -q "DISPLAY" <<<"$out"; then
        echo "FAIL $name: '$out'"; failures=$((failures + 1))
    elif compgen -G "$runtime_dir/core*" >/dev/null; then
        echo "FAIL $name: left a core file"; failures=$((failures + 1))
    else
        echo "ok $name (status $status): $out"
    fi
}

check "nothing set" "no display is set"
check "X display unreachable" "DISPLAY=:$free" DISPLAY=":$free"
check "Wayland display unreachable" "WAYLAND_DISPLAY=wayland-$free" WAYLAND_DISPLAY="wayland-$free"
check "both set, neither reachable" "DISPLAY=:$free" DISPLAY=":$free" WAYLAND_DISPLAY="wayland-$free"

[ "$failures" -eq 0 ]
