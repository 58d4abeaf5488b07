#!/usr/bin/env bash
# Takes pictures of the program's windows at 96 and 120 dpi (tools/screens.sh, on a display of its own, in
# prefixes made by the project's recipe) and reads their Chinese texts back with OCR (read_back.py).
# Usage: tests/ocr/read-back.sh <build-dir>
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:?build dir}" && pwd)
if ! command -v tesseract >/dev/null || ! tesseract --list-langs 2>/dev/null | grep -qx chi_sim; then
    echo "read-back: tesseract with chi_sim is missing (packages tesseract-ocr tesseract-ocr-chi-sim; tools/setup.sh)" >&2
    exit 1
fi
pictures="$build/ocr-pictures"
rm -rf "$pictures"
"$root/tools/screens.sh" --build "$build" --out "$pictures" --prefix "$build/wineprefix-ocr" --texts --no-stages \
    --no-build || exit 1
python3 "$here/read_back.py" "$pictures"
