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

# Whatever the run ends with, the program, the desktop colour and the
# display go with it, and the run's own exit code stays what it was: the
# cleaning up never fails the command (set +e).
desktop=
desktop_log=$(mktemp)
cleanup() {
  set +e
  [ -n "$desktop" ] && kill "$desktop" 2>/dev/null
  fenwisp_stop_wine "$arch"
  fenwisp_stop_xvfb
  rm -f "$desktop_log"
}
trap cleanup EXIT
fenwisp_start_xvfb  # returns once the display takes connections

# A desktop colour behind everything, so the see-through outline shows.
# Cosmetic: it retries its connection for a while, and if it still has none
# the photo shows on black and the run goes on. Started, and given its
# window, before Wine, whose windows it goes below.
/usr/bin/python3 "$FENWISP_ROOT/scripts/desktop.py" --wait 30 >"$desktop_log" 2>&1 &
desktop=$!
for _ in $(seq 400); do
  grep -q '^ready$' "$desktop_log" && break
  kill -0 "$desktop" 2>/dev/null || break
  sleep 0.1
done
if ! grep -q '^ready$' "$desktop_log"; then
  echo "(no desktop colour, the photo shows on black: $(tail -1 "$desktop_log"))"
fi

FENWISP_ARCH=$arch "$FENWISP_ROOT/scripts/wine-env.sh" "$exe" &
program=$!

# The photo window, once it is on the screen: its X window is made when
# the photo window is, and viewable once it is shown. The first start in a
# new prefix also starts Wine's session, which a busy machine may take a
# minute over.
main_window() {
  { xwininfo -root -tree 2>/dev/null || true; } | awk '/"MainForm"/ && !n++ { print $1 }'
}
shown=0
for _ in $(seq 1200); do
  id=$(main_window)
  if [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
    shown=1
    break
  fi
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
if [ $shown = 0 ]; then
  echo "Fenwisp showed no photo window on $DISPLAY" >&2
  exit 1
fi
sleep 1  # drawn
shot="$FENWISP_ROOT/build/$arch/screenshot.png"
import -window root -crop 640x480+0+0 "$shot"
echo "Fenwisp is running on the virtual display $DISPLAY; screenshot: $shot"
echo "== the photo was on screen $((SECONDS - FENWISP_READY)) s after the packages were ready"

# Right-click the photo and choose 終了(&X), once the menu is open: a popup
# menu is a viewable X window of the program's besides the photo. On a busy
# machine the menu may be slow to open, or the program to end: it is waited
# for, and asked again.
read -r x y < <(xwininfo -id "$id" | awk '
  /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
  /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
  END { print x + int(w / 2), y + int(h / 2) }')
menu_open() {
  [ "$(xdotool search --onlyvisible --class '^fenwisp\.exe$' 2>/dev/null | wc -l)" -ge 2 ]
}
for _ in 1 2 3; do
  xdotool mousemove "$x" "$y" click 3
  for _ in $(seq 100); do
    menu_open && break
    sleep 0.1
  done
  menu_open && xdotool key x
  for _ in $(seq 200); do
    kill -0 "$program" 2>/dev/null || break 2
    sleep 0.1
  done
  if menu_open; then xdotool key Escape; fi
done
if kill -0 "$program" 2>/dev/null; then
  echo "Fenwisp did not end by its menu's 終了(&X)" >&2
  exit 1
fi
wait "$program"
echo "Fenwisp ended; its settings are in ${exe%.exe}.ini"
