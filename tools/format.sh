#!/usr/bin/env bash
# One style for all C and C++ of the tree: the .clang-format at the root, read by clang-format 16 (the first
# version that puts braces around every controlled statement; tools/setup.sh installs it).
# Usage: tools/format.sh            formats every C and C++ file git tracks, in place
#        tools/format.sh --check    changes nothing; lists what is not formatted and exits non-zero (CI)
set -euo pipefail
cd "$(dirname "$0")/.."

mode=(-i)
if [ "${1:-}" = --check ]; then
    mode=(--dry-run -Werror)
elif [ $# -gt 0 ]; then
    echo "usage: $0 [--check]" >&2
    exit 2
fi
git ls-files -z '*.c' '*.cpp' '*.h' | xargs -0 clang-format-16 --style=file "${mode[@]}"
