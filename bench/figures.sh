#!/bin/bash
# Measures the program under Wine on a private virtual display and prints every figure of docs/figures.md.
#   bench/figures.sh BUILD_DIR [short|long]
#     short: console latency 50 / burst 2 MB / 20 cycles, 5 start-ups each, 60 s idle overlay, 120 s of
#            changing percentages (a few minutes)
#     long:  latency 200 / burst 10 MB / 1000 cycles, 15 start-ups each, 60 s idle, 3600 s of percentages
# BUILD_DIR is an x86_64 build with console_bench, bare_dialog, process_probe, windriver and rezazazu built.
# Ratios are taken within one run: the machine is shared and absolute times drift between runs.
# FIGURES_SKIP="console startup paint" leaves those parts out.
set -uo pipefail
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(cd "${1:?build folder}" && pwd)
mode=${2:-short}
prefix=${RZ_FIGURES_PREFIX:-$build/wineprefix-figures}
bin=$build/bin
. "$root/tools/common.sh"

if [ "$mode" = long ]; then
    console_args=(latency 200 burst 10 cycles 1000); startups=15; percent_seconds=3600; sample_seconds=60
else
    console_args=(latency 50 burst 2 cycles 20); startups=5; percent_seconds=120; sample_seconds=1
fi
percent_seconds=${FIGURES_PERCENT_SECONDS:-$percent_seconds}

. "$here/bench-env.sh"

status=0
echo "== date $(date -u +%Y-%m-%dT%H:%MZ) commit $(git -C "$root" rev-parse --short HEAD) mode $mode"

skip() { [[ " ${FIGURES_SKIP:-} " == *" $1 "* ]]; }

# "tid name switches" per thread: the times it went to sleep and was woken, or was preempted. Our threads
# name themselves; Wine passes the names on to Linux.
thread_switches() {
    local t
    for t in /proc/"$1"/task/*; do
        echo "${t##*/} $(tr ' ' _ <"$t/comm") $(awk '/ctxt_switches/ { n += $2 } END { print n }' "$t/status")"
    done 2>/dev/null
}

windows10_prefix || exit 1

if ! skip console; then
    echo "== console library"
    run "$bin/console_bench.exe" "${console_args[@]}" || status=1
fi

rz_start_display || exit 1
trap rz_stop_display EXIT

# Both programs run from stripped copies, as shipped (bench-env.sh).
floor=$(stage_floor)
if ! skip startup; then
    startup_stage=$(stage_release)
    echo "== start-up and memory: a = bare dialog, b = the program (first visible window = the agreement)"
    run "$bin/process_probe.exe" startup "$startups" "$(win "$floor/bare_dialog.exe")" \
        "$(win "$startup_stage/rezazazu.exe")" || status=1
    # Wine's font engine loads the faces a process draws into that process (on Windows they live in the
    # system's font cache): the fair floor for memory draws the tool's faces once too.
    echo "== memory floor with the tool's fonts: a = bare dialog drawing the tool's faces once, b = the program"
    run "$bin/process_probe.exe" startup 3 "$(win "$floor/bare_dialog.exe") --fonts" \
        "$(win "$startup_stage/rezazazu.exe")" | grep '^memory' || status=1
    rm -rf "$startup_stage"
fi

if ! skip paint; then
    PAINT_FIGURES_DISPLAY=$DISPLAY "$here/paint-figures.sh" "$build" 30 || status=1
fi

# A run of the program on the fake tools, driven through the windows. The scenario keeps sfc silent for
# a while, then completes it; ping answers; DISM prints one percentage a second.
scenario=$(mktemp --suffix=.ini)
{
    echo "[sfc]"; echo "wait 65000"; echo "sfcreport"; echo "exit 0"
    echo "[ping]"; echo "builtin ping"
    echo "[dism]"; echo "out 映像版本: 10.0.19045.3803\\r\\n"
    for ((i = 0; i < percent_seconds; i++)); do
        echo "frame $((i * 100 / (percent_seconds + 1))).$((i % 10))"; echo "wait 1000"
    done
    echo "frame 100.0"; echo "exit 0"
} >"$scenario"
fake_scenario "$scenario"

stage=$(stage_release)
start_and_wait 1010 "$stage/rezazazu.exe"
tool_shell=$shell
if [ -z "$pid" ]; then
    echo "FAIL: the program showed no agreement window"; status=1
else
    accept_agreement
    run "$bin/windriver.exe" click --hwnd "$panel" --item 1004 >/dev/null
    run "$bin/windriver.exe" wait-window --exe rezazazu.exe --item 1011 --timeout 30000 >/dev/null

    echo "== overlay open, sfc silent, nothing changes but the timed estimate: 60 s"
    # Objects only at the start: counting them costs the program processor time of its own.
    lpid=$(linux_pid rezazazu.exe)
    [ -n "$lpid" ] && thread_switches "$lpid" >"$build/figures-switches.before"
    run "$bin/process_probe.exe" watch "$pid" 60 0 3600 | grep -v '^sample'
    if [ -n "$lpid" ]; then
        thread_switches "$lpid" >"$build/figures-switches.after"
        echo "   wake-ups per second over those 60 s, per thread (voluntary and forced switches):"
        join "$build/figures-switches.before" "$build/figures-switches.after" |
            awk '{ printf "   thread %s %s %.2f/s\n", $1, $2, ($5 - $3) / 60 }'
    fi
    echo "== the rest of the run (sfc report, ping, idle wait, DISM with a new percentage every second):"
    echo "   objects every $sample_seconds s, WM_NULL to the main frame every 100 ms"
    run "$bin/process_probe.exe" watch "$pid" $((percent_seconds + 120)) 100 "$sample_seconds" \
        >"$build/figures-watch.txt"
    grep -v '^sample' "$build/figures-watch.txt"
    awk -v warm=$((30 / sample_seconds + 1)) '/^sample/ { n++; if (n == warm) first = $0; last = $0 }
        END { print "objects after warm-up: " first; print "objects at the end:    " last }' "$build/figures-watch.txt"
    echo "distinct object counts over the run (handles, GDI, USER, windows): samples"
    awk '/^sample/ { print $3, $4, $5, $6 }' "$build/figures-watch.txt" | sort | uniq -c
    run "$bin/windriver.exe" list --exe rezazazu.exe --all | tail -1
fi
kill "$tool_shell" 2>/dev/null
"$root/tools/wine-stop.sh" "$prefix" >/dev/null 2>&1 || true

if [ -n "$pid" ]; then
    # The floor of the whole run's peak, measured the way the run was: with the object-counting library
    # loaded (the watch loads it into the program). Besides the faces drawn once, the second floor shows one
    # dialog from a second thread, as the program shows its prompts from its monitor thread: under Wine that
    # thread's first window costs it an X connection, an input method and a malloc arena of its own.
    run_peak=$(awk -F= '/^watch.peak_working_set_mb=/ { v = $2 } END { print v }' "$build/figures-watch.txt")
    echo "== memory through the run: peak $run_peak MB; floors with the object-counting library loaded"
    for options in "--fonts" "--fonts --thread"; do
        start_and_wait 1000 "$floor/bare_dialog.exe" $options
        [[ $options == *--thread* ]] &&
            run "$bin/windriver.exe" wait-window --exe bare_dialog.exe --item 1001 --timeout 60000 >/dev/null
        sleep 2
        floor_peak=$(run "$bin/process_probe.exe" memory "$pid" | field memory.peak_working_set_mb)
        above=$(awk -v a="$run_peak" -v b="$floor_peak" 'BEGIN { printf "%.2f", a - b }')
        echo "memory.floor \"bare_dialog $options\" peak=$floor_peak run_above_floor=$above"
        "$root/tools/wine-stop.sh" "$prefix" >/dev/null 2>&1 || true
    done
fi
rm -rf "$floor"
rm -f "$scenario" "$scenario".*.count
rm -rf "$stage"
exit $status
