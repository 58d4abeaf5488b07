#!/bin/bash
# Pixel check of the windows: takes every window picture of the documentation from a build's test programs
# (tools/screens.sh) on a private virtual display, or compares two such sets pixel for pixel. Run both sides
# on the same machine with the same fonts; only then are differences the program's.
#   bench/screens-check.sh take BUILD OUT      every window picture of tools/screens.sh at 96 and 120 dpi
#   bench/screens-check.sh compare DIR_A DIR_B  prints the differing pixels of every picture; exit 1 if any
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)

case "${1:-}" in
take)
    build=$(cd "${2:?build folder}" && pwd)
    mkdir -p "${3:?output folder}"
    out=$(cd "$3" && pwd)
    # The documentation's own picture script, without the walk through a repair (whose timing differs).
    "$root/tools/screens.sh" --build "$build" --out "$out" --no-stages --no-build >/dev/null 2>&1 ||
        echo "pictures: failed" >&2
    ls "$out"
    ;;
compare)
    a=$(cd "${2:?first folder}" && pwd)
    b=$(cd "${3:?second folder}" && pwd)
    status=0
    for picture in "$a"/*.png; do
        name=${picture##*/}
        if [ ! -f "$b/$name" ]; then
            echo "$name: missing in $b"; status=1; continue
        fi
        # ImageMagick's absolute error count: the number of pixels that differ at all.
        differing=$(compare -metric AE "$picture" "$b/$name" null: 2>&1)
        echo "$name: $differing pixels differ"
        [ "$differing" = 0 ] || status=1
    done
    exit $status
    ;;
*)
    sed -n '2,8p' "$0" >&2
    exit 2
    ;;
esac
