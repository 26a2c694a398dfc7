#!/usr/bin/env bash
# `cmake --install` puts the program, its desktop entry, theme icon and
# AppStream metainfo in place, and the validators accept them.
# Usage: install.sh BUILD_DIR APP_ID ARTWORK_DIR
set -euo pipefail
build="$1" id="$2" art="$3"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
ok() { echo "ok: $*"; }

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
desktop="$root/usr/share/applications/$id.desktop"
metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
icon="$root/usr/share/icons/hicolor/32x32/apps/$id.png"
for f in "$root/usr/bin/quilox" "$desktop" "$metainfo" "$icon"; do
    [ -f "$f" ] || fail "not installed: ${f#"$root"}"
done
[ -x "$root/usr/bin/quilox" ] || fail "the program is not executable"
ok "program, desktop entry, metainfo and icon installed"

desktop-file-validate "$desktop" || fail "desktop-file-validate"
ok "desktop-file-validate passes"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
ok "appstreamcli validate passes"

entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry 'Name\[ja\]')" = '今月のＱＵＩＬＯＸ１' ] || fail "Name[ja] is '$(entry 'Name\[ja\]')'"
[ "$(entry Icon)" = "$id" ] || fail "Icon is '$(entry Icon)'"
[ "$(entry Exec)" = quilox ] || fail "Exec is '$(entry Exec)'"
grep -q "<id>$id</id>" "$metainfo" || fail "metainfo id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch $id.desktop"
grep -q '<release version="1.00"' "$metainfo" || fail "metainfo has no release 1.00"
ok "entry named 今月のＱＵＩＬＯＸ１, icon and metainfo under $id, release 1.00"

[ "$(identify -format '%m %wx%h' "$icon")" = "PNG 32x32" ] || fail "icon is $(identify "$icon")"
diff=$(compare -metric AE "$icon" "$art/icon.xpm" null: 2>&1 || true)
[ "$diff" = 0 ] || fail "the theme icon differs from the embedded icon in $diff pixels"
ok "the theme icon is the embedded 32 x 32 icon"

# Every other size of the theme is the embedded full-colour icon of that size.
sizes=0
for embedded in "$art"/icon_*.png; do
    size=$(basename "$embedded" .png)
    size=${size#icon_}
    [ "$size" = 32 ] && continue
    themed="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$themed" ] || fail "no theme icon at ${size}x${size}"
    [ "$(identify -format '%m %wx%h' "$themed")" = "PNG ${size}x${size}" ] ||
        fail "the ${size}x${size} theme icon is $(identify "$themed")"
    diff=$(compare -metric AE "$themed" "$embedded" null: 2>&1 || true)
    [ "$diff" = 0 ] || fail "the ${size}x${size} theme icon differs from the embedded one in $diff pixels"
    sizes=$((sizes + 1))
done
[ "$sizes" -ge 7 ] || fail "the theme has the icon at $sizes sizes besides 32 x 32"
ok "the theme icon at $sizes more sizes is the embedded icon of each size"
