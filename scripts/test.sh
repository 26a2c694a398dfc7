#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: once with
# warnings as errors (Ninja), once under AddressSanitizer and
# UndefinedBehaviorSanitizer with CMake's default generator, so that the
# build keeps working with plain Makefiles too; then the tests that run the
# drawing thread once more under ThreadSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/packages.sh"
"$root/scripts/deps.sh" "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

jobs="$(nproc)"
run_suite() {
    local name="$1"; shift
    local build="$root/build/$name"
    echo "== $name build"
    cmake -S "$root" -B "$build" -DQUILOX_WERROR=ON "$@" >/dev/null
    cmake --build "$build" -j "$jobs"
    echo "== $name tests"
    (cd "$build" && ctest --output-on-failure -j "$jobs")
    # The monkey's seeds and the counts of each kind of input it made.
    grep -h -E '^(replay: |events: |  .*\(floor)' "$build/Testing/Temporary/LastTest.log" || true
}

run_suite ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite sanitize -DCMAKE_BUILD_TYPE=Debug -DQUILOX_SANITIZE=ON

# The suites that draw pictures on the drawing thread, under ThreadSanitizer.
readonly thread_tests=(test_drawing test_presentation test_screens)
echo "== thread build"
cmake -S "$root" -B "$root/build/thread" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DQUILOX_SANITIZE_THREAD=ON -DQUILOX_WERROR=ON >/dev/null
cmake --build "$root/build/thread" -j "$jobs" --target "${thread_tests[@]}"
echo "== thread tests"
(cd "$root/build/thread" &&
    ctest --output-on-failure -j "$jobs" -R '^(test_drawing|test_presentation_.*|test_screens_scale1_5)$')
