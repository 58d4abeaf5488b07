#!/usr/bin/env bash
# Runs one Windows program of ours under wine64 in the given prefix (CTest's emulator).
# Usage: tools/wine-run.sh <prefix> <program.exe> [args...]
here=$(cd "$(dirname "$0")" && pwd)
prefix=$1; shift
[ -f "$prefix/.rezazazu-ready" ] || "$here/wineprefix.sh" "$prefix"
. "$here/wine-env.sh" "$prefix"
# Wine's background services inherit the output of whoever starts them; start them here with
# nothing attached, or CTest waits for the pipe to close after every test.
wineserver -p </dev/null >/dev/null 2>&1 9>&-
wine wineboot </dev/null >/dev/null 2>&1 9>&-
exec wine "$@"
