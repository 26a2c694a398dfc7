#!/usr/bin/env bash
# Installs a built .deb on a clean Debian 12 (a fresh debootstrap root, apt
# fetching its dependencies) and starts it there on a private X server until
# its window shows. Needs root and Debian's package mirror.
# Usage: scripts/clean-install.sh PATH/TO/quilox_1.00_amd64.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
deb="$(realpath "$1")"
source "$root/scripts/packages.sh"
"$root/scripts/deps.sh" debootstrap "${TEST_PACKAGES[@]}"
source "$root/tests/e2e/xsession.sh"

readonly MIRROR=http://deb.debian.org/debian
x_start
clean="$x_work/root"
# Never delete through a mount that is still there: keep the folder instead.
unmount() {
    local m
    for m in "$clean/tmp/.X11-unix" "$clean/proc"; do
        if mountpoint -q "$m" && ! umount "$m"; then
            echo "left $x_work in place: $m is still mounted" >&2
            x_work=""
        fi
    done
}
trap 'unmount; x_cleanup' EXIT

echo "== debootstrap bookworm (minbase)"
debootstrap --variant=minbase bookworm "$clean" "$MIRROR" >"$x_work/debootstrap.log" 2>&1 ||
    fail "debootstrap: $(tail -3 "$x_work/debootstrap.log")"
cp "$deb" "$clean/tmp/"
mount -t proc proc "$clean/proc"
mkdir -p "$clean/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$clean/tmp/.X11-unix"

echo "== apt-get install ./$(basename "$deb") in the clean root"
chroot "$clean" bash -c "apt-get update -q && DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q /tmp/$(basename "$deb")" >"$x_work/install.log" 2>&1 ||
    fail "install: $(tail -5 "$x_work/install.log")"

echo "== start it"
chroot "$clean" env -i DISPLAY="$DISPLAY" HOME=/root /usr/bin/quilox >"$x_work/run.log" 2>&1 &
x_pids+=($!)
wait_until 20 xdotool search --onlyvisible --class quilox ||
    fail "no window of the installed program: $(cat "$x_work/run.log")"
title=$(window_title "$(xdotool search --onlyvisible --class quilox | head -1)")
[ "$title" = "$CAPTION" ] || fail "the window is titled '$title'"
echo "ok: installed on a clean Debian 12 and started: a window titled $CAPTION shows"
