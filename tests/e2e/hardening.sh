#!/usr/bin/env bash
# The program is hardened as Debian builds its packages: PIE, full RELRO, stack
# protector and fortified sources.  Usage: hardening.sh PROGRAM BUILD_TYPE SANITIZE
set -euo pipefail
program="$1" build_type="$2" sanitize="$3"

failures=0
expect() {
    local what="$1"; shift
    if "$@" >/dev/null; then echo "ok: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}

header=$(readelf -hW "$program")
dynamic=$(readelf -dW "$program")
segments=$(readelf -lW "$program")
symbols=$(readelf --dyn-syms -W "$program")

expect "position-independent executable (Type DYN, PIE flag)" \
    grep -q 'Type: *DYN' <<<"$header"
expect "PIE in FLAGS_1" grep -Eq 'FLAGS_1.*PIE' <<<"$dynamic"
expect "read-only relocations (GNU_RELRO)" grep -q 'GNU_RELRO' <<<"$segments"
expect "bound now (BIND_NOW / FLAGS_1 NOW)" grep -Eq 'BIND_NOW|FLAGS_1.*NOW' <<<"$dynamic"
expect "stack protector (__stack_chk_fail)" grep -q '__stack_chk_fail' <<<"$symbols"

case "$build_type" in
Release | RelWithDebInfo | MinSizeRel)
    if [ "$sanitize" = ON ]; then
        echo "skip: fortified sources are not checked under the sanitizers, which replace them"
    else
        expect "fortified sources (*_chk symbols)" grep -Eq '__[a-z_]+_chk@' <<<"$symbols"
    fi
    ;;
*)
    echo "skip: fortified sources need an optimised build; this one is '$build_type'"
    ;;
esac

[ "$failures" -eq 0 ]
