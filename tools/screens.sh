#!/usr/bin/env bash
# Makes every picture of the documentation on a private virtual display with a compositor: the agreement, the
# main window, its About box, the overlay at 0, 50 and 100 %, the four prompt kinds, the address of a page that
# could not be opened and the feedback question, each at 96 and 120 dpi (<name>-<dpi>.png), and the stages of
# a whole repair as tools/run.sh --auto walks through it, put together in repair-stages.png. Each dpi has a prefix of its own made by tools/wineprefix.sh,
# the same recipe as the tests' and the run command's.
#
# Usage: tools/screens.sh [--out DIR] [--build DIR] [--prefix PATH] [--dpis "96 120"] [--texts] [--no-stages]
#                         [--no-build]
#   --out DIR      where the pictures go (default docs/screens; its pictures are replaced)
#   --build DIR    the x86_64 build with the tests (default build/x86_64)
#   --prefix PATH  the prefixes are PATH-<dpi> (default <build>/wineprefix-screens)
#   --texts        beside each picture, <picture>.texts lists the texts its controls draw (the OCR test reads
#                  them back)
#   --no-stages    only the windows, without the walk through a repair (which takes about 2½ minutes)
#   --no-build     use what the build holds instead of building the programs first
set -uo pipefail
. "$(dirname "$0")/common.sh"

out="$RZ_ROOT/docs/screens"
build="$RZ_ROOT/build/x86_64"
prefix=
dpis="96 120"
stages=1
make=1
while [ $# -gt 0 ]; do
    case $1 in
        --out) out=$(realpath -m "$2"); shift 2 ;;
        --build) build=$(realpath -m "$2"); shift 2 ;;
        --prefix) prefix=$(realpath -m "$2"); shift 2 ;;
        --dpis) dpis=$2; shift 2 ;;
        --texts) export RZ_SCREENS_TEXTS=1; shift ;;
        --no-stages) stages=0; shift ;;
        --no-build) make=0; shift ;;
        *) sed -n 's/^# \{0,1\}//; /^Usage:/,/^$/p' "$0" >&2; exit 2 ;;
    esac
done
[ -n "$prefix" ] || prefix="$build/wineprefix-screens"
base=$(sed -n 's/^RZ_WINEPREFIX:PATH=//p' "$build/CMakeCache.txt" 2>/dev/null)
base=${base:-$build/wineprefix}
bin="$build/bin"

if [ $make = 1 ]; then
    rz_build x86_64 ON rezazazu_e2e dialogs_agreement_e2e dialogs_prompt_e2e windriver || exit 1
fi
for program in "$bin/rezazazu_e2e.exe" "$bin/agreement_test/dialogs_agreement_e2e.exe" \
    "$bin/dialogs_prompt_e2e.exe"; do
    [ -f "$program" ] || { rz_say "screens: $program is not built"; exit 1; }
done

cleanup() {
    for dpi in $dpis; do "$RZ_ROOT/tools/wine-stop.sh" "$prefix-$dpi"; done
    rz_stop_display
}
trap cleanup EXIT
trap 'exit 130' INT TERM
# A display of our own: no window of anything else lies in the pictures.
unset DISPLAY
rz_start_display || exit 1
# The pointer rests in a corner, where no button shows its hover picture.
xdotool mousemove 0 0 2>/dev/null

mkdir -p "$out"
status=0
for dpi in $dpis; do
    for program in "$bin/rezazazu_e2e.exe" "$bin/agreement_test/dialogs_agreement_e2e.exe" \
        "$bin/dialogs_prompt_e2e.exe"; do
        rz_say "pictures of $(basename "$program" .exe) at $dpi dpi"
        log="$out/.screens.log"
        if ! RZ_SCREENS_DIR=$out "$RZ_ROOT/tools/prefix-run.sh" "$prefix-$dpi" --from "$base" --dpi "$dpi" \
            --windows win10 --drive u:usbdrive -- "$program" --gtest_filter='Screens.*' >"$log" 2>&1; then
            tr -d '\r' <"$log" | grep -E -A6 'Failure|FAILED' | head -40
            status=1
        fi
        rm -f "$log"
    done
done

if [ $stages = 1 ]; then
    rz_say "the stages of a repair (tools/run.sh --auto)"
    walk="$build/run/stages"
    if "$RZ_ROOT/tools/run.sh" --auto --no-package --shots "$walk" >"$build/screens-walk.log" 2>&1; then
        # Two rows of four, each picture under its stage's name, on the grey of the documentation's pages.
        label_font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
        labels=("1 start page" "2 main window" "3 LOCAL" "4 estimate" "5 hand-over" "6 DISM" "7 success"
            "8 before CLOSE")
        shots=(01-agreement 02-main 03-local 04-estimate 05-hand-over 06-dism 07-success 08-close)
        args=()
        for i in "${!shots[@]}"; do args+=(-label "${labels[$i]}" "$walk/${shots[$i]}.png"); done
        montage "${args[@]}" -tile 4x -geometry +6+6 -depth 8 -font "$label_font" -pointsize 13 -background '#ececec' \
            "$out/repair-stages.png" || status=1
    else
        tail -20 "$build/screens-walk.log"
        status=1
    fi
fi
rz_say "pictures in $out (status $status)"
exit $status
