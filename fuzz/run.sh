#!/bin/bash
# Builds and runs the native fuzz targets.
#   fuzz/run.sh short            60 s of each target (what CI runs); FUZZ_SECONDS overrides the 60
#   fuzz/run.sh runs N           N inputs of each target (the long run: N=1000000)
# Each run starts from the seeds in fuzz/seeds and a fresh work corpus; the exit status is non-zero when a
# target crashes or a sanitizer reports, and the crashing input is left in the output folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
out=${FUZZ_OUT:-$root/build-fuzz}
mode=${1:-short}
"$here/build.sh" "$out"

case "$mode" in
  short) limit=(-max_total_time="${FUZZ_SECONDS:-60}") ;;
  runs) limit=(-runs="${2:?number of inputs}") ;;
  *) echo "usage: $0 short | runs N" >&2; exit 2 ;;
esac

status=0
names=(device_type_text percent_text manifest_text)
for name in "${names[@]}"; do
  work="$out/corpus-$name"
  rm -rf "$work" && mkdir -p "$work"
  log="$out/$name.log"
  echo "== ${name}_fuzzer ${limit[*]}"
  if (cd "$out" && "./${name}_fuzzer" "${limit[@]}" -max_len=4096 -print_final_stats=1 \
        "$work" "$here/seeds/$name" >"$log" 2>&1); then
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
  else
    status=1
    echo "${name}_fuzzer FAILED; see $log"
    tail -40 "$log"
  fi
done
if [ $status -eq 0 ]; then echo "fuzz: ${#names[@]} passed, 0 failed"; fi
exit $status
