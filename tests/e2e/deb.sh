#!/usr/bin/env bash
# CPack's .deb declares its run-time dependencies and version 1.00; lintian
# finds no error or warning in it; its manual page reads without a warning,
# its copyright holds the project's licence, and its changelog lists the
# releases the AppStream metainfo lists. Unpacked into an empty root, the
# program in it starts and shows its splash.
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
    "usr/share/metainfo/$id.metainfo.xml" "usr/share/icons/hicolor/32x32/apps/$id.png" \
    usr/share/man/man6/quilox.6.gz usr/share/man/ja/man6/quilox.6.gz \
    usr/share/doc/quilox/copyright usr/share/doc/quilox/changelog.gz; do
    grep -q "\./$f\$" <<<"$contents" || fail "the package lacks /$f"
done
ok "the package holds the program, desktop entry, metainfo, icon, manual page, copyright and changelog"

# Debian's checker: no error and no warning. Its notes, if any, are shown.
lintian --fail-on error,warning --display-info --pedantic "$deb" >"$x_work/lintian.log" 2>&1 ||
    fail "lintian: $(grep -v 'root privileges' "$x_work/lintian.log")"
notes=$(grep -E '^[A-Z]: ' "$x_work/lintian.log" | tr '\n' ' ' || true)
ok "lintian finds no error and no warning${notes:+; it notes: $notes}"

root="$x_work/root"
dpkg-deb -x "$deb" "$root"
page="$root/usr/share/man/man6/quilox.6.gz"
for locale in C.UTF-8 C; do
    LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" >"$x_work/man.txt" 2>"$x_work/man.err" ||
        fail "man -l failed in the $locale locale: $(cat "$x_work/man.err")"
    [ ! -s "$x_work/man.err" ] || fail "man warns in the $locale locale: $(cat "$x_work/man.err")"
    grep -q '^ *quilox - picture feature about the fantasy RPG QUILOX1$' "$x_work/man.txt" ||
        fail "the manual page has no NAME line: $(head -5 "$x_work/man.txt")"
done
grep -q 'キャラクター紹介 (Characters)' <(LC_ALL=C.UTF-8 man -l "$page" 2>/dev/null) ||
    fail "the manual page in UTF-8 lacks the Japanese lettering"
[ "$(man -M "$root/usr/share/man" -w quilox)" = "$page" ] || fail "man does not find quilox in section 6"
ok "man quilox finds the page in section 6; it reads without a warning in UTF-8 and in ASCII"

# The Japanese page, for man -L ja: found there, and read in UTF-8 (a Japanese page has
# nothing to show in ASCII) without a warning.
page_ja="$root/usr/share/man/ja/man6/quilox.6.gz"
# MANPATH, not -M: man adds the language's folders to the former only.
found=$(LC_ALL=C.UTF-8 MANPATH="$root/usr/share/man" man -L ja -w quilox 2>&1)
[ "$found" = "$page_ja" ] || fail "man -L ja does not find the Japanese page: $found"
LC_ALL=C.UTF-8 MANPATH="$root/usr/share/man" MANWIDTH=80 man --warnings -L ja quilox \
    >"$x_work/man_ja.txt" 2>"$x_work/man_ja.err" ||
    fail "man -L ja quilox failed: $(cat "$x_work/man_ja.err")"
[ ! -s "$x_work/man_ja.err" ] || fail "man warns on the Japanese page: $(cat "$x_work/man_ja.err")"
# Read outside a ja folder (man takes the language from the path), groff has no Japanese
# rules for breaking lines and breaks only where the page allows it; it warns of a line it
# cannot break.
cp "$page_ja" "$x_work/quilox-ja.6.gz"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$x_work/quilox-ja.6.gz" >/dev/null 2>"$x_work/man_ja.err" ||
    fail "man -l failed on the Japanese page: $(cat "$x_work/man_ja.err")"
[ ! -s "$x_work/man_ja.err" ] || fail "man -l warns on the Japanese page: $(cat "$x_work/man_ja.err")"
grep -q '^ *quilox - ファンタジーRPG QUILOX1 の絵の特集$' "$x_work/man_ja.txt" ||
    fail "the Japanese page has no NAME line: $(head -5 "$x_work/man_ja.txt")"
ok "man -L ja quilox finds the Japanese page; it reads without a warning"

# The copyright file's licence is LICENSE's, word for word.
copyright="$root/usr/share/doc/quilox/copyright"
licence=$(sed -n '/^Permission is hereby granted/,$p' "$here/../../LICENSE")
packaged=$(sed -n '/^License: MIT$/,/^$/p' "$copyright" | sed -n '/^ Permission is hereby granted/,$p' |
    sed -e 's/^ \.$//' -e 's/^ //' | tr -s ' \n' ' ')
[ "$packaged" = "$(tr -s ' \n' ' ' <<<"$licence")" ] || fail "the copyright file's licence is not LICENSE's"
holder=$(sed -n 's/^Copyright (c) //p' "$here/../../LICENSE")
grep -qx "Copyright: $holder" "$copyright" || fail "the copyright file does not name '$holder'"
ok "the copyright file holds LICENSE's MIT licence and holder ($holder)"

# The changelog and the metainfo list the same releases, newest first, the
# newest being the package's version.
zcat "$root/usr/share/doc/quilox/changelog.gz" >"$x_work/changelog"
from_changelog=$(dpkg-parsechangelog -l "$x_work/changelog" --format rfc822 --all |
    sed -n 's/^Version: //p; s/^Date: //p' | paste - - | while IFS=$'\t' read -r version date; do
        echo "$version $(date -u -d "$date" +%F)"
    done)
from_metainfo=$(sed -n 's/.*<release version="\([^"]*\)".* date="\([^"]*\)".*/\1 \2/p' \
    "$root/usr/share/metainfo/$id.metainfo.xml")
[ -n "$from_metainfo" ] && [ "$from_changelog" = "$from_metainfo" ] ||
    fail "the changelog's releases ($from_changelog) are not the metainfo's ($from_metainfo)"
[ "$(head -1 <<<"$from_changelog" | cut -d ' ' -f 1)" = "$(dpkg-deb -f "$deb" Version)" ] ||
    fail "the newest release is not the package's version"
ok "changelog and metainfo list the same $(wc -l <<<"$from_changelog") releases, the newest $(head -1 <<<"$from_changelog")"

# Every dependency must be installable from the archive this machine uses.
apt-get install --simulate --no-install-recommends "$deb" >"$x_work/apt.log" 2>&1 ||
    fail "the dependencies cannot be met: $(tail -5 "$x_work/apt.log")"
ok "apt can install it with its dependencies"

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
