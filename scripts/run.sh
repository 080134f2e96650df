#!/bin/bash
# Builds Fenwisp and runs it with the bundled sample photo (Fenwisp.bmp
# beside the exe). On the current X display if there is one; with none, on a
# virtual display: saves a screenshot, says where it is, and ends the program
# the way a user does (right-click, 終了).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$FENWISP_ROOT"
fenwisp_setup

# Only the program (and the sample photo beside it), for the one
# architecture this machine's Wine runs. The Wine prefix is made meanwhile,
# the first time.
arch=$(fenwisp_wine_arch)
if [ "$arch" = win64 ]; then
  echo "This kernel runs no 32-bit programs: running the 64-bit build of the same sources."
fi
"$FENWISP_ROOT/scripts/wine-prefix.sh" "$arch" &
prefix_maker=$!
fenwisp_build "$arch" Fenwisp
wait "$prefix_maker"
exe="$FENWISP_ROOT/build/$arch/Fenwisp.exe"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "Running $exe on $DISPLAY (right-click the photo for its menu)"
  FENWISP_ARCH=$arch "$FENWISP_ROOT/scripts/wine-env.sh" "$exe"
  exit 0
fi

trap 'fenwisp_stop_wine "$arch"; fenwisp_stop_xvfb' EXIT
fenwisp_start_xvfb

# A desktop colour behind everything, so the see-through outline shows.
/usr/bin/python3 -c '
from Xlib import display, X
import time
d = display.Display(); s = d.screen()
w = s.root.create_window(0, 0, s.width_in_pixels, s.height_in_pixels, 0, s.root_depth,
    X.InputOutput, X.CopyFromParent, background_pixel=0x3A6EA5, override_redirect=True)
w.map(); w.configure(stack_mode=X.Below); d.sync()
time.sleep(3600)' &
desktop=$!
trap 'kill $desktop 2>/dev/null; fenwisp_stop_wine "$arch"; fenwisp_stop_xvfb' EXIT
FENWISP_ARCH=$arch "$FENWISP_ROOT/scripts/wine-env.sh" "$exe" &
program=$!
for _ in $(seq 100); do
  xwininfo -root -tree 2>/dev/null | grep -q '"MainForm"' && break
  sleep 0.1
done
sleep 1
shot="$FENWISP_ROOT/build/$arch/screenshot.png"
import -window root -crop 640x480+0+0 "$shot"
echo "Fenwisp is running on the virtual display $DISPLAY; screenshot: $shot"
echo "== the photo was on screen $((SECONDS - FENWISP_READY)) s after the packages were ready"

# Right-click the photo and choose 終了(&X).
read -r x y < <(xwininfo -root -tree | awk '/"MainForm"/ { split($0, a, "[x+ ]+"); }
  /"MainForm"/ { for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) { split($i, g, "[x+]"); print g[3] + int(g[1] / 2), g[4] + int(g[2] / 2); exit } }')
xdotool mousemove "$x" "$y" click 3
sleep 0.7
xdotool key x
wait "$program"
echo "Fenwisp ended; its settings are in ${exe%.exe}.ini"
