#!/bin/bash
# Times the steps of the start-up to the agreement, beside the bare dialog's. Builds the programs in a tree of
# their own (build/x86_64-marks) with REZAZAZU_STARTUP_MARKS, where each program notes the end of its steps
# with the performance counter (libs/common/StartupMark.h); process_probe starts the bare dialog and the tool
# alternately, as for the start-up figure, and notes when it started each and when it saw it visible.
#   bench/startup-steps.sh [RUNS]      RUNS pairs (15) after one warm-up start of each
#   bench/startup-steps.sh --report    the table of the last run again, without building or starting anything
# Prints, per program and step, the median over the starts of the step's own time (from the step before it in
# that start) with its range, and the median time from CreateProcess to the step's end.
set -uo pipefail
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
runs=${1:-15}
. "$root/tools/common.sh"

build=$root/build/x86_64-marks
bin=$build/bin
prefix=$build/wineprefix-figures
if [ "$runs" != --report ]; then
    rz_say "building the programs with start-up marks in $build"
    if ! { cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$RZ_BUILD_TYPE" \
            -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-x86_64.cmake" -DREZAZAZU_TESTS=ON \
            -DREZAZAZU_STARTUP_MARKS=ON "${RZ_LAUNCHER[@]}" &&
           cmake --build "$build" -j "$RZ_JOBS" --target rezazazu CorvaneFeedbackInformation bare_dialog \
               process_probe object_counter; } </dev/null >"$build.log" 2>&1; then
        tail -40 "$build.log"
        exit 1
    fi

    . "$here/bench-env.sh"
    windows10_prefix || exit 1
    rz_start_display || exit 1
    trap rz_stop_display EXIT

    marks=$(find "$prefix/drive_c/users" -name rezazazu-startup-marks.txt 2>/dev/null | head -1)
    [ -n "$marks" ] && rm -f "$marks"
    echo "== date $(date -u +%Y-%m-%dT%H:%MZ) commit $(git -C "$root" rev-parse --short HEAD) load $(cut -d' ' -f1-3 /proc/loadavg)"
    run "$bin/process_probe.exe" startup "$runs" "$(win "$bin/bare_dialog.exe")" "$(win "$bin/rezazazu.exe")" |
        grep '^startup'
    "$root/tools/wine-stop.sh" "$prefix" >/dev/null 2>&1 || true
fi
marks=$(find "$prefix/drive_c/users" -name rezazazu-startup-marks.txt 2>/dev/null | head -1)
if [ -z "$marks" ]; then
    echo "FAIL: no marks were noted"
    exit 1
fi

# "counter pid step" lines, the counter in 100 ns units (Wine's performance counter frequency: 10 MHz, so
# 10 000 counts a millisecond). Per start: each step's end in ms from the probe's start of it, the first time
# it is noted only.
awk -v f=10000 '
    { sub(/\r$/, "") }
    $3 == "probe" && $4 == "started" { n++; exe[n] = $5; t0[n] = $1; order[n] = 0; next }
    n > 0 {
        step = $3; for (i = 4; i <= NF; i++) step = step " " $i
        if ((n, step) in at) next
        at[n, step] = ($1 - t0[n]) / f
        steps[n, ++order[n]] = step
    }
    END {
        # The first start of each program warms the caches and is not counted.
        for (r = 3; r <= n; r++) {
            previous = 0
            for (k = 1; k <= order[r]; k++) {
                s = steps[r, k]; t = at[r, s]
                # The sighting by the probe is timed from the last step of the program, and cuts none.
                own = t - previous
                if (s !~ /^probe/) previous = t
                gsub(/ /, "_", s)
                printf "%s %02d %s %.2f %.2f\n", exe[r], k, s, own, t
            }
        }
    }' "$marks" >"$build/startup-steps.txt"

# Medians per program and step, in the order the steps first came.
for program in bare_dialog.exe rezazazu.exe; do
    echo "== $program: step, own time median [min..max], end from CreateProcess median (ms)"
    awk -v p="$program" '$1 == p { if (!($3 in seen)) { seen[$3] = 1; print $2, $3 } }' "$build/startup-steps.txt" |
        sort -n | while read -r _ step; do
            own=$(awk -v p="$program" -v s="$step" '$1 == p && $3 == s { print $4 }' "$build/startup-steps.txt" | sort -g)
            end=$(awk -v p="$program" -v s="$step" '$1 == p && $3 == s { print $5 }' "$build/startup-steps.txt" | sort -g)
            median() { awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
            printf "   %-28s %7.1f [%6.1f..%6.1f]   at %7.1f\n" "${step//_/ }" "$(echo "$own" | median)" \
                "$(echo "$own" | head -1)" "$(echo "$own" | tail -1)" "$(echo "$end" | median)"
        done
done
