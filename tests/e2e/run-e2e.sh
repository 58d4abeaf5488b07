#!/usr/bin/env bash
# Runs the end-to-end test program in a Wine prefix of its own (tools/wineprefix.sh: a copy of the build's prefix
# that reports Windows 10, at the dpi given), so that runs go side by side. Drive U: maps to an empty folder of
# the prefix (the service client tests put a client there).
# Usage: run-e2e.sh <base-prefix> <name> <dpi> <program.exe> [args...]
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
base=${1:?base prefix}
name=${2:?name}
dpi=${3:?dpi}
shift 3
exec "$tools/prefix-run.sh" "$base-e2e-$name" --from "$base" --dpi "$dpi" --windows win10 --drive u:usbdrive \
    -- "$@"
