#!/usr/bin/env bash
# Runs one Windows program in a prefix made by the project's recipe (tools/wineprefix.sh, with the options given)
# on the X display in DISPLAY, then ends every Wine process of that prefix. Exit status: the program's.
# Usage: tools/prefix-run.sh PREFIX [wineprefix.sh options...] -- PROGRAM.exe [ARGS...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
prefix=$(realpath -m "${1:?prefix}")
shift
options=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    options+=("$1")
    shift
done
[ $# -ge 2 ] || { sed -n 's/^# \{0,1\}//; /^Usage:/p' "$0" >&2; exit 2; }
shift
if [ -z "${DISPLAY:-}" ]; then
    echo "prefix-run: no X display (set DISPLAY to a running Xvfb)" >&2
    exit 1
fi
if ! "$here/wineprefix.sh" "$prefix" "${options[@]}"; then
    echo "prefix-run: the prefix $prefix could not be made; $1 did not run" >&2
    exit 1
fi
RZ_SESSION_ALONE=1 "$here/wine-run.sh" "$prefix" "$@"
rc=$?
"$here/wine-stop.sh" "$prefix"
exit $rc
