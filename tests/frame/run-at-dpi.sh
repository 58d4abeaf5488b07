#!/usr/bin/env bash
# Runs a Windows test program in a Wine prefix of its own whose screen reports the given dpi (tools/wineprefix.sh:
# a copy of the build's prefix). Drive R: maps to an empty folder of the prefix.
# Usage: run-at-dpi.sh <base-prefix> <dpi> <program.exe> [args...]
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
base=${1:?base prefix}
dpi=${2:?dpi}
shift 2
exec "$tools/prefix-run.sh" "$base-dpi$dpi" --from "$base" --dpi "$dpi" --drive r:driveroot -- "$@"
