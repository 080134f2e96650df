#!/usr/bin/env bash
# Fuzzing campaigns. Builds the fuzz targets (the fuzz preset: clang,
# libFuzzer, AddressSanitizer, UBSan and the standard library's bounds
# checks) and runs each for a number of seconds:
#
#   bash scripts/fuzz.sh [seconds] [target...]   (default: 600 s, every target)
#
# The targets are the fuzz/<target>_fuzz.cpp files: bmp_reader, gif_blocks,
# gif_compose, ini_text, utf8, path_text, caption_rules, setting_rules.
# Each starts from its seed folders (fuzz/corpus/<target>/, and for the BMP
# reader the BMP suite in ../shared/bmpsuite), and keeps the inputs it finds
# in build/fuzz/campaign/<target>/, from which the next campaign goes on. An
# input that finds a fault stops the target and is written to
# build/fuzz/campaign/<target>-crash-*; to keep it as a regression, copy it
# into fuzz/corpus/<target>/ (the tests run every seed), or write a native
# test of it. Two targets run at a time (FENWISP_FUZZ_JOBS sets another
# number), at a low priority; at the end each target's executions, rate
# and findings are printed, and its whole log is in
# build/fuzz/campaign/<target>.log.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$FENWISP_ROOT"
fenwisp_setup

seconds="${1:-600}"
shift || true
out="$FENWISP_ROOT/build/fuzz"

nice -n 10 bash -c "source scripts/lib.sh; fenwisp_build fuzz"
if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for f in fuzz/*_fuzz.cpp; do
    f=${f#fuzz/}
    targets+=("${f%_fuzz.cpp}")
  done
fi

run_target() {  # target
  local target=$1 options=() seeds=()
  mapfile -t seeds <"$out/seeds/$target.txt"
  mkdir -p "$out/campaign/$target"
  [ -f "fuzz/$target.dict" ] && options+=("-dict=fuzz/$target.dict")
  # BMP files need room for their pixels; the other inputs are short texts
  # and small GIFs.
  [ "$target" = bmp_reader ] && options+=(-max_len=65536)
  nice -n 15 "$out/${target}_fuzz" "${options[@]}" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/campaign/$target-" \
    "$out/campaign/$target" "${seeds[@]}" >"$out/campaign/$target.log" 2>&1
}

echo "== fuzzing ${targets[*]} for $seconds s each, ${FENWISP_FUZZ_JOBS:-2} at a time"
status=0
running=0
for target in "${targets[@]}"; do
  if [ ! -x "$out/${target}_fuzz" ]; then
    echo "fuzz.sh: no target $target (fuzz/${target}_fuzz.cpp)" >&2
    exit 2
  fi
  if [ "$running" -ge "${FENWISP_FUZZ_JOBS:-2}" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  echo "   $target: started $(date +%T)"
  run_target "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done

for target in "${targets[@]}"; do
  log="$out/campaign/$target.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
  found=$(compgen -G "$out/campaign/$target-*" || true)
  echo "== $target: ${runs:-?} executions, ${rate:-?}/s, ${took:-?} s; corpus $(ls "$out/campaign/$target" | wc -l) inputs"
  if [ -n "$found" ]; then
    echo "   FOUND: $found"
    grep -m1 -E 'ERROR|runtime error|Assertion' "$log" || true
  fi
done
exit $status
