#!/usr/bin/env bash
# Ends every Wine process of the given prefix and waits until its wineserver is gone.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh" "$1"
wineserver -k </dev/null >/dev/null 2>&1 9>&- || true
wineserver -w </dev/null >/dev/null 2>&1 9>&- || true
exit 0
