#!/usr/bin/env bash
# Runs .ci/run on a fresh clone of this repository's HEAD inside a brand-new
# Debian 12 root (debootstrap, minimal), as CI would on a new machine: every
# package the tests need must come from the project's own install steps.
# Needs root and Debian's package mirror.
# Usage: scripts/fresh-root-ci.sh [BASE_ROOT]
#   BASE_ROOT: a minimal bookworm root made earlier by debootstrap, copied
#   afresh for this run (saves the download); without it one is made.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
readonly MIRROR=http://deb.debian.org/debian
command -v debootstrap >/dev/null || "$root/scripts/deps.sh" debootstrap

work="$(mktemp -d /var/tmp/quilox-fresh-root.XXXXXX)"
clean="$work/root"
mounts=(proc sys dev dev/pts dev/shm)
unmount() {
    local i
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        mountpoint -q "$clean/${mounts[i]}" && umount -l "$clean/${mounts[i]}"
    done
    # Never delete through a mount that is still there.
    for m in "${mounts[@]}"; do mountpoint -q "$clean/$m" && return; done
    rm -rf "$work"
}
trap unmount EXIT

if [ $# -gt 0 ]; then
    cp -a "$1" "$clean"
else
    debootstrap --variant=minbase bookworm "$clean" "$MIRROR" >"$work/debootstrap.log" 2>&1 ||
        { tail -3 "$work/debootstrap.log"; exit 1; }
fi
readonly checkout=/srv/quilox
mkdir -p "$clean$checkout"
git clone -q "$root" "$clean$checkout/quilox"
mount -t proc proc "$clean/proc"
mount --rbind /sys "$clean/sys"
mount --bind /dev "$clean/dev"
mount --bind /dev/pts "$clean/dev/pts"
mount -t tmpfs tmpfs "$clean/dev/shm"
cp /etc/resolv.conf "$clean/etc/resolv.conf"

start=$(date +%s)
status=0
chroot "$clean" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root CI=true LANG=C.UTF-8 \
    bash -c "cd $checkout/quilox && bash .ci/run" || status=$?
echo "== .ci/run in a fresh Debian 12 root: status $status after $(($(date +%s) - start)) s"
exit "$status"
