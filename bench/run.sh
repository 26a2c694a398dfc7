#!/usr/bin/env bash
# Builds the program and the benchmark programs in release mode, then prints
# the performance table. Each figure is the median of RUNS runs (default 5);
# the peers run in the same session, on the same private Xvfb display, with
# no window manager, except in full screen, which a window manager carries
# out: those rows run on an Xvfb of the screen's size with openbox.
# Usage: bash bench/run.sh [RUNS]
# QUILOX_BENCH_BUILD names the build folder (default build/bench). The
# full-screen page turns are also timed with the program of the commit before
# pictures were drawn at the screen's size (before_commit), built from its
# sources with this bench's page-turn program in a second build folder
# (QUILOX_BENCH_BEFORE_BUILD, default the first one's name with -before).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/packages.sh"
"$root/scripts/deps.sh" "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"

runs="${1:-5}"
idle_seconds=10
screen_w=1024
screen_h=768
build="${QUILOX_BENCH_BUILD:-$root/build/bench}"
before_commit=8e61f79
before="${QUILOX_BENCH_BEFORE_BUILD:-$build-before}"

echo "== release build in $build" >&2
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILOX_WERROR=ON \
    -DQUILOX_TESTS=OFF -DQUILOX_BENCH=ON >/dev/null
cmake --build "$build" >&2
quilox="$build/quilox"
minimal="$build/bench/quilox_bench_minimal"
watch="$build/bench/quilox_bench_watch"
turn="$build/bench/quilox_bench_turn"
full_screen="$build/bench/quilox_bench_full_screen"
splash="$build/resources/artwork/splash.jpg"

echo "== release build of $before_commit in $before" >&2
# Extracted once: extracting again would make every file new to the build.
if [ "$(cat "$before/src.commit" 2>/dev/null)" != "$before_commit" ]; then
    rm -rf "$before/src"
    mkdir -p "$before/src"
    git -C "$root" archive "$before_commit" | tar -x -C "$before/src"
    echo "$before_commit" >"$before/src.commit"
fi
# The same bench code times both programs; a file copied only when it
# changed leaves the rest of the build as it was.
for f in "$root"/bench/*; do
    cmp -s "$f" "$before/src/bench/${f##*/}" || cp "$f" "$before/src/bench/"
done
cmake -S "$before/src" -B "$before/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILOX_WERROR=ON \
    -DQUILOX_TESTS=OFF -DQUILOX_BENCH=ON >/dev/null
cmake --build "$before/build" --target quilox_bench_turn >&2
turn_before="$before/build/bench/quilox_bench_turn"

# -noreset: with no client left between two runs, an X server that resets
# refuses the next connection for a moment.
display=90
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
runtime_dir="$(mktemp -d)"
# The X servers and window managers still running; the exit ends them.
x_pids=("$xvfb_pid")
trap 'kill "${x_pids[@]}" 2>/dev/null; rm -rf "$runtime_dir"' EXIT
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$runtime_dir"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The client points of the screens' buttons, from the screen definitions.
declare -A point
while read -r name x y; do point[$name]="$x $y"; done < <("$turn" --points)
read -r client_w client_h <<<"${point[client_size]}"
ox=$(((screen_w - client_w) / 2))
oy=$(((screen_h - client_h) / 2))

echo "== start-up: exec to the splash on the screen" >&2
mapfile -t probes < <("$minimal" --pixels 40,40 560,40 300,210 40,380 560,380)
startup() { "$watch" "$ox,$oy" "${probes[@]}" -- "$@" 2>/dev/null; }
start_quilox=() start_minimal=() start_feh=()
startup "$quilox" >/dev/null; startup "$minimal" "$ox,$oy" >/dev/null # warm the caches
for _ in $(seq "$runs"); do
    start_quilox+=("$(startup "$quilox")")
    start_minimal+=("$(startup "$minimal" "$ox,$oy")")
    start_feh+=("$(startup feh -g "600x421+$ox+$oy" "$splash")")
done
startup_quilox=$(printf '%s\n' "${start_quilox[@]}" | median)
startup_minimal=$(printf '%s\n' "${start_minimal[@]}" | median)
startup_feh=$(printf '%s\n' "${start_feh[@]}" | median)

echo "== page turns" >&2
declare -A t
while read -r key value; do t[$key]=$value; done < <("$turn" "$runs")

echo "== page turns at scale 2 and 1.5" >&2
# A second display with room for a window of twice the size.
display_scaled=$((display + 1))
while [ -e "/tmp/.X$display_scaled-lock" ] || [ -e "/tmp/.X11-unix/X$display_scaled" ]; do
    display_scaled=$((display_scaled + 1))
done
Xvfb ":$display_scaled" -screen 0 2560x1600x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_scaled_pid=$!
x_pids+=("$xvfb_scaled_pid")
for _ in $(seq 100); do DISPLAY=":$display_scaled" xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
declare -A t2 t15
while read -r key value; do t2[$key]=$value; done < <(DISPLAY=":$display_scaled" QT_SCALE_FACTOR=2 "$turn" "$runs")
while read -r key value; do t15[$key]=$value; done < <(DISPLAY=":$display_scaled" QT_SCALE_FACTOR=1.5 "$turn" "$runs")

echo "== start-up and tour at scale 2" >&2
ox2=$(((2560 - 2 * client_w) / 2))
oy2=$(((1600 - 2 * client_h) / 2))
mapfile -t probes2 < <("$minimal" --pixels2x 80,80 1120,80 600,420 80,760 1120,760)
startup2() {
    DISPLAY=":$display_scaled" QT_SCALE_FACTOR=2 "$watch" "$ox2,$oy2" "${probes2[@]}" -- "$@" 2>/dev/null
}
start2_quilox=() start2_minimal=()
startup2 "$quilox" >/dev/null; startup2 "$minimal" "$((ox2 / 2)),$((oy2 / 2))" >/dev/null
for _ in $(seq "$runs"); do
    start2_quilox+=("$(startup2 "$quilox")")
    start2_minimal+=("$(startup2 "$minimal" "$((ox2 / 2)),$((oy2 / 2))")")
done
startup2_quilox=$(printf '%s\n' "${start2_quilox[@]}" | median)
startup2_minimal=$(printf '%s\n' "${start2_minimal[@]}" | median)

echo "== tour, peak memory and idle wake-ups" >&2
switches() { awk '/ctxt_switches/ { s += $2 } END { print s }' /proc/"$1"/task/*/status; }
wakeups() {
    local before after
    before=$(switches "$1")
    sleep "$idle_seconds"
    after=$(switches "$1")
    awk -v d=$((after - before)) -v s="$idle_seconds" 'BEGIN { print d / s }'
}
hwm() { awk '/VmHWM/ { print $2 / 1024 }' /proc/"$1"/status; }
threads() { find /proc/"$1"/task -mindepth 1 -maxdepth 1 | wc -l; }
# 1 if the program runs its drawing thread (Qt names the thread after its
# object name), else 0.
drawing_thread() { cat /proc/"$1"/task/*/comm 2>/dev/null | grep -c '^quilox drawing$' || true; }
m() { printf '%s\n' "$@" | median; }
# The tour's clicks, at the scale (tour_num / tour_den) and origin of the
# display it runs on; its pauses times tour_pace.
tour_num=1 tour_den=1 tour_ox=$ox tour_oy=$oy tour_pace=1
click() {
    local x y
    read -r x y <<<"${point[$1]}"
    xdotool mousemove $((tour_ox + x * tour_num / tour_den)) $((tour_oy + y * tour_num / tour_den)) \
        click 1
    sleep "$(awk -v s="${2:-0.6}" -v p="$tour_pace" 'BEGIN { print s * p }')"
}
# A click on a menu entry counts in sections_shown when another window took
# the menu's place.
sections_shown=0
enter_section() {
    local menu
    menu=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true)
    click "$1" 1
    [ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true)" = "$menu" ] ||
        sections_shown=$((sections_shown + 1))
}
# on_menu runs when the tour is back on the menu.
on_menu=true
tour() {
    click splash 1.2
    enter_section menu_character
    for _ in 1 2 3; do click viewer_next; done
    click viewer_menu 1
    "$on_menu"
    enter_section menu_system
    for _ in 1 2 3; do click viewer_next; done
}
rss_quilox=() rss_minimal=() idle_menu=() idle_viewer=() idle_minimal=()
threads_quilox=() threads_minimal=() drawing_windowed=0
for _ in $(seq "$runs"); do
    "$quilox" & pid=$!
    sleep 1.5
    tour
    idle_viewer+=("$(wakeups "$pid")")
    click viewer_menu 1
    idle_menu+=("$(wakeups "$pid")")
    rss_quilox+=("$(hwm "$pid")")
    threads_quilox+=("$(threads "$pid")")
    drawing_windowed=$((drawing_windowed + $(drawing_thread "$pid")))
    kill "$pid"; wait "$pid" 2>/dev/null || true

    "$minimal" "$ox,$oy" & pid=$!
    sleep 1.5
    idle_minimal+=("$(wakeups "$pid")")
    rss_minimal+=("$(hwm "$pid")")
    threads_minimal+=("$(threads "$pid")")
    kill "$pid"; wait "$pid" 2>/dev/null || true
done

# The same tour on the display of scale 2, beside the minimal window there.
rss2_quilox=() rss2_minimal=()
tour_num=2 tour_ox=$ox2 tour_oy=$oy2
for _ in $(seq "$runs"); do
    DISPLAY=":$display_scaled" QT_SCALE_FACTOR=2 "$quilox" & pid=$!
    sleep 1.5
    DISPLAY=":$display_scaled" tour
    DISPLAY=":$display_scaled" click viewer_menu 1
    rss2_quilox+=("$(hwm "$pid")")
    kill "$pid"; wait "$pid" 2>/dev/null || true
    DISPLAY=":$display_scaled" QT_SCALE_FACTOR=2 "$minimal" "$((ox2 / 2)),$((oy2 / 2))" & pid=$!
    sleep 1.5
    rss2_minimal+=("$(hwm "$pid")")
    kill "$pid"; wait "$pid" 2>/dev/null || true
done
kill "$xvfb_scaled_pid" 2>/dev/null || true
wait "$xvfb_scaled_pid" 2>/dev/null || true
x_pids=("$xvfb_pid")
# What one section's four pages take at 2x, as RGB32 images.
pages2x_mib=$(awk 'BEGIN { printf "%.2f", 4 * 1200 * 842 * 4 / 1048576 }')

echo "== full screen, F11 to the first whole frame, at 1920 × 1080 and 3840 × 2160" >&2
wm_config="$runtime_dir/openbox.xml"
cat >"$wm_config" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <desktops><number>1</number></desktops>
</openbox_config>
XML
# start_screen W H: a private Xvfb of that size with openbox running on it;
# sets fs_display. stop_screen ends both.
start_screen() {
    fs_display=$((display + 1))
    while [ -e "/tmp/.X$fs_display-lock" ] || [ -e "/tmp/.X11-unix/X$fs_display" ]; do
        fs_display=$((fs_display + 1))
    done
    Xvfb ":$fs_display" -screen 0 "${1}x${2}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
    fs_xvfb_pid=$!
    x_pids+=("$fs_xvfb_pid")
    for _ in $(seq 100); do DISPLAY=":$fs_display" xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    DISPLAY=":$fs_display" openbox --sm-disable --config-file "$wm_config" >/dev/null 2>&1 &
    fs_wm_pid=$!
    x_pids+=("$fs_wm_pid")
    for _ in $(seq 100); do wm_running && break; sleep 0.1; done
    wm_running || { echo "openbox did not start on :$fs_display" >&2; exit 1; }
}
wm_running() { DISPLAY=":$fs_display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
stop_screen() {
    kill "$fs_wm_pid" "$fs_xvfb_pid" 2>/dev/null || true
    wait "$fs_wm_pid" "$fs_xvfb_pid" 2>/dev/null || true
    x_pids=("$xvfb_pid")
}
# Points of the page, in layout pixels, that the watcher looks at in full
# screen, beside the black on either side.
fs_points=(40,40 560,40 300,210 40,380 560,380)
# f11 SIZE: F11 on page 1 of the first section, windowed at 100 % until then,
# for the program and for the minimal window; medians into f11_quilox and
# f11_minimal. The program gets there with the keys of the splash and the menu.
declare -A f11_quilox f11_minimal f11_minimal_hwm
f11() {
    local q=() w=() w_hwm=() probes
    mapfile -t probes < <("$full_screen" --probes "$1" "${fs_points[@]}")
    for _ in $(seq "$runs"); do
        DISPLAY=":$fs_display" "$quilox" & pid=$!
        sleep 1.5
        DISPLAY=":$fs_display" xdotool key Return
        sleep 1.2
        DISPLAY=":$fs_display" xdotool key 1
        sleep 1.5
        q+=("$(DISPLAY=":$fs_display" "$watch" --key F11 0,0 "${probes[@]}")")
        kill "$pid"; wait "$pid" 2>/dev/null || true

        DISPLAY=":$fs_display" "$full_screen" & pid=$!
        sleep 1.5
        w+=("$(DISPLAY=":$fs_display" "$watch" --key F11 0,0 "${probes[@]}")")
        w_hwm+=("$(hwm "$pid")")
        kill "$pid"; wait "$pid" 2>/dev/null || true
    done
    f11_quilox[$1]=$(m "${q[@]}")
    f11_minimal[$1]=$(m "${w[@]}")
    f11_minimal_hwm[$1]=$(m "${w_hwm[@]}")
}
start_screen 1920 1080
f11 1920x1080
stop_screen
large_w=3840 large_h=2160
start_screen "$large_w" "$large_h"
f11 "${large_w}x$large_h"

echo "== full screen at 3840 × 2160: F11 to the page drawn at the screen's size, first and again" >&2
# Points where the drawn page differs from the scaled one that shows until
# the drawing comes; the first F11 of a run starts the drawing thread, the
# second (after Escape) finds it running.
mapfile -t drawn_probes < <(DISPLAY=":$fs_display" "$full_screen" --probes-drawn "${large_w}x$large_h")
[ "${#drawn_probes[@]}" -gt 0 ] || { echo "no points tell the drawn page from the scaled one" >&2; exit 1; }
drawn_first=() drawn_again=()
for _ in $(seq "$runs"); do
    DISPLAY=":$fs_display" "$quilox" & pid=$!
    sleep 1.5
    DISPLAY=":$fs_display" xdotool key Return
    sleep 1.2
    DISPLAY=":$fs_display" xdotool key 1
    sleep 1.5
    drawn_first+=("$(DISPLAY=":$fs_display" "$watch" --key F11 0,0 "${drawn_probes[@]}")")
    DISPLAY=":$fs_display" xdotool key Escape
    sleep 1.5
    drawn_again+=("$(DISPLAY=":$fs_display" "$watch" --key F11 0,0 "${drawn_probes[@]}")")
    kill "$pid"; wait "$pid" 2>/dev/null || true
done

echo "== full screen at 3840 × 2160: page turns, the wipe's floor, the tour's memory" >&2
declare -A tf floor
while read -r key value; do tf[$key]=$value; done < <(DISPLAY=":$fs_display" "$turn" --full-screen "$runs")
[ -n "${tf[unwatched_pass_ms]:-}" ] || { echo "the full-screen page turns failed" >&2; exit 1; }
# The same turns with the build before the drawing, on the same screen.
declare -A tb
while read -r key value; do tb[$key]=$value; done < <(DISPLAY=":$fs_display" "$turn_before" --full-screen "$runs")
[ -n "${tb[unwatched_pass_ms]:-}" ] || { echo "the full-screen page turns of $before_commit failed" >&2; exit 1; }
while read -r key value; do floor[$key]=$value; done < <(
    DISPLAY=":$fs_display" "$full_screen" --strip-floor "$runs" "${tf[strip_px]}")
[ -n "${floor[floor_pass_ms]:-}" ] || { echo "the wipe's floor failed" >&2; exit 1; }
# The tour's clicks through the fit: the scale is the ratio of the sides
# that fill the screen, the page centred along the other.
if [ $((large_w * client_h)) -ge $((large_h * client_w)) ]; then
    tour_num=$large_h tour_den=$client_h
else
    tour_num=$large_w tour_den=$client_w
fi
tour_ox=$(((large_w - client_w * tour_num / tour_den) / 2))
tour_oy=$(((large_h - client_h * tour_num / tour_den) / 2))
# Every screen decodes its pictures at about 5 device pixels a layout pixel.
tour_pace=2.5
# A screen shown again once came back windowed (see docs/benchmarks.md):
# should one do so again, F11 as a user would press it keeps the tour full
# screen, and the table counts how often it was needed.
f11_again=0
full_screen_again() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$pid"); do
        xprop -id "$w" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN && return
    done
    xdotool key F11
    f11_again=$((f11_again + 1))
    sleep "$tour_pace"
}
on_menu=full_screen_again
rss_fs=() threads_fs=() drawing_fs=0
sections_shown=0
for _ in $(seq "$runs"); do
    DISPLAY=":$fs_display" "$quilox" & pid=$!
    sleep 1.5
    DISPLAY=":$fs_display" xdotool key F11
    sleep 1.5
    DISPLAY=":$fs_display" tour
    DISPLAY=":$fs_display" click viewer_menu 1
    rss_fs+=("$(hwm "$pid")")
    threads_fs+=("$(threads "$pid")")
    drawing_fs=$((drawing_fs + $(drawing_thread "$pid")))
    kill "$pid"; wait "$pid" 2>/dev/null || true
done
on_menu=true
stop_screen

kib() { awk -v b="$1" 'BEGIN { printf "%.0f KiB", b / 1024 }'; }
stripped="$(mktemp)"
strip -o "$stripped" "$quilox"
size_quilox=$(stat -c %s "$quilox")
size_stripped=$(stat -c %s "$stripped")
strip -o "$stripped" "$minimal"
size_minimal_stripped=$(stat -c %s "$stripped")
rm -f "$stripped"
size_artwork=$(cat "$build"/resources/artwork/* | wc -c)
count_artwork=$(find "$build"/resources/artwork -type f | wc -l)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f×", a / b }'; }
cat <<TABLE

Medians of $runs runs; Xvfb ${screen_w}×${screen_h}×24, no window manager; full screen on Xvfb 1920×1080×24 and ${large_w}×${large_h}×24 with openbox.

| Figure | 今月のＱＵＩＬＯＸ１ | Peer | Ratio | Target |
|---|---|---|---|---|
| Start-up: exec to splash on screen | ${startup_quilox} ms | minimal Qt window ${startup_minimal} ms; feh ${startup_feh} ms | $(ratio "$startup_quilox" "$startup_minimal") of Qt; $(ratio "$startup_quilox" "$startup_feh") of feh | ≤ 1.1× Qt, ≤ 2.5× feh |
| Release on Next to first strip on screen | ${t[release_to_first_strip_ms]} ms | | | < 2 ms |
| … of which X server to Qt's release event | ${t[release_delivered_ms]} ms | | | |
| … of which release event to end of first pass (in process) | ${t[delivered_to_first_pass_end_ms]} ms | | | |
| Release to last strip on screen | ${t[release_to_last_strip_ms]} ms | | | |
| Whole wipe, 75 passes (in process) | ${t[wipe_ms]} ms | | | |
| One pass, passes 2 to 75 (in process) | ${t[pass_ms]} ms, ${t[pass_allocations_mean]} allocations on average, at most ${t[pass_allocations_max]} | | | copy, repaint, yield only |
| First pass, with the turn's start (in process) | at most ${t[first_pass_allocations_max]} allocations | | | |
| … copy of ${t[strip_px]/x/ × } pixels | ${t[copy_ms]} ms, ${t[copy_allocations_mean]} allocations | | | no allocation |
| … repaint (Refresh) | ${t[repaint_ms]} ms, ${t[repaint_allocations_mean]} allocations | | | |
| … yield (DoEvents) | ${t[yield_ms]} ms, ${t[yield_allocations_mean]} allocations | | | |
| Scale 2: whole wipe, 75 passes (in process) | ${t2[wipe_ms]} ms | | | |
| Scale 2: one pass, passes 2 to 75 (in process) | ${t2[pass_ms]} ms, ${t2[pass_allocations_mean]} allocations on average, at most ${t2[pass_allocations_max]} | | | copy, repaint, yield only |
| … copy of 16 × 840 device pixels | ${t2[copy_ms]} ms, ${t2[copy_allocations_mean]} allocations | | | no allocation |
| … repaint / yield | ${t2[repaint_ms]} ms, ${t2[repaint_allocations_mean]} allocations / ${t2[yield_ms]} ms, ${t2[yield_allocations_mean]} allocations | | | |
| Scale 2: release on Next to first strip on screen | ${t2[release_to_first_strip_ms]} ms | | | |
| Scale 1.5: whole wipe, 75 passes (in process) | ${t15[wipe_ms]} ms | | | |
| Scale 1.5: one pass, passes 2 to 75 (in process) | ${t15[pass_ms]} ms, ${t15[pass_allocations_mean]} allocations on average, at most ${t15[pass_allocations_max]} | | | copy, repaint, yield only |
| … copy of 12 × 630 device pixels | ${t15[copy_ms]} ms, ${t15[copy_allocations_mean]} allocations | | | no allocation |
| … repaint / yield | ${t15[repaint_ms]} ms, ${t15[repaint_allocations_mean]} allocations / ${t15[yield_ms]} ms, ${t15[yield_allocations_mean]} allocations | | | |
| Scale 2: start-up, exec to splash on screen | ${startup2_quilox} ms | minimal Qt window drawing the 2x splash at scale 2: ${startup2_minimal} ms | $(ratio "$startup2_quilox" "$startup2_minimal") | ≤ 1.3× |
| Scale 2: peak resident memory, full tour | $(m "${rss2_quilox[@]}") MiB | minimal Qt window at scale 2: $(m "${rss2_minimal[@]}") MiB; one section's pages at 2x: ${pages2x_mib} MiB | $(awk -v q="$(m "${rss2_quilox[@]}")" -v w="$(m "${rss2_minimal[@]}")" -v p="$pages2x_mib" 'BEGIN { printf "%.2f× of 1.5 × window + pages", q / (1.5 * w + p) }') | ≤ 1× |
| Peak resident memory, full tour | $(m "${rss_quilox[@]}") MiB | minimal Qt window $(m "${rss_minimal[@]}") MiB | $(ratio "$(m "${rss_quilox[@]}")" "$(m "${rss_minimal[@]}")") | ≤ 1.35× |
| Full screen 1920 × 1080: F11 on page 1 to the first whole frame on screen | ${f11_quilox[1920x1080]} ms | minimal Qt window scaling the page's 2x artwork to fit, on black: ${f11_minimal[1920x1080]} ms | $(ratio "${f11_quilox[1920x1080]}" "${f11_minimal[1920x1080]}") | ≤ 1.3× |
| Full screen ${large_w} × ${large_h}: F11 on page 1 to the first whole frame on screen | ${f11_quilox[${large_w}x$large_h]} ms | the same minimal window: ${f11_minimal[${large_w}x$large_h]} ms | $(ratio "${f11_quilox[${large_w}x$large_h]}" "${f11_minimal[${large_w}x$large_h]}") | ≤ 1.3× |
| Full screen ${large_w} × ${large_h}: F11 on page 1 to the page drawn at the screen's size on screen, the second F11 of a run (after Escape) | $(m "${drawn_again[@]}") ms | the minimal window's F11 to its first frame: ${f11_minimal[${large_w}x$large_h]} ms | $(ratio "$(m "${drawn_again[@]}")" "${f11_minimal[${large_w}x$large_h]}") | ≤ 2× |
| … the first F11 of a run, which starts the drawing thread | $(m "${drawn_first[@]}") ms | | $(ratio "$(m "${drawn_first[@]}")" "${f11_minimal[${large_w}x$large_h]}") | |
| Full screen ${large_w} × ${large_h}: one pass, passes 2 to 75 (in process, no one watching) | ${tf[unwatched_pass_ms]} ms | the strip drawn scaled from the 2x artwork with drawImage into a full-screen window, repainted, yielded: ${floor[floor_pass_ms]} ms | $(ratio "${tf[unwatched_pass_ms]}" "${floor[floor_pass_ms]}") | ≤ 1.5× |
| Full screen ${large_w} × ${large_h}: whole wipe, 75 passes (in process, no one watching) | ${tf[unwatched_wipe_ms]} ms | the floor's: ${floor[floor_wipe_ms]} ms | $(ratio "${tf[unwatched_wipe_ms]}" "${floor[floor_wipe_ms]}") | |
| … watched: one pass / whole wipe | ${tf[pass_ms]} ms, ${tf[pass_allocations_mean]} allocations on average, at most ${tf[pass_allocations_max]} / ${tf[wipe_ms]} ms | | | copy, repaint, yield only |
| … copy of ${tf[strip_device_px]/x/ × } device pixels | ${tf[copy_ms]} ms, ${tf[copy_allocations_mean]} allocations | | | no allocation |
| … repaint / yield | ${tf[repaint_ms]} ms, ${tf[repaint_allocations_mean]} allocations / ${tf[yield_ms]} ms, ${tf[yield_allocations_mean]} allocations | | | |
| Full screen ${large_w} × ${large_h}: release on Next to first strip on screen | ${tf[release_to_first_strip_ms]} ms | the build before the drawing ($before_commit), the same turns in the same run: ${tb[release_to_first_strip_ms]} ms | $(ratio "${tf[release_to_first_strip_ms]}" "${tb[release_to_first_strip_ms]}") | ≤ 1.1× |
| … the real pages, release on Next to the end of the first pass (in process; the next page drawn ahead) | ${tf[real_next_to_first_pass_end_ms]} ms | $before_commit: ${tb[real_next_to_first_pass_end_ms]} ms | $(ratio "${tf[real_next_to_first_pass_end_ms]}" "${tb[real_next_to_first_pass_end_ms]}") | ≤ 1.1× |
| … the real pages, release on Back to the end of the first pass (in process) | ${tf[real_back_to_first_pass_end_ms]} ms | $before_commit: ${tb[real_back_to_first_pass_end_ms]} ms | $(ratio "${tf[real_back_to_first_pass_end_ms]}" "${tb[real_back_to_first_pass_end_ms]}") | ≤ 1.1× |
| … release to last strip on screen / whole wipe, 75 passes (in process, watched) | ${tf[release_to_last_strip_ms]} ms / ${tf[wipe_ms]} ms | $before_commit: ${tb[release_to_last_strip_ms]} ms / ${tb[wipe_ms]} ms | $(ratio "${tf[release_to_last_strip_ms]}" "${tb[release_to_last_strip_ms]}") / $(ratio "${tf[wipe_ms]}" "${tb[wipe_ms]}") | |
| Full screen ${large_w} × ${large_h}: peak resident memory, full tour (sections shown: $sections_shown of $((2 * runs)); F11 pressed again on the menu in $f11_again of $runs tours) | $(m "${rss_fs[@]}") MiB | the program windowed at scale 2: $(m "${rss2_quilox[@]}") MiB; the minimal window full screen: ${f11_minimal_hwm[${large_w}x$large_h]} MiB | $(ratio "$(m "${rss_fs[@]}")" "$(m "${rss2_quilox[@]}")") | ≤ 2.5× |
| Threads at the end of the tour, windowed at 100 % | $(m "${threads_quilox[@]}"), the drawing thread in $drawing_windowed of $runs tours | minimal Qt window $(m "${threads_minimal[@]}") | | no drawing thread |
| … full screen ${large_w} × ${large_h} | $(m "${threads_fs[@]}"), the drawing thread in $drawing_fs of $runs tours | | | |
| Wake-ups per second, idle on the menu | $(m "${idle_menu[@]}") | minimal Qt window $(m "${idle_minimal[@]}") | | 0 |
| Wake-ups per second, idle on a viewer page | $(m "${idle_viewer[@]}") | | | 0 |
| Executable, unstripped / stripped | $(kib "$size_quilox") / $(kib "$size_stripped") | minimal Qt window, stripped: $(kib "$size_minimal_stripped") | | |
| Embedded artwork, 1x and 2x sets and icons ($count_artwork files) | $(kib "$size_artwork") | | | |
TABLE
