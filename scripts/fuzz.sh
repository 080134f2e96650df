#!/usr/bin/env bash
# Builds the BMP reader fuzzer (libFuzzer with AddressSanitizer and UBSan) and
# runs it for a number of seconds.
#
#   scripts/fuzz.sh [seconds]      (default 600)
#
# Needs clang and its runtime libraries: apt-get install clang libclang-rt-14-dev
# The fuzzer starts from the BMP suite beside the repository
# (../shared/bmpsuite/g and b) if it is there, and keeps what it learns in
# build/fuzz/corpus. Inputs that crash are written to build/fuzz/ as crash-*.
set -euo pipefail

seconds="${1:-600}"
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/fuzz"
suite="$root/../shared/bmpsuite"

cxx="${FUZZ_CXX:-}"
if [[ -z "$cxx" ]]; then
  for c in clang++-14 clang++; do
    if command -v "$c" >/dev/null 2>&1; then cxx="$c"; break; fi
  done
fi
if [[ -z "$cxx" ]]; then
  echo "fuzz.sh: clang++ not found (apt-get install clang libclang-rt-14-dev)" >&2
  exit 1
fi

mkdir -p "$out/corpus" "$out/seeds"
echo "Building $out/bmp_reader_fuzz with $cxx"
"$cxx" -std=c++17 -g -O1 -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root" \
  "$root/fuzz/bmp_reader_fuzz.cpp" "$root/core/bmp_reader.cpp" \
  -o "$out/bmp_reader_fuzz"

if [[ -d "$suite/g" && -d "$suite/b" ]]; then
  cp "$suite"/g/*.bmp "$suite"/b/*.bmp "$out/seeds/"
else
  echo "fuzz.sh: no BMP suite at $suite; starting from the regression inputs only" >&2
fi
if compgen -G "$root/fuzz/regressions/*" >/dev/null; then
  cp "$root"/fuzz/regressions/* "$out/seeds/"
fi

echo "Fuzzing for $seconds seconds"
"$out/bmp_reader_fuzz" \
  -max_total_time="$seconds" \
  -max_len=65536 \
  -timeout=10 \
  -rss_limit_mb=2048 \
  -dict="$root/fuzz/bmp.dict" \
  -artifact_prefix="$out/" \
  -print_final_stats=1 \
  "$out/corpus" "$out/seeds"
