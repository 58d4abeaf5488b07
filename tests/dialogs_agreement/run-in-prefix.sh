#!/usr/bin/env bash
# Runs a Windows test program in a Wine prefix of its own whose screen reports the given dpi. The prefix is
# made once from the build's prefix (hard links, with registry files of its own, since Wine rewrites them).
# Its dialog and Chinese UI fonts map to Noto Sans CJK SC, which keeps every stroke of the 11-pixel dialog
# text that WenQuanYi Zen Hei's hinting drops (the agreement's row of small text shows it).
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
  (
    . "$tools/wine-env.sh" "$prefix.tmp"
    for name in 宋体 SimSun 新宋体 NSimSun 微软雅黑 "Microsoft YaHei" Tahoma "MS Shell Dlg" "MS Shell Dlg 2"; do
      wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$name" /d "Noto Sans CJK SC" /f \
        </dev/null >/dev/null 2>&1 9>&-
    done
    wineserver -w
  ) || exit 1
  mv "$prefix.tmp" "$prefix"
fi
"$tools/wineprefix.sh" "$prefix" "$dpi" || exit 1

"$tools/wine-run.sh" "$prefix" "$@"
rc=$?
"$tools/wine-stop.sh" "$prefix"
exit $rc
