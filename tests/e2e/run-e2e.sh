#!/usr/bin/env bash
# Runs the end-to-end test program in a Wine prefix of its own, made once from the build's prefix (hard links,
# registry files of its own) with the screen dpi given. The prefix is made safe for a program that writes into
# the user's folders (the feedback library keeps undelivered records there): the known folders become plain
# folders of the prefix instead of links to $HOME. Drive U: maps to an empty folder of the prefix (the service
# client tests put a client there).
# Usage: run-e2e.sh <base-prefix> <name> <dpi> <program.exe> [args...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
tools=$here/../../tools
base=$1
name=$2
dpi=$3
shift 3
prefix=$base-e2e-$name

if [ -z "${DISPLAY:-}" ]; then
  echo "run-e2e: no X display (set DISPLAY to a running Xvfb)" >&2
  exit 1
fi

if [ ! -f "$prefix/.rezazazu-ready" ]; then
  [ -f "$base/.rezazazu-ready" ] || "$tools/wineprefix.sh" "$base" || exit 1
  rm -rf "$prefix.tmp"
  cp -al "$base" "$prefix.tmp" || exit 1
  rm -f "$prefix.tmp/.rezazazu-ready"
  for f in "$base"/*.reg; do cp --remove-destination "$f" "$prefix.tmp/"; done
  for user in "$prefix.tmp"/drive_c/users/*; do
    for link in "$user"/*; do
      if [ -L "$link" ]; then rm -f "$link" && mkdir -p "$link"; fi
    done
  done
  mkdir -p "$prefix.tmp/usbdrive"
  ln -sfn ../usbdrive "$prefix.tmp/dosdevices/u:"
  touch "$prefix.tmp/.rezazazu-ready"
  rm -rf "$prefix"
  mv "$prefix.tmp" "$prefix"
fi
"$tools/wineprefix.sh" "$prefix" "$dpi" || exit 1
# Windows 10, not Wine's default Windows 7, whose name makes the program report success at the end of sfc.
if [ ! -f "$prefix/.rezazazu-win10" ]; then
  (. "$tools/wine-env.sh" "$prefix" && wine winecfg -v win10 </dev/null >/dev/null 2>&1 9>&- && wineserver -w) || exit 1
  touch "$prefix/.rezazazu-win10"
fi

"$tools/wine-run.sh" "$prefix" "$@"
rc=$?
"$tools/wine-stop.sh" "$prefix"
exit $rc
