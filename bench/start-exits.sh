#!/bin/bash
# Starts the program's early exits again and again and checks that each ends with exit code 0 and without a
# crash report: the feedback library missing beside the program, the feedback library refusing to initialise
# (its settings file named but unreadable), and a newer version reported while the main window opens (the
# monitor thread and the console's start-up ping are running then).
#   bench/start-exits.sh BUILD_DIR [REPETITIONS=100] [CASES="missing refused outdated"]
# Prints one line per run and a count per case. The program runs from a copy of its release files.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(cd "${1:?build folder}" && pwd)
repetitions=${2:-100}
cases=${3:-missing refused outdated}
prefix=${RZ_FIGURES_PREFIX:-$build/wineprefix-figures}
bin=$build/bin
. "$root/tools/common.sh"

. "$here/bench-env.sh"

windows10_prefix || exit 1
rz_start_display || exit 1
trap rz_stop_display EXIT
scenario=$(mktemp --suffix=.ini)
printf '[ping]\nbuiltin ping\n[timeout]\nbuiltin timeout\n' >"$scenario"
fake_scenario "$scenario"

# One run of a case: prints "ok" or what went wrong.
run_case() {
    local what=$1 stage errors hwnd line verdict=ok
    stage=$(stage_release) || { echo "no release copy"; return; }
    errors=$stage.stderr
    local unset_ini=1
    case $what in
        missing) rm -f "$stage/CorvaneFeedbackInformation.dll" ;;
        refused) unset_ini=0 ;;
        outdated)
            printf '[10027]\r\nVersion=1.6.23.0\r\n' >"$stage.manifest.ini"
            printf '[Service]\r\nUpdateManifest=%s\r\n' "$(win "$stage.manifest.ini")" \
                >"$stage/CorvaneFeedbackInformation.ini" ;;
    esac
    # Wine ends with the program's exit code; the shell keeps it in a file.
    if [ "$unset_ini" = 1 ]; then
        (cd "$stage" && env -u CORVANE_FEEDBACK_INI "$root/tools/wine-run.sh" "$prefix" "$stage/rezazazu.exe" \
            >/dev/null 2>"$errors"; echo $? >"$stage.rc") &
    else
        (cd "$stage" && CORVANE_FEEDBACK_INI='C:\no such folder\settings.ini' \
            "$root/tools/wine-run.sh" "$prefix" "$stage/rezazazu.exe" >/dev/null 2>"$errors"; echo $? >"$stage.rc") &
    fi
    local shell=$!
    if [ "$what" = outdated ]; then
        hwnd=$(run "$bin/windriver.exe" wait-window --exe rezazazu.exe --item 1010 --timeout 60000 | field hwnd)
        if [ -z "$hwnd" ]; then
            verdict="no agreement window"
        else
            run "$bin/windriver.exe" wait --hwnd "$hwnd" --item 1018 --state enabled --timeout 30000 >/dev/null
            run "$bin/windriver.exe" click --hwnd "$hwnd" --item 1018 >/dev/null
        fi
    fi
    if [ "$verdict" = ok ]; then
        hwnd=$(run "$bin/windriver.exe" wait-window --exe rezazazu.exe --item 1016 --timeout 60000 | field hwnd)
        if [ -z "$hwnd" ]; then
            verdict="no prompt"
        else
            run "$bin/windriver.exe" click --hwnd "$hwnd" --item 1016 >/dev/null
            for _ in $(seq 1 200); do [ -s "$stage.rc" ] && break; sleep 0.1; done
            if [ ! -s "$stage.rc" ]; then
                verdict="no exit within 20 s"
            elif [ "$(cat "$stage.rc")" != 0 ]; then
                verdict="ended with code $(cat "$stage.rc")"
            fi
        fi
    fi
    kill "$shell" 2>/dev/null
    wait "$shell" 2>/dev/null
    # Wine reports a crash of the program on its standard error.
    if grep -qiE 'unhandled|exception|page fault|backtrace' "$errors" 2>/dev/null; then
        verdict="$verdict; crash report: $(grep -iE -m1 'unhandled|exception|page fault' "$errors")"
    fi
    rm -rf "$stage" "$stage.manifest.ini" "$stage.rc" "$errors"
    echo "$verdict"
}

declare -A passed failed
for what in $cases; do passed[$what]=0; failed[$what]=0; done
for ((r = 1; r <= repetitions; r++)); do
    for what in $cases; do
        verdict=$(run_case "$what")
        if [ "$verdict" = ok ]; then passed[$what]=$((passed[$what] + 1)); else failed[$what]=$((failed[$what] + 1)); fi
        echo "repetition $r $what: $verdict"
    done
    "$root/tools/wine-stop.sh" "$prefix" >/dev/null 2>&1
done
rm -f "$scenario" "$scenario".*.count
total_failed=0
for what in $cases; do
    echo "start-exits $what: ${passed[$what]} ended with code 0 and no crash report, ${failed[$what]} did not"
    total_failed=$((total_failed + failed[$what]))
done
[ "$total_failed" = 0 ]
