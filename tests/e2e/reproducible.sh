#!/usr/bin/env bash
# The .deb built twice from the last commit, as the README builds it, in two
# fresh clones at different paths, one after the other, under a different
# umask, time zone and locale, is the same to the byte; the files in it carry
# the commit's time and the program holds neither build folder's path.
# Uncommitted changes are not part of it: it builds the commit.
# Usage: reproducible.sh SOURCE_DIR
set -euo pipefail
src="$1"

fail() { echo "FAIL: $*" >&2; exit 1; }
ok() { echo "ok: $*"; }
skip() { echo "SKIP: $*"; exit 77; }

command -v git >/dev/null || skip "git is not installed"
commit=$(git -C "$src" rev-parse --verify -q HEAD 2>/dev/null) || skip "$src is not a git checkout"
epoch=$(git -C "$src" log -1 --format=%ct "$commit")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The build takes its date from the commit, not from whoever runs the test.
unset SOURCE_DATE_EPOCH

# build DIR UMASK TZ LOCALE: clone the commit into DIR, build and pack it.
build() {
    local dir="$1" log="$work/$(basename "$1").log" start=$SECONDS
    git clone -q --no-checkout "$src" "$dir"
    git -C "$dir" -c advice.detachedHead=false checkout -q "$commit"
    (
        cd "$dir" && umask "$2" && export TZ="$3" LC_ALL="$4"
        cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILOX_TESTS=OFF &&
            cmake --build build/release -j2 && (cd build/release && cpack -G DEB)
    ) >"$log" 2>&1 || fail "the build in $dir failed: $(tail -20 "$log")"
    ok "built in $dir ($((SECONDS - start)) s)"
}
first="$work/a/quilox"
second="$work/second-build/nested/source"
build "$first" 022 UTC C.UTF-8
build "$second" 002 JST-9 C
deb1="$first/build/release/quilox_1.00_amd64.deb"
deb2="$second/build/release/quilox_1.00_amd64.deb"

# Where they differ, say in which member and file, for the next person to fix.
explain() {
    local x
    for x in 1 2; do
        local deb="deb$x"
        mkdir -p "$work/x$x/data"
        (cd "$work/x$x" && ar x "${!deb}" && tar -xf data.tar.* -C data && tar -xf control.tar.* ./md5sums)
        ar tv "${!deb}" >"$work/x$x/members"
        tar -tvf "$work"/x$x/data.tar.* --full-time >"$work/x$x/files"
    done
    diff "$work/x1/members" "$work/x2/members" || true
    diff "$work/x1/files" "$work/x2/files" || true
    diff "$work/x1/md5sums" "$work/x2/md5sums" || true
}
if ! cmp "$deb1" "$deb2"; then
    explain
    fail "the two packages differ"
fi
ok "the two packages are the same to the byte ($(stat -c %s "$deb1") bytes)"

# The same dates would also come from a date fixed in the build; they must be
# the commit's.
while read -r _ _ _ month day time year name; do
    [ "$(date -u -d "$month $day $year $time" +%s)" -le "$epoch" ] &&
        [ "$(date -u -d "$month $day $year $time" +%s)" -gt $((epoch - 60)) ] ||
        fail "$name is dated $month $day $time $year, not the commit's $(date -u -d "@$epoch")"
done < <(TZ=UTC ar tv "$deb1")
stamps=$(dpkg-deb --fsys-tarfile "$deb1" | TZ=UTC tar -tv --full-time | awk '{print $4 " " $5}' | sort -u)
[ "$stamps" = "$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')" ] ||
    fail "the packed files are dated $stamps, not the commit's $(date -u -d "@$epoch")"
ok "every member and file is dated $(date -u -d "@$epoch"), the commit's time"

dpkg-deb --fsys-tarfile "$deb1" | tar -xO ./usr/bin/quilox >"$work/quilox"
! grep -a -q -e "$work" -e "$src" "$work/quilox" || fail "the program holds a build path"
ok "the program holds no build path"
