#!/usr/bin/env bash
# Takes the documentation's pictures of the main window at 96 and 120 dpi (main-96.png, main-120.png).
# Usage: tests/e2e/make_screens.sh <build-dir> <display> [out-dir]
# The display (an Xvfb) must be running; a compositor is started on it for the shadow's alpha, and the
# pointer is moved to its corner.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:?build dir}" && pwd)
display=${2:?display, e.g. :27}
out=${3:-$root/docs/screens}

DISPLAY=$display xcompmgr -n </dev/null >/dev/null 2>&1 &
compositor=$!
trap 'kill $compositor 2>/dev/null || true' EXIT
sleep 1
DISPLAY=$display xdotool mousemove 0 0
mkdir -p "$out"
out=$(cd "$out" && pwd)
for dpi in 96 120; do
  DISPLAY=$display RZ_SCREENS_DIR=$out "$here/run-e2e.sh" "$build/wineprefix" "screens$dpi" "$dpi" \
    "$build/bin/rezazazu_e2e.exe" --gtest_filter='Screens.*'
done
