#!/bin/bash
# Runs the program against a feedback network in trouble and prints, per case, how long the starts took and
# what became of the result records: the update manifest missing, malformed, refused or answering after
# 10 s; the records collector down, answering after 10 s, or refusing with 500 or 403.
#   bench/feedback-faults.sh BUILD_DIR [REPETITIONS=1]
# BUILD_DIR is an x86_64 build with the end-to-end tests built (rezazazu_e2e and what it starts). The cases
# are the end-to-end test Program/FeedbackFaults (tests/e2e/FeedbackFaultsTest.cpp), run on a private
# virtual display in a Wine prefix of its own. Per case and repetition:
#   agreement      start of the program to its agreement window (a record of an earlier run is being sent)
#   panel          click on the agreement's start button to the main window (the version check runs between)
#   end            answer to the closing question to the end of the program (the answer's record is sent)
#   again          second start, with the collector healthy again, to its agreement window
#   made           records made: the earlier one and the answer
#   posts/ok       POST requests the collector received / answered with 200 (deliveries)
#   ids            distinct record ids delivered; copies: most deliveries of one record; left: still kept
# Exit status 0 when every case passed its checks (no record lost, none delivered twice where the program
# could know better, no start or end held beyond the 3 s limits with a wide margin).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(cd "${1:?build folder}" && pwd)
repetitions=${2:-1}
bin=$build/bin
base=$(sed -n 's/^RZ_WINEPREFIX:PATH=//p' "$build/CMakeCache.txt")
base=${base:-$build/wineprefix}
. "$root/tools/common.sh"

[ -x "$bin/rezazazu_e2e.exe" ] || { echo "feedback-faults: $bin/rezazazu_e2e.exe is not built"; exit 2; }
# FEEDBACK_FAULTS_DISPLAY names a running X display to use instead of a private one.
if [ -n "${FEEDBACK_FAULTS_DISPLAY:-}" ]; then
    export DISPLAY=$FEEDBACK_FAULTS_DISPLAY
else
    rz_start_display || exit 1
    trap rz_stop_display EXIT
fi
log=$(mktemp)
echo "== date $(date -u +%Y-%m-%dT%H:%MZ) commit $(git -C "$root" rev-parse --short HEAD) repetitions $repetitions"
"$root/tests/e2e/run-e2e.sh" "$base" feedback_bench 96 "$bin/rezazazu_e2e.exe" \
    --gtest_filter='Program/FeedbackFaults.*' --gtest_repeat="$repetitions" >"$log" 2>&1
rc=$?
sed -i 's/\r$//' "$log"

printf '%-20s %9s %9s %9s %9s %5s %6s %4s %4s %7s %5s\n' case agreement panel end again made posts ok ids copies left
awk '/^\[ feedback \]/ {
        for (i = 3; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
        printf "%-20s %6s ms %6s ms %6s ms %6s ms %5s %6s %4s %4s %7s %5s\n", v["case"], v["agreement_ms"],
               v["panel_after_accept_ms"], v["end_after_answer_ms"], v["agreement_again_ms"], v["records_made"],
               v["posts_total"], v["delivered_total"], v["distinct_delivered"], v["most_copies"], v["spooled_left"]
     }' "$log"
passed=$(grep -c '^\[       OK \] Program/FeedbackFaults' "$log")
failed=$(grep -c '^\[  FAILED  \] Program/FeedbackFaults.* ms)$' "$log")
if [ "$failed" != 0 ] || [ "$rc" != 0 ]; then
    echo "== failures:"
    grep -E -A4 '(Failure|^\[  FAILED  \].* ms\))$' "$log" | head -80
fi
rm -f "$log"
echo "feedback-faults: $passed passed, $failed failed (test program exit status $rc)"
[ "$failed" = 0 ] && [ "$rc" = 0 ] && [ "$passed" -gt 0 ]
