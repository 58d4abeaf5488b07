#!/bin/bash
# CI's fuzz step (.ci/run): the native fuzz targets for 60 s each, built in build/fuzz. CI's other short
# figures run under CTest (fault_output_random_tests, bench.console.short). Needs clang-14 and
# libclang-rt-14-dev.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v clang++-14 >/dev/null && ! command -v clang++ >/dev/null; then
    echo "ci-short: clang++ is missing (packages clang-14 libclang-rt-14-dev)" >&2
    exit 1
fi
FUZZ_OUT=${FUZZ_OUT:-$root/build/fuzz} exec "$root/fuzz/run.sh" short
