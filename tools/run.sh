#!/usr/bin/env bash
# Installs what is missing, builds the 64-bit program and starts it under Wine from a fresh copy of its
# release folder, with the fake servicing tools (sfc, dism, ping, timeout) first on the path. The 32-bit
# release build cannot start on these machines; its folder and zip come from tools/package.sh.
# Without a DISPLAY it runs on a private virtual display (screenshots: --screenshot).
# Usage: tools/run.sh [--seconds N] [--screenshot FILE.png [--after S]] [-- PROGRAM-ARGS...]
#   --seconds N        end the program after N seconds (default: run until it ends)
#   --screenshot FILE  save a PNG of the whole screen S seconds (default 5) after the start
set -uo pipefail
. "$(dirname "$0")/common.sh"

seconds=
shot=
after=5
while [ $# -gt 0 ]; do
    case $1 in
        --seconds) seconds=$2; shift 2 ;;
        --screenshot) shot=$(realpath -m "$2"); shift 2 ;;
        --after) after=$2; shift 2 ;;
        --) shift; break ;;
        *) echo "usage: $0 [--seconds N] [--screenshot FILE.png [--after S]] [-- PROGRAM-ARGS...]" >&2; exit 2 ;;
    esac
done

build="$RZ_ROOT/build/x86_64"
prefix="$build/run-wineprefix"
shot_pid=
cleanup() {
    [ -n "$shot_pid" ] && kill "$shot_pid" 2>/dev/null
    "$RZ_ROOT/tools/wine-stop.sh" "$prefix"
    rz_stop_display
}
trap cleanup EXIT
trap 'exit 130' INT TERM

timeout 1200 "$RZ_ROOT/tools/setup.sh" </dev/null || { rz_say "setup failed"; exit 1; }
rz_build x86_64 ON || exit 1

# The program removes its own folder when its main window goes: run a fresh copy, never dist/.
folder="$build/run/rezazazu"
rm -rf "$build/run"
mkdir -p "$folder"
cmake --install "$build" --prefix "$folder" >/dev/null 2>&1
program="$folder/rezazazu.exe"
if [ ! -f "$program" ]; then
    rz_say "rezazazu.exe is not built yet: showing the bench dialog instead"
    cp "$build/bin/bench_dialog.exe" "$folder/"
    program="$folder/bench_dialog.exe"
fi

[ -n "${DISPLAY:-}" ] || rz_start_display || exit 1
"$RZ_ROOT/tools/wineprefix.sh" "$prefix" || { rz_say "cannot create the Wine prefix $prefix"; exit 1; }
. "$RZ_ROOT/tools/wine-env.sh" "$prefix"
if [ -d "$build/bin/fakes" ]; then
    WINEPATH=$(winepath -w "$build/bin/fakes" 2>/dev/null)
    export WINEPATH
    rz_say "fake servicing tools first on the path: $WINEPATH"
fi

if [ -n "$shot" ]; then
    (sleep "$after" && "$RZ_ROOT/tools/screenshot.sh" "$DISPLAY" "$shot" && rz_say "screenshot: $shot") &
    shot_pid=$!
fi

rz_say "starting $(basename "$program") from $folder on display $DISPLAY"
cd "$folder" || exit 1
if [ -n "$seconds" ]; then
    timeout -k 10 "$seconds" "$RZ_ROOT/tools/wine-run.sh" "$prefix" "$program" "$@"
    status=$?
    [ $status = 124 ] && status=0 && rz_say "ended after $seconds s"
else
    "$RZ_ROOT/tools/wine-run.sh" "$prefix" "$program" "$@"
    status=$?
fi
[ -n "$shot_pid" ] && wait "$shot_pid" 2>/dev/null
shot_pid=
rz_say "the program ended with status $status"
exit $status
