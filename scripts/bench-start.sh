#!/bin/bash
# Prints the start-up figures: launch to the photo window mapped on X, for
# Fenwisp.exe and for bare_start.exe (a colour-keyed popup and a
# notification-area icon, nothing else), alternating, with the wineserver
# already running for both. Prints figures; fails only if a build does.
#   bash scripts/bench-start.sh [PAIRS [OTHER_FENWISP.exe ...]]
# 11 pairs by default; other builds of Fenwisp.exe (an earlier commit's,
# say) join the rotation, each timed the same way, to compare a change.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$FENWISP_ROOT"
fenwisp_setup

arch=$(fenwisp_wine_arch)
fenwisp_build "$arch" all benches >/dev/null
trap 'fenwisp_stop_wine "$arch"; fenwisp_stop_xvfb' EXIT
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then fenwisp_start_xvfb; fi
fenwisp_prefix "$arch"
echo "== start-up: launch to window mapped, Fenwisp against a bare popup (Wine, $arch)"
/usr/bin/python3 scripts/bench_start.py "build/$arch" "${1:-11}" "${@:2}"
