#!/bin/bash
# Makes the build's own Wine prefix, build/ARCH/wineprefix, once: the Japanese
# session every Wine test starts from a copy of (scripts/wine-test.sh).
#   wine-prefix.sh ARCH
# Made on a display of its own, then left with its wineserver ended, so the
# registry is on disk and the folder can be copied.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
arch=$1
prefix="$FENWISP_ROOT/build/$arch/wineprefix"
[ -f "$prefix/system.reg" ] && exit 0
echo "Creating the Wine prefix $prefix"
trap fenwisp_stop_xvfb EXIT
fenwisp_start_xvfb
FENWISP_ARCH=$arch "$FENWISP_ROOT/scripts/wine-env.sh" wineboot -i </dev/null >/dev/null 2>&1 || true
WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
[ -f "$prefix/system.reg" ] || { echo "wine-prefix.sh: could not create $prefix" >&2; exit 1; }
