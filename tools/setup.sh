#!/usr/bin/env bash
# Installs what building, running and testing rezazazu needs on Debian 12.
# Idempotent and quiet: a second run only checks.
set -euo pipefail

PACKAGES=(
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix mingw-w64-tools
  wine wine64 xvfb xdotool imagemagick xcompmgr x11-utils
  fonts-wqy-zenhei fonts-noto-cjk fonts-dejavu-core locales tesseract-ocr tesseract-ocr-chi-sim
  cmake ninja-build googletest zip unzip
  libstb-dev
  python3 python3-pil
  clang-14 libclang-rt-14-dev clang-format-16
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# wine32 makes /usr/bin/wine pick the 32-bit loader, which these kernels refuse.
if dpkg-query -W -f='${Status}' wine32 2>/dev/null | grep -q "install ok installed"; then
  echo "setup: removing wine32 (the 64-bit loader runs everything here)"
  apt-get remove -y -qq wine32 >/dev/null
fi

# Simplified-Chinese locale, so Wine reports code page 936 like a Chinese Windows.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf8$'; then
  localedef -i zh_CN -f UTF-8 zh_CN.UTF-8 >/dev/null 2>&1 || true
fi
