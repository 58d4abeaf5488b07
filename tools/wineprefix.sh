#!/usr/bin/env bash
# Creates (once) a private Wine prefix with the settings the test bench needs.
# Usage: tools/wineprefix.sh <prefix> [dpi]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh" "$1"
dpi=${2:-}

if [ ! -f "$WINEPREFIX/.rezazazu-ready" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i </dev/null >/dev/null 2>&1 9>&-
  reg() { wine reg add "$@" /f </dev/null >/dev/null 2>&1 9>&-; }
  # Chinese glyphs for the dialog font, the GDI+ caption font and the usual Chinese UI fonts.
  for name in 宋体 SimSun 新宋体 NSimSun 微软雅黑 "Microsoft YaHei" Tahoma "MS Shell Dlg" "MS Shell Dlg 2"; do
    reg 'HKCU\Software\Wine\Fonts\Replacements' /v "$name" /d "WenQuanYi Zen Hei"
  done
  # Without a window manager Wine stalls ~2 s at every hide or destroy of a managed window.
  reg 'HKCU\Software\Wine\X11 Driver' /v Managed /d N
  # Crashes are detected from exit codes, never by a dialog waiting for a click.
  reg 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0
  wineserver -w
  touch "$WINEPREFIX/.rezazazu-ready"
fi

if [ -n "$dpi" ]; then
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1 9>&-
  wineserver -w
fi
