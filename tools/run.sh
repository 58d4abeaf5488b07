#!/usr/bin/env bash
# Installs what is missing, builds the release packages (tools/package.sh: the win32 and win64 zips) and starts
# the tool under Wine from a fresh copy of the win64 release folder, with the fake servicing tools (sfc, dism,
# ping, timeout) in the prefix's system folder playing a scenario. The 32-bit release build cannot start on
# these machines.
#
# On the user's display (DISPLAY set) the tool is left to the user. Without a display, or with --auto, the
# script starts a private virtual display when there is none and walks through the scenario itself, saving a
# screenshot of each stage into the shots folder.
#
# Usage: tools/run.sh [--scenario NAME] [--auto] [--shots DIR] [--no-package]
#                     [--seconds N] [--screenshot FILE.png [--after S]] [-- PROGRAM-ARGS...]
#   --scenario NAME    one of tools/scenarios/*.scenario:
#                      repair (default): a whole repair, sfc, network check, DISM, success;
#                      sfc-stream, sfc-blocks, sfc-short-report: the same with sfc's report streamed, in
#                      4 KiB blocks, or short in one write early;
#                      sfc-refused: sfc refuses to run without administrator rights;
#                      dism-error: DISM prints 100.0 % and then its error: the online repair fails;
#                      dism-ended-early: DISM ends at 30 % without a word: the online repair fails;
#                      dism-stall, dism-split-frame, dism-two-frames: DISM sits at 62.3 % for two
#                      minutes, or its last frame comes in two reads, or two frames in one: success;
#                      sfc-unrepaired: sfc cannot repair some files, DISM, sfc again: success;
#                      sfc-unrepaired-twice: the same, and the second sfc still cannot: files left broken;
#                      sfc-restart-pending: a repair waits for a restart: the tool asks for one;
#                      windows7: Windows 7 ("Windows 7 Ultimate"): success after sfc, DISM's error 87;
#                      no-network: the hand-over's ping finds no network: the local repair only
#   --auto             walk through the scenario and save screenshots, also on the user's display
#   --shots DIR        where the walk saves its screenshots (default build/x86_64/run/screens)
#   --no-package       start what build/x86_64 holds instead of building the release packages first
#   --seconds N        end the program after N seconds (default: run until it ends)
#   --screenshot FILE  save a PNG of the whole screen S seconds (default 5) after the start
set -uo pipefail
. "$(dirname "$0")/common.sh"
args=("$@")

usage() {
    sed -n 's/^# \{0,1\}//; /^Usage:/,/^$/p' "$0" >&2
    exit 2
}

scenario=repair
auto=0
shots=
package=1
seconds=
shot=
after=5
while [ $# -gt 0 ]; do
    case $1 in
        --scenario) scenario=${2:-}; shift 2 ;;
        --auto) auto=1; shift ;;
        --shots) shots=$(realpath -m "$2"); shift 2 ;;
        --no-package) package=0; shift ;;
        --seconds) seconds=$2; shift 2 ;;
        --screenshot) shot=$(realpath -m "$2"); shift 2 ;;
        --after) after=$2; shift 2 ;;
        --) shift; break ;;
        *) usage ;;
    esac
done
scenario_file="$RZ_ROOT/tools/scenarios/$scenario.scenario"
[ -f "$scenario_file" ] || { echo "run: no scenario '$scenario' (tools/scenarios/*.scenario)" >&2; exit 2; }
[ -n "${DISPLAY:-}" ] || auto=1

# On a fresh machine tools/setup.sh makes the zh_CN.UTF-8 locale, and a shell cannot switch to a locale made
# after it started: bash would print "setlocale: LC_ALL: cannot change locale" where wine-env.sh sets LC_ALL
# below. So this shell only sets the machine up, and a fresh one, started after the setup, does the rest.
if [ "${RZ_RUN_SET_UP:-}" = 1 ]; then
    unset RZ_RUN_SET_UP
else
    timeout 1200 "$RZ_ROOT/tools/setup.sh" </dev/null || { rz_say "setup failed"; exit 1; }
    RZ_RUN_SET_UP=1 exec "$BASH" "$0" "${args[@]}"
fi

build="$RZ_ROOT/build/x86_64"
# A scenario may name the Windows the prefix reports and its ProductName ("; run-windows: win7",
# "; run-product-name: Windows 7 Ultimate"); the tool serves Windows 10 otherwise.
scenario_setting() { sed -n "s/^; *$1: *//p" "$scenario_file" | head -n 1 | tr -d '\r'; }
windows=$(scenario_setting run-windows)
product_name=$(scenario_setting run-product-name)
case $windows in win7 | win10) ;; *) windows=win10 ;; esac
prefix="$build/run-wineprefix"
[ "$windows" = win10 ] || prefix="$build/run-wineprefix-$windows"
run="$build/run"
[ -n "$shots" ] || shots="$run/screens"
shot_pid=
program_pid=
cleanup() {
    [ -n "$shot_pid" ] && kill "$shot_pid" 2>/dev/null
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    "$RZ_ROOT/tools/wine-stop.sh" "$prefix"
    rz_stop_display
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ $package = 1 ]; then
    rz_say "building the release packages (tools/package.sh)"
    # The fake tools and the test driver come from build/x86_64 (with its tests, if it was made with them).
    tests=OFF
    grep -q '^REZAZAZU_TESTS:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null && tests=ON
    rz_build x86_64 "$tests" rzfake windriver || exit 1
    if ! "$RZ_ROOT/tools/package.sh"; then
        rz_say "the release packages are not complete: starting the program from build/x86_64 instead"
        package=0
        rz_build x86_64 "$tests" || exit 1
        [ -f "$build/bin/rezazazu.exe" ] || exit 1
    fi
else
    rz_build x86_64 ON || exit 1
fi

# The program removes its own files when its main window goes: run a fresh copy, never dist/ itself.
folder="$run/rezazazu"
rm -rf "$run"
mkdir -p "$folder"
release="$RZ_ROOT/dist/rezazazu-$(rz_version x86_64-release)-win64"
if [ $package = 1 ] && [ -f "$release/rezazazu.exe" ]; then
    cp -a "$release/." "$folder/"
else
    cmake --install "$build" --prefix "$folder" >/dev/null 2>&1
    # The build's own output when it has no release layout: the program beside its two libraries.
    [ -f "$folder/rezazazu.exe" ] || cp "$build/bin/"{rezazazu.exe,CorvaneSfcRepair.dll,CorvaneFeedbackInformation.dll} \
        "$folder/" 2>/dev/null
fi
program="$folder/rezazazu.exe"
if [ ! -f "$program" ]; then
    rz_say "rezazazu.exe is not built yet: showing the bench dialog instead"
    cp "$build/bin/bench_dialog.exe" "$folder/"
    program="$folder/bench_dialog.exe"
fi
# The feedback library's settings for the run: the addresses of the sample (web pages of example.com), no update
# manifest (the tool starts) and no collector (result records wait in the prefix's local application data).
cat >"$folder/CorvaneFeedbackInformation.ini" <<'EOF'
; settings of this run (see CorvaneFeedbackInformation.sample.ini)
[Info]
Text1=https://www.example.com/corvane/agreement.html
Text3=https://www.example.com/corvane/tools.html
EOF
cp "$scenario_file" "$run/scenario.txt"

[ -n "${DISPLAY:-}" ] || rz_start_display || exit 1
# The tool serves Windows 10 (Wine says Windows 7 by default); a scenario may ask for Windows 7.
# The fake tools go into the prefix's system folder, where the program looks for sfc, DISM and ping.
"$RZ_ROOT/tools/wineprefix.sh" "$prefix" --windows "$windows" --fakes "$build/bin/fakes" ||
    { rz_say "cannot create the Wine prefix $prefix"; exit 1; }
. "$RZ_ROOT/tools/wine-env.sh" "$prefix"
rz_say "fake servicing tools in the prefix's system folder: $prefix/drive_c/windows/system32"
if [ -n "$product_name" ]; then
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion' /v ProductName /t REG_SZ /d "$product_name" \
        /f /reg:64 </dev/null >/dev/null 2>&1 9>&- || rz_say "cannot set ProductName to $product_name"
    rz_say "Windows $windows, ProductName \"$product_name\""
fi
# The fakes read their scenario's name from the prefix's registry (the program gives its tools an environment of
# its own making, so a variable would not reach them).
if ! wine reg add 'HKLM\Software\rezazazu test bench' /v FakeScenario /t REG_SZ /d "$(winepath -w "$run/scenario.txt")" \
        /f </dev/null >/dev/null 2>&1; then
    rz_say "cannot name the scenario in the prefix's registry"
    exit 1
fi
rz_say "scenario: $scenario ($scenario_file)"

if [ -n "$shot" ]; then
    (sleep "$after" && "$RZ_ROOT/tools/screenshot.sh" "$DISPLAY" "$shot" && rz_say "screenshot: $shot") &
    shot_pid=$!
fi

# ---------------------------------------------------------------- the walk through a scenario

# One command of the test driver; its output line without Wine's line ends. Through a file, not a pipe: a Wine
# service that the driver's first window call starts would hold a pipe open for good.
wd() {
    "$RZ_ROOT/tools/wine-run.sh" "$prefix" "$build/bin/windriver.exe" "$@" >"$run/driver.out" 2>/dev/null </dev/null
    tr -d '\r' <"$run/driver.out"
}
# The window of the tool that holds the dialog item; fails the walk when it does not show in time.
wait_window() {
    local hwnd
    hwnd=$(wd wait-window --exe "$(basename "$program")" --item "$1" --timeout "$2" | field hwnd)
    [ -n "$hwnd" ] || { rz_say "walk: no window with item $1 within $(($2 / 1000)) s" >&2; return 1; }
    echo "$hwnd"
}
# Saves the screen around a window (with room for its frame's shadow) as <shots>/<name>.png.
photograph() {
    local rect l t r b margin=24
    rect=$(wd info --hwnd "$2" | field rect)
    IFS=, read -r l t r b <<<"$rect"
    if [ -z "$b" ]; then
        "$RZ_ROOT/tools/screenshot.sh" "$DISPLAY" "$shots/$1.png"
    else
        l=$((l > margin ? l - margin : 0))
        t=$((t > margin ? t - margin : 0))
        "$RZ_ROOT/tools/screenshot.sh" "$DISPLAY" "$shots/$1.png" "$l" "$t" $((r - l + margin)) $((b - t + margin))
    fi
    rz_say "stage $1: $shots/$1.png"
}
# How often a fake tool has started (its numbered sections are counted beside the scenario file).
starts() { cat "$run/scenario.txt.$1.count" 2>/dev/null || echo 0; }
wait_starts() {
    local tool=$1 count=$2 seconds=$3
    for _ in $(seq 1 $((seconds * 4))); do
        [ "$(starts "$tool")" -ge "$count" ] && return 0
        sleep 0.25
    done
    rz_say "walk: $tool did not start within $seconds s"
    return 1
}

# Agreement, then the main window once LOCAL is ready.
walk_start() {
    local agreement
    agreement=$(wait_window 1010 90000) || return 1
    sleep 1
    photograph 01-agreement "$agreement"
    wd click --hwnd "$agreement" --item 1018 >/dev/null
    main=$(wait_window 1004 60000) || return 1
    wd wait --hwnd "$main" --item 1004 --state enabled --timeout 30000 >/dev/null
    sleep 1
    photograph 02-main "$main"
}

# The main window, then LOCAL pressed and the overlay up (the caller's `main` is the main window).
walk_to_overlay() {
    walk_start || return 1
    wd click --hwnd "$main" --item 1004 >/dev/null
    wait_window 1011 30000 >/dev/null
}

walk_repair() {
    local main prompt
    walk_to_overlay || return 1
    sleep 2
    photograph 03-local "$main"
    # The estimate grows by one percent every seven seconds while sfc runs.
    sleep 30
    photograph 04-estimate "$main"
    # sfc's report completes the local repair; the hand-over pings, then waits for the system to be idle.
    wait_starts ping 2 180 || return 1
    sleep 4
    photograph 05-hand-over "$main"
    wait_starts dism 1 120 || return 1
    sleep 14
    photograph 06-dism "$main"
    # DISM may sit at one percentage for minutes, and sfc may run once more after it.
    prompt=$(wait_window 1024 300000) || return 1
    sleep 1
    photograph 07-success "$prompt"
    wd click --hwnd "$prompt" --item 1016 >/dev/null
    wd wait --hwnd "$main" --item 1004 --state enabled --timeout 30000 >/dev/null
    sleep 1
    photograph 08-close "$main"
    wd click --hwnd "$main" --item 1002 >/dev/null
}

# The end of a run that repaired nothing: waits up to $1 ms for the failure prompt, photographs it as $2 and
# dismisses it; once the main window is enabled again, CLOSE asks whether the problem was solved (photographed
# as $3 when given) and the answer is no. Uses the walk's $main.
end_unrepaired() {
    local wait_ms=$1 shot=$2 question_shot=${3:-} prompt question
    prompt=$(wait_window 1024 "$wait_ms") || return 1
    sleep 1
    photograph "$shot" "$prompt"
    wd click --hwnd "$prompt" --item 1016 >/dev/null
    wd wait --hwnd "$main" --item 1004 --state enabled --timeout 30000 >/dev/null
    wd click --hwnd "$main" --item 1002 >/dev/null
    question=$(wait_window 1019 30000) || return 1
    if [ -n "$question_shot" ]; then
        sleep 1
        photograph "$question_shot" "$question"
    fi
    wd click --hwnd "$question" --item 1022 >/dev/null
}

walk_dism_error() {
    local main
    walk_to_overlay || return 1
    wait_starts dism 1 180 || return 1
    sleep 6
    photograph 03-dism "$main"
    # The error after DISM's 100.0 %: the online failure, no result record.
    end_unrepaired 120000 04-online-failed
}

# The Windows 7 branch: success as soon as sfc is done; the run goes on (LOCAL off) until DISM's error 87 ends
# it without a second message; CLOSE then asks nothing.
walk_windows7() {
    local main prompt
    walk_to_overlay || return 1
    prompt=$(wait_window 1024 180000) || return 1
    sleep 1
    photograph 03-success-after-sfc "$prompt"
    wd click --hwnd "$prompt" --item 1016 >/dev/null
    wait_starts dism 1 120 || return 1
    wd wait --hwnd "$main" --item 1004 --state enabled --timeout 60000 >/dev/null
    sleep 3
    photograph 04-ended-quietly "$main"
    wd click --hwnd "$main" --item 1002 >/dev/null
}

walk_files_left_broken() {
    local main
    walk_to_overlay || return 1
    end_unrepaired 300000 03-files-left-broken
}

walk_no_network() {
    local main
    walk_to_overlay || return 1
    end_unrepaired 180000 03-no-network
}

walk_sfc_refused() {
    local main
    walk_start || return 1
    wd click --hwnd "$main" --item 1004 >/dev/null
    end_unrepaired 60000 03-refused 04-feedback-question
}

rz_say "starting $(basename "$program") from $folder on display $DISPLAY"
cd "$folder" || exit 1
if [ $auto = 1 ]; then
    rm -rf "$shots"
    mkdir -p "$shots"
    command -v xdotool >/dev/null && xdotool mousemove 0 0 2>/dev/null
    "$RZ_ROOT/tools/wine-run.sh" "$prefix" "$program" "$@" &
    program_pid=$!
    walked=0
    case $scenario in
        repair | sfc-stream | sfc-blocks | sfc-short-report | dism-stall | dism-split-frame | dism-two-frames | \
            sfc-unrepaired) walk_repair && walked=1 ;;
        dism-error | dism-ended-early) walk_dism_error && walked=1 ;;
        no-network) walk_no_network && walked=1 ;;
        sfc-refused | sfc-restart-pending) walk_sfc_refused && walked=1 ;;
        sfc-unrepaired-twice) walk_files_left_broken && walked=1 ;;
        windows7) walk_windows7 && walked=1 ;;
        *) rz_say "no walk for scenario $scenario: the tool runs until it ends" ;;
    esac
    if [ $walked = 0 ]; then
        rz_say "the walk did not complete: ending the program"
        kill "$program_pid" 2>/dev/null
        "$RZ_ROOT/tools/wine-stop.sh" "$prefix"
    elif [ -n "$seconds" ]; then
        timeout "$seconds" tail --pid="$program_pid" -f /dev/null
    else
        # The walk has closed the tool; give it time to end.
        timeout 120 tail --pid="$program_pid" -f /dev/null
    fi
    wait "$program_pid"
    status=$?
    program_pid=
    [ $walked = 1 ] || status=1
    # The removal of the program's own files waits 3 s after the program has ended.
    cd "$run" || exit 1
    for _ in $(seq 1 60); do
        [ -e "$folder/rezazazu.exe" ] || break
        sleep 0.5
    done
    [ -e "$folder/rezazazu.exe" ] && rz_say "the program's files are still there" || rz_say "the program removed its own files"
    rz_say "screenshots of each stage: $shots"
elif [ -n "$seconds" ]; then
    timeout -k 10 "$seconds" "$RZ_ROOT/tools/wine-run.sh" "$prefix" "$program" "$@"
    status=$?
    [ $status = 124 ] && status=0 && rz_say "ended after $seconds s"
else
    "$RZ_ROOT/tools/wine-run.sh" "$prefix" "$program" "$@"
    status=$?
fi
[ -n "$shot_pid" ] && wait "$shot_pid" 2>/dev/null
shot_pid=
# The tool removes its own folder, in which this script stands.
cd "$run" 2>/dev/null || cd /
rz_say "the program ended with status $status"
exit $status
