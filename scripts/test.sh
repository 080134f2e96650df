#!/bin/bash
# Builds Fenwisp and runs every test: native unit tests (also under
# AddressSanitizer and UBSan), Windows-side tests under Wine, and end-to-end
# tests of the real program on a virtual X display.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$FENWISP_ROOT"
fenwisp_setup

echo "== native unit tests"
fenwisp_build native
ctest --preset native

echo "== native unit tests under AddressSanitizer and UBSan"
fenwisp_build native-asan
ctest --preset native-asan

echo "== the product: build/win32/Fenwisp.exe and its release archive"
fenwisp_build win32
cmake --build --preset win32 --target package

arch=$(fenwisp_wine_arch)
if [ "$arch" = win64 ]; then
  echo "== this kernel runs no 32-bit programs: Wine tests use the 64-bit build"
  fenwisp_build win64
  cmake --build --preset win64 --target package
fi

echo "== Windows-side and end-to-end tests under Wine ($arch)"
trap 'fenwisp_stop_wine "$arch"; fenwisp_stop_xvfb' EXIT
fenwisp_start_xvfb
fenwisp_prefix "$arch"
ctest --preset "$arch"
