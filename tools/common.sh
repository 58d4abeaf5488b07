# Sourced by test.sh, run.sh and package.sh: building the two architectures and a private virtual display.
# shellcheck shell=bash

RZ_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
RZ_JOBS=${RZ_JOBS:-2}
# CMake build type of both trees: Release (-O2), what ships and what the tests run on. Debug gives an
# unoptimised tree for a debugger.
RZ_BUILD_TYPE=${RZ_BUILD_TYPE:-Release}

# A compiler cache, when the machine has one, shares objects between trees and checkouts.
RZ_LAUNCHER=()
if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR="$RZ_ROOT" CCACHE_NOHASHDIR=1
    RZ_LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

rz_say() { echo "[$(date +%H:%M:%S)] $*"; }

# rz_build <arch> <tests ON|OFF> [targets...]: configures (once) and builds build/<arch>. The build's
# output goes to build/<arch>.log and is shown only when the build fails.
rz_build() {
    local arch=$1 tests=$2
    shift 2
    rz_build_tree "$arch" "$arch" "$tests" "$@"
}

# rz_build_release <arch>: the tree the release packages are made from, build/<arch>-release, configured
# without the tests whatever the other trees are: only a test build honours test-only settings.
rz_build_release() {
    rz_build_tree "$1-release" "$1" OFF
}

# rz_build_tree <tree> <arch> <tests ON|OFF> [targets...]: configures (once) and builds build/<tree>.
rz_build_tree() {
    local tree=$1 arch=$2 tests=$3
    shift 3
    local dir="$RZ_ROOT/build/$tree" log="$RZ_ROOT/build/$tree.log"
    mkdir -p "$RZ_ROOT/build"
    rz_say "building $arch (tests $tests) in build/$tree"
    if ! { cmake -S "$RZ_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$RZ_BUILD_TYPE" \
            -DCMAKE_TOOLCHAIN_FILE="$RZ_ROOT/cmake/toolchain-$arch.cmake" -DREZAZAZU_TESTS="$tests" \
            "${RZ_LAUNCHER[@]}" &&
           cmake --build "$dir" -j "$RZ_JOBS" ${1:+--target "$@"}; } </dev/null >"$log" 2>&1; then
        grep -E -B2 -A12 'error|Error|FAILED' "$log" | head -120
        rz_say "build of $arch failed (whole log: build/$tree.log)"
        return 1
    fi
}

RZ_XVFB_PID=
RZ_XCOMPMGR_PID=

# Starts Xvfb on a free display (Xvfb picks it) plus a compositor, so layered windows show their alpha;
# exports DISPLAY. Both are stopped by rz_stop_display, by PID.
rz_start_display() {
    local fifo_dir display=
    fifo_dir=$(mktemp -d)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset </dev/null >/dev/null 2>&1 \
        3>"$fifo_dir/display" &
    RZ_XVFB_PID=$!
    for _ in $(seq 1 100); do
        display=$(tr -dc 0-9 <"$fifo_dir/display" 2>/dev/null)
        [ -n "$display" ] && break
        kill -0 "$RZ_XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    rm -rf "$fifo_dir"
    if [ -z "$display" ]; then
        rz_say "Xvfb did not start"
        rz_stop_display
        return 1
    fi
    export DISPLAY=":$display"
    xcompmgr -n -d "$DISPLAY" </dev/null >/dev/null 2>&1 &
    RZ_XCOMPMGR_PID=$!
    rz_say "virtual display $DISPLAY (Xvfb pid $RZ_XVFB_PID)"
}

rz_stop_display() {
    local pid
    for pid in $RZ_XCOMPMGR_PID $RZ_XVFB_PID; do
        kill "$pid" 2>/dev/null && { timeout 5 tail --pid="$pid" -f /dev/null 2>/dev/null || kill -9 "$pid" 2>/dev/null; }
    done
    RZ_XCOMPMGR_PID=
    RZ_XVFB_PID=
}

# The project's version, as the build knows it.
rz_version() {
    sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$RZ_ROOT/build/$1/CMakeCache.txt"
}

# The value of KEY in the first line of the input that has a blank-separated KEY=value pair, as the test
# driver and the measuring programs print them (tools/windriver/README.md); the value runs to the next blank
# and keeps any '=' it holds; Wine's carriage returns are dropped. Reads all its input, so the program before
# it in a pipeline never writes into a closed pipe.
field() {
    awk -v key="$1=" '{ sub(/\r$/, "") }
        !found { for (i = 1; i <= NF; i++) if (index($i, key) == 1) { print substr($i, length(key) + 1); found = 1; break } }'
}
