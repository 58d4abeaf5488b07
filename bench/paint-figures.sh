#!/bin/bash
# Paint cost of the windows that repaint most: one full paint (background and every control) of the usage
# agreement, the main panel, the overlay (which repaints every 500 ms during a run) and a prompt, each timed
# RUNS times from outside the program (process_probe paint) with the program on the fake tools.
#   bench/paint-figures.sh BUILD_DIR [RUNS]
# BUILD_DIR is an x86_64 build with rezazazu, process_probe, windriver and the fakes built.
set -uo pipefail
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(cd "${1:?build folder}" && pwd)
runs=${2:-30}
prefix=${RZ_FIGURES_PREFIX:-$build/wineprefix-figures}
bin=$build/bin
. "$root/tools/common.sh"
. "$here/bench-env.sh"

windows10_prefix || exit 1
if [ -z "${PAINT_FIGURES_DISPLAY:-}" ]; then
    rz_start_display || exit 1
    trap rz_stop_display EXIT
else
    export DISPLAY=$PAINT_FIGURES_DISPLAY
fi
scenario=$(mktemp --suffix=.ini)
status=0

# Prints "NAME median min max wm_null" for the dialog holding ITEM in process PID.
measure() {
    local name=$1 pid=$2 item=$3 out
    out=$(run "$bin/process_probe.exe" paint "$pid" "$item" "$runs")
    printf '%-10s median %6s ms  min %6s ms  max %6s ms  (WM_NULL round trip %s ms)\n' "$name" \
        "$(echo "$out" | field paint.median_ms)" "$(echo "$out" | field paint.min_ms)" \
        "$(echo "$out" | field paint.max_ms)" "$(echo "$out" | field null.median_ms)"
}

# Starts the program on SCENARIO_TEXT and accepts its agreement after measuring it; prints pid and panel.
start() {
    printf '%b' "$1" >"$scenario"
    fake_scenario "$scenario"
    stage=$(stage_release)
    start_and_wait 1010 "$stage/rezazazu.exe" || return 1
    sleep 1
    [ "${2:-}" = measure ] && measure agreement "$pid" 1010
    accept_agreement
}

# Presses LOCAL, waits for the window holding ITEM and measures it as NAME: measure_after_local NAME ITEM.
measure_after_local() {
    run "$bin/windriver.exe" click --hwnd "$panel" --item 1004 >/dev/null
    run "$bin/windriver.exe" wait-window --exe rezazazu.exe --item "$2" --timeout 30000 >/dev/null
    sleep 1
    measure "$1" "$pid" "$2"
}

finish() {
    # Ending the prefix's processes ends the program and its fake tools.
    "$root/tools/wine-stop.sh" "$prefix" >/dev/null 2>&1 || true
    rm -rf "$stage"
}

echo "== paint: $runs full paints of each window, $(date -u +%Y-%m-%dT%H:%MZ), commit $(git -C "$root" rev-parse --short HEAD)"
if start '[ping]\nbuiltin ping\n[sfc]\nwait 600000\n' measure; then
    sleep 1
    measure main "$pid" 1004
    measure_after_local overlay 1011
else
    echo "FAIL: no agreement window"; status=1
fi
finish
# sfc refuses at once: the program shows its failure prompt.
if start '[ping]\nbuiltin ping\n[sfc]\nbuiltin sfc-denied\n'; then
    measure_after_local prompt 1024
else
    echo "FAIL: no agreement window"; status=1
fi
finish
rm -f "$scenario" "$scenario".*.count
exit $status
