#!/usr/bin/env bash
# Saves a PNG of an X display (Xvfb), whole or a rectangle of it; screen pixels = Windows coordinates.
# Usage: tools/screenshot.sh <display> <out.png> [x y width height]
# With RZ_SCREENSHOT_STATUS=<file> the exit status is also written there (the test driver waits for it).
set -u
display=${1:-}
out=${2:-}
status_file=${RZ_SCREENSHOT_STATUS:-}
finish() {
    [ -n "$status_file" ] && echo "$1" >"$status_file.tmp" && mv -f "$status_file.tmp" "$status_file"
    exit "$1"
}
if [ -z "$display" ] || [ -z "$out" ]; then
    echo "usage: $0 <display> <out.png> [x y width height]" >&2
    finish 2
fi
# Launched from a Windows program, the script inherits Wine's descriptors; hold none of them open.
# (bash reads this script through fd 255: keep that one.)
for fd in /proc/$$/fd/*; do
    n=${fd##*/}
    if [ "$n" -gt 2 ] 2>/dev/null && [ "$n" -lt 255 ]; then eval "exec $n>&-" 2>/dev/null; fi
done
crop=()
if [ $# -ge 6 ]; then
    if [ "$5" -le 0 ] || [ "$6" -le 0 ]; then
        echo "screenshot: empty rectangle ${5}x${6}" >&2
        finish 2
    fi
    crop=(-crop "${5}x${6}+${3}+${4}" +repage)
fi
mkdir -p "$(dirname "$out")"
tmp="$out.tmp.png"
if ! timeout 20 import -display "$display" -window root "${crop[@]}" "$tmp" </dev/null; then
    rm -f "$tmp"
    echo "screenshot: import failed on display $display" >&2
    finish 1
fi
mv -f "$tmp" "$out"
finish 0
