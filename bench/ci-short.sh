#!/bin/bash
# What CI runs of the figures besides CTest (which runs fault_output_random_tests and bench.console.short):
# the native fuzz targets for 60 s each. Needs clang-14 and libclang-rt-14-dev.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v clang++-14 >/dev/null && ! command -v clang++ >/dev/null; then
    echo "ci-short: clang++ is missing (packages clang-14 libclang-rt-14-dev)" >&2
    exit 1
fi
FUZZ_OUT=${FUZZ_OUT:-$root/build/fuzz} exec "$root/fuzz/run.sh" short
