#!/usr/bin/env bash
# Every word of ours is translated: lupdate, run on a copy of the tree (it
# rewrites the .ts files it updates), must find no text in the code that a
# .ts file in translations/ (English, Japanese) lacks or leaves unfinished,
# and no entry for a text the code no longer has. An entry equal to its
# source is finished.
# Usage: translations_check.sh LUPDATE SOURCE_DIR [FIXTURE]
# With FIXTURE (a source file with a text no .ts file has), the check runs on
# the tree with that file added and must fail, naming the fixture's text: a
# test of the check itself.
set -euo pipefail
lupdate="$1" source_dir="$2" fixture="${3:-}"
folders=(app screens formkit resources)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# check TREE: prints one line per text that is not translated; fails if any.
check() {
    local tree="$1"
    # The same folders and options as qt_add_translations in app/CMakeLists.txt.
    (cd "$tree" && "$lupdate" -I . -locations none "${folders[@]}" -ts translations/*.ts) \
        >"$work/lupdate.log" 2>&1 || {
        cat "$work/lupdate.log"
        echo "lupdate failed"
        return 2
    }
    python3 - "$tree"/translations/*.ts <<'PY'
import sys, os
import xml.etree.ElementTree as ET
bad = 0
for path in sys.argv[1:]:
    name = os.path.basename(path)
    for context in ET.parse(path).getroot().iter("context"):
        for message in context.iter("message"):
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else "missing"
            text = message.findtext("source")
            if kind in ("unfinished", "missing") or not (translation.text or "").strip():
                print(f"untranslated in {name}: {context.findtext('name')}: {text}")
                bad += 1
            elif kind in ("vanished", "obsolete"):
                print(f"no longer in the code, in {name}: {context.findtext('name')}: {text}")
                bad += 1
sys.exit(1 if bad else 0)
PY
}

tree="$work/tree"
mkdir -p "$tree"
for folder in "${folders[@]}" translations; do
    cp -r "$source_dir/$folder" "$tree/"
done

if [ -z "$fixture" ]; then
    check "$tree"
    echo "ok: every text of ours is translated in English and Japanese"
    exit 0
fi

cp "$fixture" "$tree/screens/"
status=0
check "$tree" >"$work/report" || status=$?
cat "$work/report"
text="$(grep -o 'tr("[^"]*")' "$fixture" | head -n 1 | sed 's/^tr("//; s/")$//')"
for file in quilox_en.ts quilox_ja.ts; do
    if [ "$status" -ne 1 ] || ! grep -qF "untranslated in $file: UntranslatedFixture: $text" "$work/report"; then
        echo "FAIL: the check let the fixture's text \"$text\" pass in $file (status $status)"
        exit 1
    fi
done
echo "ok: the check finds the fixture's untranslated text \"$text\" in both files"
