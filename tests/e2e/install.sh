#!/usr/bin/env bash
# `cmake --install` puts the program, its desktop entry, theme icon, AppStream
# metainfo, manual page, copyright and changelog in place, and the validators
# accept them.
# Usage: install.sh BUILD_DIR APP_ID ARTWORK_DIR
set -euo pipefail
build="$1" id="$2" art="$3"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
ok() { echo "ok: $*"; }

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
desktop="$root/usr/share/applications/$id.desktop"
metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
icon="$root/usr/share/icons/hicolor/32x32/apps/$id.png"
for f in "$root/usr/bin/quilox" "$desktop" "$metainfo" "$icon" "$root/usr/share/man/man6/quilox.6.gz" \
    "$root/usr/share/man/ja/man6/quilox.6.gz" \
    "$root/usr/share/doc/quilox/copyright" "$root/usr/share/doc/quilox/changelog.gz"; do
    [ -f "$f" ] || fail "not installed: ${f#"$root"}"
done
[ -x "$root/usr/bin/quilox" ] || fail "the program is not executable"
ok "program, desktop entry, metainfo, icon, manual page, copyright and changelog installed"

desktop-file-validate "$desktop" || fail "desktop-file-validate"
ok "desktop-file-validate passes"
# Pedantic, with one known note: Debian 12's AppStream (0.16) predates the
# <developer> element of AppStream 1.0, which the metainfo has beside
# <developer_name>.
report=$(appstreamcli validate --pedantic --no-net --format yaml "$metainfo") ||
    fail "appstreamcli validate: $report"
issues=$(awk '/^- tag: /{tag=$3} /^  hint: /{print tag " " $2}' <<<"$report" | sort)
expected="unknown-tag developer"
[ "$issues" = "$expected" ] || fail "appstreamcli validate --pedantic reports: $issues"
ok "appstreamcli validate --pedantic passes, with only its note on <developer>"

entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry 'Name\[ja\]')" = '今月のＱＵＩＬＯＸ１' ] || fail "Name[ja] is '$(entry 'Name\[ja\]')'"
[ "$(entry Icon)" = "$id" ] || fail "Icon is '$(entry Icon)'"
[ "$(entry Exec)" = quilox ] || fail "Exec is '$(entry Exec)'"
grep -q "<id>$id</id>" "$metainfo" || fail "metainfo id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch $id.desktop"
grep -q '<release version="1.00"' "$metainfo" || fail "metainfo has no release 1.00"
ok "entry named 今月のＱＵＩＬＯＸ１, icon and metainfo under $id, release 1.00"

[ -n "$(entry Keywords)" ] && [ -n "$(entry 'Keywords\[ja\]')" ] || fail "the entry lacks Keywords in English or Japanese"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "the metainfo's licence is not MIT"
grep -q '<developer id="[a-z.]*">' "$metainfo" || fail "the metainfo names no developer id"
for control in pointing keyboard; do
    grep -q "<control>$control</control>" "$metainfo" || fail "the metainfo lacks the $control control"
done
ok "keywords in both languages; the metainfo declares MIT, the developer, the mouse and the keyboard"

# Each screenshot is one of the README's pictures, at its address under the
# home page (docs/ published there), with a caption in English and Japanese.
homepage=$(sed -n 's|.*<url type="homepage">\(.*\)</url>.*|\1|p' "$metainfo")
shots=$(tr -d '\n' <"$metainfo" | grep -o '<screenshot[ >].*</screenshots>' | sed 's|</screenshot>|&\n|g')
count=0
while read -r shot; do
    [[ "$shot" == *"<screenshot"* ]] || continue
    url=$(sed -n 's|.*<image type="source">\([^<]*\)</image>.*|\1|p' <<<"$shot")
    [[ "$url" == "${homepage}screenshots/"* ]] || fail "screenshot $url is not under ${homepage}screenshots/"
    picture="docs/screenshots/${url#"${homepage}screenshots/"}"
    [ -f "$source_dir/$picture" ] || fail "screenshot $url: there is no $picture"
    grep -q "($picture)" "$source_dir/README.md" || fail "screenshot $url: the README does not show $picture"
    grep -q '<caption>[^<]' <<<"$shot" && grep -q '<caption xml:lang="ja">[^<]' <<<"$shot" ||
        fail "screenshot $url lacks a caption in English or Japanese"
    count=$((count + 1))
done <<<"$shots"
pictures=$(grep -o '(docs/screenshots/[^)]*)' "$source_dir/README.md" | sort -u | wc -l)
[ "$count" -eq "$pictures" ] || fail "the metainfo has $count screenshots, the README $pictures pictures"
[ "$(grep -c '<screenshot type="default">' "$metainfo")" = 1 ] || fail "not exactly one default screenshot"
ok "$count captioned screenshots, the README's pictures under ${homepage}screenshots/"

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
