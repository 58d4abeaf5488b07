#!/usr/bin/env bash
# Runs a Windows test program in a Wine prefix of its own whose screen reports the given dpi. The prefix is
# made once from the build's prefix (hard links, with registry files of its own, since Wine rewrites them).
# Usage: run-in-prefix.sh <base-prefix> <dpi> <program.exe> [args...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
tools=$here/../../tools
base=$(realpath -m "$1")
dpi=$2
shift 2
prefix=$base-agreement-dpi$dpi

if [ -z "${DISPLAY:-}" ]; then
  echo "run-in-prefix: no X display (set DISPLAY to a running Xvfb)" >&2
  exit 1
fi

if [ ! -f "$prefix/.rezazazu-ready" ]; then
  [ -f "$base/.rezazazu-ready" ] || "$tools/wineprefix.sh" "$base" || exit 1
  rm -rf "$prefix.tmp"
  cp -al "$base" "$prefix.tmp" || exit 1
  for f in "$base"/*.reg; do cp --remove-destination "$f" "$prefix.tmp/"; done
  mv "$prefix.tmp" "$prefix"
fi
"$tools/wineprefix.sh" "$prefix" "$dpi" || exit 1

"$tools/wine-run.sh" "$prefix" "$@"
rc=$?
"$tools/wine-stop.sh" "$prefix"
exit $rc
