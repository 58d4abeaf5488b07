#!/bin/bash
# Where the memory of the program goes, against the bare dialog, at three moments: the agreement, the main
# window, and the overlay of a running repair (fake tools). For each: the working set as Windows reports it,
# and the Linux view of the same process under Wine: private memory split into the C library's heap of Wine's
# own Linux side (font engine, X11 client) and anonymous mappings (the Windows heaps, bitmaps, window
# surfaces, thread stacks), plus the busy bytes of the Windows heaps and the GDI objects and windows.
#   bench/memory-split.sh BUILD_DIR
set -uo pipefail
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(cd "${1:?build folder}" && pwd)
prefix=${RZ_FIGURES_PREFIX:-$build/wineprefix-memory}
bin=$build/bin
. "$root/tools/common.sh"

. "$here/bench-env.sh"
# One line: the moment, then Windows' and Linux's figures in MB.
report() {
    local moment=$1 image=$2 winpid=$3 lpid probe
    lpid=$(linux_pid "$image")
    probe=$(run "$bin/process_probe.exe" memory "$winpid")
    awk -v moment="$moment" -v ws="$(echo "$probe" | field memory.working_set_mb)" \
        -v heapbusy="$(echo "$probe" | field memory.heap_busy_mb)" \
        -v gdi="$(echo "$probe" | field memory.gdi_objects)" -v windows="$(echo "$probe" | field memory.windows)" '
        /^[0-9a-f]+-[0-9a-f]+ / { name = $6 == "" ? "[anon]" : $6 }
        /^Private_Dirty:/ { if (name == "[heap]") heap += $2; else if (name == "[anon]") anon += $2; else other += $2 }
        END { printf "%-22s ws %6.2f  linux-heap %6.2f  anon %6.2f  other-private %5.2f  windows-heaps-busy %6.2f  gdi %4d  windows %3d\n",
              moment, ws, heap / 1024, anon / 1024, other / 1024, heapbusy, gdi, windows }' "/proc/$lpid/smaps"
}

windows10_prefix || exit 1
rz_start_display || exit 1
trap rz_stop_display EXIT
scenario=$(mktemp --suffix=.ini)
printf '[sfc]\nwait 600000\n[ping]\nbuiltin ping\n' >"$scenario"
export REZAZAZU_FAKE_SCENARIO=$(win "$scenario")
WINEPATH=$(win "$bin/fakes"); export WINEPATH
stage=$(stage_release)

echo "== memory in MB (Private_Dirty of the Linux process; the Windows working set as Windows reports it)"
(cd "$bin" && run "$bin/bare_dialog.exe" >/dev/null 2>&1) &
bare=$(run "$bin/windriver.exe" wait-window --exe bare_dialog.exe --item 1000 --timeout 60000 | field pid)
sleep 2
report "bare dialog" bare_dialog.exe "$bare"
"$root/tools/wine-stop.sh" "$prefix" >/dev/null 2>&1 || true
# The same with the tool's faces drawn once: Wine's font engine loads them into every process that draws.
(cd "$bin" && run "$bin/bare_dialog.exe" --fonts >/dev/null 2>&1) &
bare=$(run "$bin/windriver.exe" wait-window --exe bare_dialog.exe --item 1000 --timeout 60000 | field pid)
sleep 2
report "bare dialog + fonts" bare_dialog.exe "$bare"
"$root/tools/wine-stop.sh" "$prefix" >/dev/null 2>&1 || true

(cd "$stage" && run "$stage/rezazazu.exe" >/dev/null 2>&1) &
shell=$!
agreement=$(run "$bin/windriver.exe" wait-window --exe rezazazu.exe --item 1010 --timeout 60000)
pid=$(echo "$agreement" | field pid)
hwnd=$(echo "$agreement" | field hwnd)
sleep 2
report "tool: agreement" rezazazu.exe "$pid"
run "$bin/windriver.exe" wait --hwnd "$hwnd" --item 1018 --state enabled --timeout 30000 >/dev/null
run "$bin/windriver.exe" click --hwnd "$hwnd" --item 1018 >/dev/null
panel=$(run "$bin/windriver.exe" wait-window --exe rezazazu.exe --item 1004 --timeout 30000 | field hwnd)
run "$bin/windriver.exe" wait --hwnd "$panel" --item 1004 --state enabled --timeout 30000 >/dev/null
sleep 2
report "tool: main window" rezazazu.exe "$pid"
run "$bin/windriver.exe" click --hwnd "$panel" --item 1004 >/dev/null
run "$bin/windriver.exe" wait-window --exe rezazazu.exe --item 1011 --timeout 30000 >/dev/null
sleep 10
report "tool: overlay, 10 s" rezazazu.exe "$pid"

kill "$shell" 2>/dev/null
"$root/tools/wine-stop.sh" "$prefix" >/dev/null 2>&1 || true
rm -rf "$stage" "$scenario" "$scenario".*.count
