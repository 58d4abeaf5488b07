#!/usr/bin/env bash
# Runs a Windows test program in a Wine prefix of its own whose screen reports the given dpi (tools/wineprefix.sh:
# a copy of the build's prefix); the tests register a handler for web addresses in it.
# Usage: run-in-prefix.sh <base-prefix> <dpi> <program.exe> [args...]
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
base=${1:?base prefix}
dpi=${2:?dpi}
shift 2
exec "$tools/prefix-run.sh" "$base-agreement-dpi$dpi" --from "$base" --dpi "$dpi" -- "$@"
