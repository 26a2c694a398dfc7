#!/usr/bin/env bash
# The command line speaks the user's language, as the desktop's settings
# choose it (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG), with no display and
# whether or not the locale is generated: English and Japanese as they are,
# every other language in English. Usage: languages.sh PROGRAM
set -euo pipefail
program="$1"

readonly ENGLISH_USAGE='^Usage: quilox \[options\]$'
readonly JAPANESE_USAGE='^使い方: quilox \[オプション\]$'
# Kana and ideographs.
readonly JAPANESE='[\x{3040}-\x{30ff}\x{4e00}-\x{9fff}]'
japanese() { LC_ALL=C.UTF-8 grep -qP "$JAPANESE" "$@"; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# check NAME LANGUAGE(en|ja) STATUS STREAM ARGS... -- ENV...: the program
# run with ARGS in nothing but ENV ends with STATUS, and writes on STREAM
# its usage in LANGUAGE: every line English, or every line with words Japanese.
check() {
    local name="$1" language="$2" want_status="$3" stream="$4"
    shift 4
    local args=()
    while [ "$1" != "--" ]; do args+=("$1"); shift; done
    shift
    local status=0
    env -i PATH="$PATH" ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" "$@" \
        "$program" "${args[@]}" >"$work/out" 2>"$work/err" || status=$?
    local text="$work/$stream" why=""
    [ "$status" -eq "$want_status" ] || why="status $status, not $want_status"
    if [ "$language" = en ]; then
        grep -Eq -- "$ENGLISH_USAGE" "$text" || why="$why; no English usage line"
        ! japanese "$text" || why="$why; Japanese in it"
    else
        grep -Eq -- "$JAPANESE_USAGE" "$text" || why="$why; no Japanese usage line"
        # Every line with words, bar the option names' column, is Japanese.
        while IFS= read -r line; do
            [ -n "$line" ] || continue
            japanese <<<"$line" || why="$why; English line '$line'"
        done <"$text"
    fi
    if [ -n "$why" ]; then
        echo "FAIL $name: ${why#; }"
        echo "--- stdout:"; cat "$work/out"; echo "--- stderr:"; cat "$work/err"
        failures=$((failures + 1))
    else
        echo "ok $name: status $status; $(head -n 1 "$text")"
    fi
}

check "LANG=en_US.UTF-8 --help" en 0 out --help -- LANG=en_US.UTF-8
check "LANG=ja_JP.UTF-8 --help" ja 0 out --help -- LANG=ja_JP.UTF-8
check "LANG=de_DE.UTF-8 --help" en 0 out --help -- LANG=de_DE.UTF-8
check "no locale at all --help" en 0 out --help --
check "LANGUAGE=ja over LANG=en_US.UTF-8" ja 0 out --help -- LANG=en_US.UTF-8 LANGUAGE=ja
check "LANGUAGE=en over LANG=ja_JP.UTF-8" en 0 out --help -- LANG=ja_JP.UTF-8 LANGUAGE=en
check "LANGUAGE=de:ja, LC_ALL=C.UTF-8" ja 0 out --help -- LC_ALL=C.UTF-8 LANGUAGE=de:ja
check "LC_ALL=ja_JP.UTF-8 over LANG=en_US.UTF-8" ja 0 out --help -- LC_ALL=ja_JP.UTF-8 \
    LANG=en_US.UTF-8
check "LC_MESSAGES=ja_JP.UTF-8" ja 0 out --help -- LC_MESSAGES=ja_JP.UTF-8 LANG=en_US.UTF-8
# A mistake: its line in the language, then the usage.
check "LANG=ja_JP.UTF-8 --bogus" ja 2 err --bogus -- LANG=ja_JP.UTF-8
grep -q "^quilox: 'bogus' というオプションはありません。$" "$work/err" ||
    { echo "FAIL the Japanese line for an unknown option: $(head -n 1 "$work/err")"; failures=$((failures + 1)); }
check "LANG=de_DE.UTF-8 page3" en 2 err page3 -- LANG=de_DE.UTF-8
grep -q "^quilox: unexpected argument 'page3'\.$" "$work/err" ||
    { echo "FAIL the English line for a stray argument: $(head -n 1 "$work/err")"; failures=$((failures + 1)); }

# No display: the one line in Japanese too.
status=0
err=$(env -i PATH="$PATH" ASAN_OPTIONS="${ASAN_OPTIONS:-}" LANG=ja_JP.UTF-8 "$program" 2>&1) ||
    status=$?
if [ "$status" -eq 1 ] && [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] &&
    grep -q "^quilox: ウィンドウを開けません: ディスプレイが設定されていません" <<<"$err"; then
    echo "ok no display in Japanese: $err"
else
    echo "FAIL no display in Japanese (status $status): $err"; failures=$((failures + 1))
fi

[ "$failures" -eq 0 ]
