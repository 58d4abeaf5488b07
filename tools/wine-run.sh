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
# Now and then (about one session in forty here) the desktop shell of a new Wine session never starts to
# answer: its window registry stays empty, and a program that opens a page or starts a program with the
# shell's rights finds no shell. A session that runs one program alone (tools/prefix-run.sh says so) and whose
# build has the probe asks the shell first; a session whose shell has not answered within 20 s is ended and
# started again, three times at most. A shared session is never ended under the programs it runs.
probe=$(dirname "$1")/shell_ready.exe
[ -f "$probe" ] || probe=$(dirname "$(dirname "$1")")/shell_ready.exe
if [ "${RZ_SESSION_ALONE:-}" = 1 ] && [ -f "$probe" ]; then
    for attempt in 1 2 3; do
        wine "$probe" 20000 </dev/null >/dev/null 2>&1 9>&- && break
        echo "wine-run: the session's desktop shell did not answer (try $attempt); starting the session again" >&2
        wineserver -k </dev/null >/dev/null 2>&1 9>&-
        wineserver -w </dev/null >/dev/null 2>&1 9>&-
        wineserver -p </dev/null >/dev/null 2>&1 9>&-
        wine wineboot </dev/null >/dev/null 2>&1 9>&-
    done
fi
exec wine "$@"
