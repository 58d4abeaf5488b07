#!/usr/bin/env bash
# Installs what is missing, builds both architectures and runs the tests under Wine on a private virtual
# display. Usage: tools/test.sh [all|unit|e2e]   (default all; `all` also builds and checks the release
# packages)
# Exit status: ctest's (0 when every test passed), or 1 when setting up or building failed.
set -uo pipefail
. "$(dirname "$0")/common.sh"

what=${1:-all}
case $what in
    all | unit | e2e) ;;
    *)
        echo "usage: $0 [all|unit|e2e]" >&2
        exit 2
        ;;
esac
started=$(date +%s)

cleanup() {
    "$RZ_ROOT/tools/wine-stop.sh" "$RZ_ROOT/build/x86_64/wineprefix"
    rz_stop_display
}
trap cleanup EXIT
trap 'exit 130' INT TERM

rz_say "setting up"
timeout 1200 "$RZ_ROOT/tools/setup.sh" </dev/null || { rz_say "setup failed"; exit 1; }
rz_build x86_64 ON || exit 1
# The release architecture: 32-bit programs cannot start here, so it is built and checked, never run.
rz_build i686 ON || exit 1
# The packages come from trees of their own, configured without the tests (tools/package.sh), never from the
# test trees just built: the zips are the same whichever README command made them.
if [ "$what" = all ]; then
    "$RZ_ROOT/tools/package.sh" || { rz_say "packaging failed"; exit 1; }
fi

rz_start_display || exit 1
# A wineserver of an earlier run would keep that run's screen size.
"$RZ_ROOT/tools/wine-stop.sh" "$RZ_ROOT/build/x86_64/wineprefix"

labels=()
[ "$what" = all ] || labels=(-L "^$what\$")
rz_say "running the $what tests"
cd "$RZ_ROOT/build/x86_64" || exit 1
timeout -k 30 3000 ctest --output-on-failure -j "$RZ_JOBS" --timeout 600 "${labels[@]}" </dev/null
status=$?
rz_say "tests done in $(($(date +%s) - started)) s, status $status"
exit $status
