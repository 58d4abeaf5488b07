#!/bin/bash
# Builds the native fuzz targets with clang's libFuzzer and the address and undefined-behaviour sanitizers.
#   fuzz/build.sh [out-dir]      (default: build-fuzz)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
out=${1:-$root/build-fuzz}
mkdir -p "$out"
cxx=${CXX_FUZZ:-$(command -v clang++-14 || command -v clang++)}
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I"$root")

build() {
  local name=$1; shift
  if [ "$out/$name" -nt "$0" ] && ! find "$@" -newer "$out/$name" | grep -q .; then return; fi
  echo "building $name"
  "$cxx" "${flags[@]}" -o "$out/$name" "$@"
}

build device_type_text_fuzzer "$here/DeviceTypeTextFuzzer.cpp" "$root/client/Base64.cpp" \
  "$root/client/CAesCipher.cpp" "$root/client/CDeviceTypeCipher.cpp"
build percent_text_fuzzer "$here/PercentTextFuzzer.cpp" "$root/repair/ConsoleText.cpp"
# The manifest reading includes <windows.h>; natively the shim stands in for the calls it and the shared text
# conversion make.
flags+=(-I"$here/shim")
build manifest_text_fuzzer "$here/ManifestTextFuzzer.cpp" "$root/libs/CorvaneFeedbackInformation/CIniText.cpp" \
  "$root/libs/CorvaneFeedbackInformation/CDottedVersion.cpp" "$root/libs/common/TextCodec.cpp"
