#!/usr/bin/env bash
# Runs a Windows test program in a Wine prefix of its own whose screen reports the given dpi. The prefix is
# derived once from the build's prefix (hard links, registry files copied) and made safe for tests that write
# into user folders: the user's known folders become plain folders of the prefix instead of links to $HOME,
# and drive R: maps to an empty folder of the prefix.
# Usage: run-at-dpi.sh <base-prefix> <dpi> <program.exe> [args...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
tools=$here/../../tools
base=$1
dpi=$2
shift 2
prefix=$base-dpi$dpi

if [ -z "${DISPLAY:-}" ]; then
  echo "run-at-dpi: no X display (set DISPLAY to a running Xvfb)" >&2
  exit 1
fi

if [ ! -f "$prefix/.rezazazu-ready" ]; then
  [ -f "$base/.rezazazu-ready" ] || "$tools/wineprefix.sh" "$base" || exit 1
  rm -rf "$prefix.tmp"
  cp -al "$base" "$prefix.tmp" || exit 1
  rm -f "$prefix.tmp/.rezazazu-ready"
  # Wine rewrites its registry files; the copy gets files of its own.
  for f in "$base"/*.reg; do cp --remove-destination "$f" "$prefix.tmp/"; done
  for user in "$prefix.tmp"/drive_c/users/*; do
    for link in "$user"/*; do
      if [ -L "$link" ]; then rm -f "$link" && mkdir -p "$link"; fi
    done
  done
  mkdir -p "$prefix.tmp/driveroot"
  ln -sfn ../driveroot "$prefix.tmp/dosdevices/r:"
  touch "$prefix.tmp/.rezazazu-ready"
  mv "$prefix.tmp" "$prefix"
fi
"$tools/wineprefix.sh" "$prefix" "$dpi" || exit 1

"$tools/wine-run.sh" "$prefix" "$@"
rc=$?
"$tools/wine-stop.sh" "$prefix"
exit $rc
