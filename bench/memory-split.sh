#!/bin/bash
# Where the memory of the program goes, against the bare dialog. "start": the agreement, the main window, and
# the overlay of a running repair (fake tools). "run": a whole repair that succeeds (sfc's report, the
# hand-over's ping and idle wait, DISM to 100 %): the overlay during DISM, the overlay at DISM's end, the
# success prompt just after it opened and 10 s later, and the main window 5 s after the prompt's answer (the
# result record is handed to the feedback library after the answer); the DLLs the program loads from DISM's
# end on are listed (WINEDEBUG=+loaddll). For each moment: the working set as Windows reports it (and the
# peak so far), and the Linux view of the same process under Wine: private memory split into the C library's
# heap of Wine's own Linux side (font engine, X11 client) and anonymous mappings (the Windows heaps, bitmaps,
# window surfaces, thread stacks), plus the busy bytes of the Windows heaps and the GDI objects and windows.
#   bench/memory-split.sh BUILD_DIR [start|run|all]     (default all)
set -uo pipefail
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(cd "${1:?build folder}" && pwd)
prefix=${RZ_FIGURES_PREFIX:-$build/wineprefix-memory}
bin=$build/bin
mode=${2:-all}
. "$root/tools/common.sh"

. "$here/bench-env.sh"
# One line: the moment, then Windows' and Linux's figures in MB.
report() {
    local moment=$1 image=$2 winpid=$3 lpid probe
    lpid=$(linux_pid "$image")
    # MEMORY_SPLIT_SHOTS names a folder for a picture of the screen at each moment, to see what was open.
    if [ -n "${MEMORY_SPLIT_SHOTS:-}" ]; then
        mkdir -p "$MEMORY_SPLIT_SHOTS"
        run "$bin/windriver.exe" screenshot --rect 0,0,1280,1024 \
            --out "$(win "$MEMORY_SPLIT_SHOTS")\\${moment//[^a-z0-9]/_}.png" >/dev/null
    fi
    probe=$(run "$bin/process_probe.exe" memory "$winpid")
    # MEMORY_SPLIT_SMAPS names a folder for the Linux process's whole memory map at each moment.
    if [ -n "${MEMORY_SPLIT_SMAPS:-}" ]; then
        mkdir -p "$MEMORY_SPLIT_SMAPS"
        cp "/proc/$lpid/smaps" "$MEMORY_SPLIT_SMAPS/${moment//[^a-z0-9]/_}.smaps"
    fi
    awk -v moment="$moment" -v ws="$(echo "$probe" | field memory.working_set_mb)" \
        -v peak="$(echo "$probe" | field memory.peak_working_set_mb)" \
        -v heapbusy="$(echo "$probe" | field memory.heap_busy_mb)" \
        -v gdi="$(echo "$probe" | field memory.gdi_objects)" -v windows="$(echo "$probe" | field memory.windows)" '
        /^[0-9a-f]+-[0-9a-f]+ / { name = $6 == "" ? "[anon]" : $6 }
        /^Private_Dirty:/ { if (name == "[heap]") heap += $2; else if (name == "[anon]") anon += $2; else other += $2 }
        END { printf "%-28s ws %6.2f  peak %6.2f  linux-heap %6.2f  anon %6.2f  other-private %5.2f  windows-heaps-busy %6.2f  gdi %4d  windows %3d\n",
              moment, ws, peak, heap / 1024, anon / 1024, other / 1024, heapbusy, gdi, windows }' "/proc/$lpid/smaps"
}

windows10_prefix || exit 1
rz_start_display || exit 1
scenario=$(mktemp --suffix=.ini)
loaddll=$(mktemp)
stage=
floor=
cleanup() {
    rz_stop_display
    rm -rf "$scenario" "$scenario".*.count ${stage:+"$stage"} ${floor:+"$floor"}
    [ -n "${MEMORY_SPLIT_DLL_LOG:-}" ] && cp "$loaddll" "$MEMORY_SPLIT_DLL_LOG"
    rm -f "$loaddll"
}
trap cleanup EXIT
fake_scenario "$scenario"

echo "== memory in MB (Private_Dirty of the Linux process; the Windows working set as Windows reports it)"
floor=$(stage_floor)
start_and_wait 1000 "$floor/bare_dialog.exe"
sleep 2
report "bare dialog" bare_dialog.exe "$pid"
"$root/tools/wine-stop.sh" "$prefix" >/dev/null 2>&1 || true
# The same with the tool's faces drawn once: Wine's font engine loads them into every process that draws.
start_and_wait 1000 "$floor/bare_dialog.exe" --fonts
sleep 2
report "bare dialog + fonts" bare_dialog.exe "$pid"
"$root/tools/wine-stop.sh" "$prefix" >/dev/null 2>&1 || true
# And with a dialog shown once from a second thread, as the tool shows its prompts from its monitor thread:
# Wine gives that thread an X connection, an input method and a malloc arena of its own.
start_and_wait 1000 "$floor/bare_dialog.exe" --fonts --thread
run "$bin/windriver.exe" wait-window --exe bare_dialog.exe --item 1001 --timeout 60000 >/dev/null
sleep 2
report "bare dialog + fonts + thread" bare_dialog.exe "$pid"
"$root/tools/wine-stop.sh" "$prefix" >/dev/null 2>&1 || true

program_debug=
# Starts the program from a fresh copy of its release files and accepts the agreement, reporting the
# agreement and the main window when $1 is "report"; sets $pid, $shell and $panel.
start_to_panel() {
    local hwnd
    stage=$(stage_release)
    program_errors=$loaddll start_and_wait 1010 "$stage/rezazazu.exe"
    if [ "$1" = report ]; then sleep 2; report "tool: agreement" rezazazu.exe "$pid"; fi
    accept_agreement
    if [ "$1" = report ]; then sleep 2; report "tool: main window" rezazazu.exe "$pid"; fi
}

end_program() {
    kill "$shell" 2>/dev/null
    "$root/tools/wine-stop.sh" "$prefix" >/dev/null 2>&1 || true
    rm -rf "$stage"
    stage=
}

if [ "$mode" = start ] || [ "$mode" = all ]; then
    printf '[sfc]\nwait 600000\n[ping]\nbuiltin ping\n' >"$scenario"
    start_to_panel report
    run "$bin/windriver.exe" click --hwnd "$panel" --item 1004 >/dev/null
    run "$bin/windriver.exe" wait-window --exe rezazazu.exe --item 1011 --timeout 30000 >/dev/null
    sleep 10
    report "tool: overlay, 10 s" rezazazu.exe "$pid"
    end_program
fi

# A note in the DLL log, so that what loads can be placed between the moments.
mark() { echo "---- $*" >>"$loaddll"; }

if [ "$mode" = run ] || [ "$mode" = all ]; then
    # sfc reports after 20 s (a run that ends sooner counts as refused); DISM prints a percentage a second
    # for 20 s, then "100.0", and its command lives on for 15 s (the overlay shows 100 % until the command's
    # end makes the run a success).
    {
        echo "[sfc]"; echo "wait 20000"; echo "sfcreport"; echo "exit 0"
        echo "[ping]"; echo "builtin ping"
        echo "[dism.1]"; echo "out 映像版本: 10.0.19045.3803\\r\\n"
        for ((i = 0; i < 20; i++)); do echo "frame $((i * 5)).$i"; echo "wait 1000"; done
        echo "frame 100.0"; echo "wait 15000"; echo "exit 0"
    } >"$scenario"
    : >"$loaddll"
    program_debug=+loaddll start_to_panel quiet
    run "$bin/windriver.exe" click --hwnd "$panel" --item 1004 >/dev/null
    run "$bin/windriver.exe" wait-window --exe rezazazu.exe --item 1011 --timeout 30000 >/dev/null
    # The fake DISM counts its starts beside the scenario (it has a numbered section): from then on, ten
    # seconds to 50 %.
    for ((i = 0; i < 180; i++)); do [ -e "$scenario.dism.count" ] && break; sleep 1; done
    sleep 10
    report "run: overlay, DISM at 50 %" rezazazu.exe "$pid"
    sleep 12
    mark "DISM at 100 %"
    report "run: overlay, DISM at 100 %" rezazazu.exe "$pid"
    prompt=$(run "$bin/windriver.exe" wait-window --exe rezazazu.exe --item 1016 --timeout 60000 | field hwnd)
    mark "success prompt open"
    sleep 2
    report "run: success prompt, 2 s" rezazazu.exe "$pid"
    sleep 8
    report "run: success prompt, 10 s" rezazazu.exe "$pid"
    mark "prompt answered"
    run "$bin/windriver.exe" click --hwnd "$prompt" --item 1016 >/dev/null
    run "$bin/windriver.exe" wait --hwnd "$prompt" --state gone --timeout 30000 >/dev/null
    sleep 5
    report "run: answered, 5 s" rezazazu.exe "$pid"
    mark "end"
    end_program
    echo "== DLLs loaded from DISM's end on (WINEDEBUG=+loaddll; object_counter.dll is the probe's)"
    sed -n '/^---- DISM at 100 %/,$p' "$loaddll" | grep -E '^----|Loaded' |
        sed -E 's/^[0-9a-f]+:[^ ]*trace:loaddll:[^ ]* //'
fi
