#!/usr/bin/env bash
# CPack's .deb declares its run-time dependencies and version 1.00; unpacked
# into an empty root, the program in it starts and shows its splash.
# Usage: deb.sh BUILD_DIR APP_ID ARTWORK_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/xsession.sh"
build="$1" id="$2" art="$3"

x_start
(cd "$x_work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$x_work/pkg" >cpack.log 2>&1) ||
    fail "cpack: $(cat "$x_work/cpack.log")"
deb=$(ls "$x_work"/pkg/*.deb)
ok "built $(basename "$deb")"

[ "$(dpkg-deb -f "$deb" Version)" = "1.00" ] || fail "version is $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for pkg in libqt6core6 libqt6gui6 libqt6widgets6 libc6 libstdc++6 fonts-noto-cjk; do
    [[ ", $depends," == *", $pkg"[\ ,]* ]] || fail "Depends lacks $pkg: $depends"
done
ok "version 1.00; Depends: $depends"

contents=$(dpkg-deb -c "$deb")
for f in usr/bin/quilox "usr/share/applications/$id.desktop" \
    "usr/share/metainfo/$id.metainfo.xml" "usr/share/icons/hicolor/32x32/apps/$id.png"; do
    grep -q "\./$f\$" <<<"$contents" || fail "the package lacks /$f"
done
ok "the package holds the program, desktop entry, metainfo and icon"

# Every dependency must be installable from the archive this machine uses.
apt-get install --simulate --no-install-recommends "$deb" >"$x_work/apt.log" 2>&1 ||
    fail "the dependencies cannot be met: $(tail -5 "$x_work/apt.log")"
ok "apt can install it with its dependencies"

root="$x_work/root"
dpkg-deb -x "$deb" "$root"
! ldd "$root/usr/bin/quilox" | grep -q 'not found' || fail "unresolved libraries: $(ldd "$root/usr/bin/quilox")"
launch "$root/usr/bin/quilox"
convert "$art/splash.jpg" -crop 600x420+0+0 +repage "$x_work/splash_ref.png"
started() {
    local w
    w=$(xdotool search --onlyvisible --pid "$pid" | head -1) && [ -n "$w" ] &&
        [ "$(window_title "$w")" = "$CAPTION" ] && grab_client "$w" "$x_work/splash.png" &&
        [ "$(compare -metric AE -fuzz 6% "$x_work/splash.png" "$x_work/splash_ref.png" null: 2>&1)" \
            -lt 1000 ]
}
wait_until 20 started || fail "the packaged program showed no splash: $(cat "$x_work/program.log")"
ok "the packaged program starts and shows its splash"
