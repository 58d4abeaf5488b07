#!/usr/bin/env bash
# Takes the documentation's pictures of the prompt kinds and of the overlay at 0, 50 and 100 %.
# Usage: tests/dialogs_prompt/make_screens.sh <build-dir> <display> [out-dir]
# The display (an Xvfb at 96 dpi) must be running; a compositor is started on it for the shadows' alpha, and
# the pointer is moved to its corner.
# The pictures use a prefix of their own whose Chinese UI fonts map to Noto Sans CJK SC when it is installed:
# WenQuanYi Zen Hei loses strokes at the dialog font's 11 px.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:?build dir}" && pwd)
display=${2:?display, e.g. :25}
out=${3:-$root/docs/screens}
prefix=$build/wineprefix-screens

"$root/tools/wineprefix.sh" "$prefix"
if fc-list | grep -q "Noto Sans CJK SC"; then
  . "$root/tools/wine-env.sh" "$prefix"
  for name in 宋体 SimSun 新宋体 NSimSun 微软雅黑 "Microsoft YaHei" Tahoma "MS Shell Dlg" "MS Shell Dlg 2"; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$name" /d "Noto Sans CJK SC" /f \
      </dev/null >/dev/null 2>&1 9>&-
  done
  wineserver -w
fi

DISPLAY=$display xcompmgr -n </dev/null >/dev/null 2>&1 &
compositor=$!
trap 'kill $compositor 2>/dev/null || true' EXIT
sleep 1
# The pointer rests in a corner, where no button shows its hover picture.
DISPLAY=$display xdotool mousemove 0 0
mkdir -p "$out"
DISPLAY=$display RZ_SCREENS_DIR=$out "$root/tools/wine-run.sh" "$prefix" "$build/bin/dialogs_prompt_e2e.exe" \
  --gtest_filter='Screens.*'
"$root/tools/wine-stop.sh" "$prefix"
