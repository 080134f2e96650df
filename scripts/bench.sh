#!/bin/bash
# Prints the speed figures: the BMP reader against stb_image and memcpy
# (native), resampling against stb_image_resize, Pillow and memcpy
# (native), then the photo window's whole load path against the system's own
# BMP loader, for a PNG and a JPEG against the imaging component's own
# decode, zoom steps and a drag of photos larger than the screen against a
# bare layered window, an animated GIF's
# frame cost and CPU time, a capture's start and memory against a bare
# BitBlt of the screen to a topmost window, and start-up against a bare popup (all under
# Wine). Prints figures;
# fails only if a build does.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$FENWISP_ROOT"
fenwisp_setup

echo "== BMP reader against stb_image and memcpy (native)"
fenwisp_build native all benches >/dev/null
build/native/bmp_reader_bench

echo "== resampling against stb_image_resize, Pillow and memcpy (native)"
# shellcheck disable=SC2046
build/native/resample_bench $(/usr/bin/python3 scripts/bench_pillow.py)

arch=$(fenwisp_wine_arch)
echo "== loading a photo, against the system's loader (Wine, $arch)"
fenwisp_build "$arch" all benches >/dev/null
trap 'fenwisp_stop_wine "$arch"; fenwisp_stop_xvfb' EXIT
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then fenwisp_start_xvfb; fi
fenwisp_prefix "$arch"
FENWISP_ARCH=$arch scripts/wine-env.sh "build/$arch/load_photo_bench.exe"
echo "== loading a PNG and a JPEG, against the imaging component's own decode (Wine, $arch)"
FENWISP_ARCH=$arch scripts/wine-env.sh "build/$arch/load_picture_bench.exe"

echo "== zoom steps, memory at 800 % and a drag at 400 %, against a bare layered window (Wine, $arch)"
photo="build/$arch/zoom-bench.jpg"
large="build/$arch/zoom-bench-large.jpg"
convert -size 4000x3000 gradient:'#c04020-#2040c0' -quality 90 "jpeg:$photo"
convert -size 12000x9000 -depth 8 gradient:'#c04020-#2040c0' -quality 90 "jpeg:$large"
FENWISP_ARCH=$arch scripts/wine-env.sh "build/$arch/zoom_bench.exe" "$photo" "$large"
echo "== an 8000 x 6000 picture pasted from the clipboard (Wine, $arch)"
FENWISP_ARCH=$arch scripts/wine-env.sh "build/$arch/paste_bench.exe"
echo "== a capture: the hot key to the frozen screen shown, and its memory, against a bare BitBlt to a topmost window (Wine, $arch)"
FENWISP_ARCH=$arch scripts/wine-env.sh "build/$arch/capture_bench.exe"
echo "== an animated GIF: one frame's cost, and CPU time against the picture still (Wine, $arch)"
FENWISP_ARCH=$arch scripts/wine-env.sh "build/$arch/animation_bench.exe"
/usr/bin/python3 scripts/bench_animation.py "build/$arch"

echo "== start-up: launch to window mapped, Fenwisp against a bare popup (Wine, $arch)"
/usr/bin/python3 scripts/bench_start.py "build/$arch"
