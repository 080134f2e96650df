#!/bin/bash
# Builds Fenwisp and runs every test: native unit tests (also under
# AddressSanitizer and UBSan), every fuzz target over its seed inputs,
# Windows-side tests under Wine, and end-to-end tests of the real program on
# virtual X displays.
# Each preset is built once. The Wine tests run side by side, each on an X
# display and in a Wine prefix of its own (scripts/wine-test.sh), twice as
# many at a time as there are processors, since they mostly wait for
# windows (FENWISP_TEST_JOBS sets another number); the other presets are
# built and the native tests run meanwhile, at a lower priority.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$FENWISP_ROOT"
fenwisp_setup

arch=$(fenwisp_wine_arch)
echo "== the program, its release archive and the end-to-end tests' probe ($arch)"
fenwisp_build "$arch" e2e_programs

# The first Wine entry builds the rest of the preset (the Windows-side
# tests), which the Windows-side entries wait for; the end-to-end ones start
# at once.
echo "== Windows-side and end-to-end tests under Wine ($arch), in the background"
wine_log="build/$arch/wine-tests.log"
ctest --preset "$arch" -j "${FENWISP_TEST_JOBS:-$(($(nproc) * 2))}" >"$wine_log" 2>&1 &
wine_tests=$!
trap 'kill $wine_tests 2>/dev/null || true' EXIT

if [ "$arch" = win64 ]; then
  # The 32-bit product is what users get; here it is only built (and its
  # archive made), its tests run where 32-bit Wine does.
  if [ -n "${FENWISP_WINE_ARCH:-}" ]; then
    echo "== FENWISP_WINE_ARCH=win64: Wine tests use the 64-bit build;"
  else
    echo "== this kernel runs no 32-bit programs: Wine tests use the 64-bit build;"
  fi
  echo "== the 32-bit product and its release archive are built, not run"
  nice -n 10 bash -c "source scripts/lib.sh; fenwisp_build win32 Fenwisp release_archive"
else
  # The 64-bit build of the same sources, which machines without 32-bit
  # Wine test: here it is only built, so it keeps building.
  echo "== the 64-bit build (the Wine tests use the 32-bit product here), built, not run"
  nice -n 10 bash -c "source scripts/lib.sh; fenwisp_build win64 Fenwisp win_tests"
fi

echo "== native unit tests"
nice -n 10 bash -c "source scripts/lib.sh; fenwisp_build native"
ctest --preset native -j "$(nproc)"

echo "== native unit tests under AddressSanitizer and UBSan"
nice -n 10 bash -c "source scripts/lib.sh; fenwisp_build native-asan"
ctest --preset native-asan -j "$(nproc)"

echo "== fuzz targets, each over its seed inputs (scripts/fuzz.sh runs campaigns)"
nice -n 10 bash -c "source scripts/lib.sh; fenwisp_build fuzz"
ctest --preset fuzz -j "$(nproc)"

echo "== waiting for the Wine tests ($arch)"
status=0
wait "$wine_tests" || status=$?
trap - EXIT
cat "$wine_log"
echo "== the slowest Windows-side test cases"
grep -ho '^\[       OK \] .* ([0-9]* ms)$' "build/$arch/Testing/Temporary/LastTest.log" |
  sed 's/^\[       OK \] \(.*\) (\([0-9]*\) ms)$/\2 ms  \1/' | sort -rn | head -10 || true
echo "== built and tested in $((SECONDS - FENWISP_READY)) s after the packages were ready"
exit $status
