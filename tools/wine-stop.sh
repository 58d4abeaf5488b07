#!/usr/bin/env bash
# Ends every Wine process of the given prefix and waits until its wineserver is gone.
# A Wine process that was still starting when its server ended (a helper a program starts as it closes, say)
# is not yet the server's, so the server's end does not take it along: it stays, stuck, holding whatever
# output it inherited, and CTest waits for that pipe until the test's time-out. Such stragglers are found
# by the prefix in their environment and killed, and the server is ended again, until none is left.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh" "$1"
target=$(realpath -m "$WINEPREFIX")

# The Wine processes (loader, preloader or server) whose WINEPREFIX is this prefix; never a script.
stragglers() {
    local pid prefix
    # shellcheck disable=SC2012 # the link targets are what is wanted
    for pid in $(ls -l /proc/[0-9]*/exe 2>/dev/null | awk '$NF ~ /\/wine[^\/]*$/ { split($(NF - 2), p, "/"); print p[3] }'); do
        prefix=$(tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | sed -n 's/^WINEPREFIX=//p')
        [ -n "$prefix" ] && [ "$(realpath -m "$prefix")" = "$target" ] && echo "$pid"
    done
}

for _ in 1 2 3 4 5; do
    wineserver -k </dev/null >/dev/null 2>&1 9>&- || true
    wineserver -w </dev/null >/dev/null 2>&1 9>&- || true
    left=$(stragglers)
    if [ -z "$left" ]; then
        # A helper between two processes may appear a moment later: look once more.
        sleep 0.2
        left=$(stragglers)
        [ -z "$left" ] && exit 0
    fi
    # shellcheck disable=SC2086 # one PID per word
    kill -KILL $left 2>/dev/null || true
    sleep 0.2
done
exit 0
