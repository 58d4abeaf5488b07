#!/bin/bash
# Closes the program at random moments of a repair run on the fake tools and checks that it ends within 5 s,
# without a crash, and leaves no process of ours behind.
#   bench/close-faults.sh BUILD_DIR [REPETITIONS=100] [SEED=1213]
# Each repetition starts the program, accepts the agreement, clicks LOCAL, waits a random 0..75 s (sfc is
# silent for 8 s, ping answers, the idle wait takes 30 s, DISM prints a percentage a second), then posts
# WM_CLOSE to the main frame (the panel's owner), answers the closing question if one comes, and waits for the exit.
# The program runs from a copy of its release files in a folder of its own: when its main window closes it
# removes the files it shipped with.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(cd "${1:?build folder}" && pwd)
repetitions=${2:-100}
RANDOM=${3:-1213}
prefix=${RZ_FIGURES_PREFIX:-$build/wineprefix-figures}
bin=$build/bin
. "$root/tools/common.sh"

. "$here/bench-env.sh"
# Linux processes of this prefix that are programs of ours or the commands they start.
leftovers() {
    local p
    for p in $(pgrep -i -f '(rezazazu|sfc|dism|ping|cmd|timeout)\.exe'); do
        { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$prefix" &&
            { tr '\0' ' ' <"/proc/$p/cmdline"; } 2>/dev/null && echo
    done
}

windows10_prefix || exit 1
rz_start_display || exit 1
trap rz_stop_display EXIT
scenario=$(mktemp --suffix=.ini)
{
    # An English report (more than 3000 bytes): a scan of 8 s counts as one that ran.
    echo "[sfc]"; echo "wait 8000"; echo "sfcreport english"; echo "exit 0"
    echo "[ping]"; echo "builtin ping"
    echo "[dism]"; echo "out 映像版本: 10.0.19045.3803\\r\\n"
    for ((i = 1; i < 100; i++)); do echo "frame $i.0"; echo "wait 1000"; done
    echo "frame 100.0"; echo "exit 0"
    echo "[timeout]"; echo "builtin timeout"
} >"$scenario"
fake_scenario "$scenario" || { echo "close-faults: cannot name the scenario" >&2; exit 1; }

passed=0 failed=0
for ((r = 1; r <= repetitions; r++)); do
    moment=$(((RANDOM * 32768 + RANDOM) % 75000))
    stage=$(stage_release)
    verdict=ok
    if ! start_and_wait 1010 "$stage/rezazazu.exe"; then
        verdict="no agreement window"
    else
        accept_agreement
        run "$bin/windriver.exe" click --hwnd "$panel" --item 1004 >/dev/null
        sleep "$(awk "BEGIN { print $moment / 1000 }")"
        run "$bin/process_probe.exe" close "$pid" 1004 >/dev/null
        question=$(run "$bin/windriver.exe" wait-window --exe rezazazu.exe --item 1022 --timeout 2000 | field hwnd)
        [ -n "$question" ] && run "$bin/windriver.exe" click --hwnd "$question" --item 1022 >/dev/null
        exit_line=$(run "$bin/windriver.exe" wait-exit --exe rezazazu.exe --timeout 5000)
        case "$exit_line" in
            *"0 processes match"*) ;;  # already gone
            *exit_hex=0xc*|*exit_hex=0xC*) verdict="crashed: $exit_line" ;;
            *timeout*|*error*) verdict="no exit within 5 s: $exit_line" ;;
        esac
    fi
    # The removal of the program's files waits 3 s after the main window has gone, then deletes.
    sleep 6
    [ "$verdict" = ok ] && [ -e "$stage/rezazazu.exe" ] && verdict="program files not removed"
    left=$(leftovers)
    [ -n "$left" ] && verdict="$verdict; left running: $(echo "$left" | tr '\n' ';')"
    [ "$verdict" != ok ] && [ -n "$left" ] && verdict=${verdict#ok; }
    if [ "$verdict" = ok ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
    echo "repetition $r close at ${moment} ms after LOCAL: $verdict"
    kill "$shell" 2>/dev/null
    "$root/tools/wine-stop.sh" "$prefix" >/dev/null 2>&1
    rm -rf "$stage"
    rm -f "$scenario".*.count
done
rm -f "$scenario"
echo "close-faults: $passed passed, $failed failed"
[ "$failed" = 0 ]
