#!/bin/bash
# Makes the build's Wine prefixes, once:
#   build/ARCH/wineprefix-clean  the Japanese session as Wine makes it, never
#                                run in: every Wine test starts from a copy
#                                of it (scripts/wine-test.sh);
#   build/ARCH/wineprefix        a copy of it, for running programs by hand
#                                (scripts/run.sh, the benchmarks, wine-env.sh).
#   wine-prefix.sh ARCH
# The clean prefix is made on a display of its own and left with its
# wineserver ended, so its registry is on disk; it is made again when Wine
# has been updated since (its copies share its program files).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
arch=$1
clean="$FENWISP_ROOT/build/$arch/wineprefix-clean"
own="$FENWISP_ROOT/build/$arch/wineprefix"
wine_inf=/usr/share/wine/wine.inf
if [ -f "$clean/system.reg" ] && [ -f "$wine_inf" ] &&
   [ "$(head -1 "$clean/.update-timestamp" 2>/dev/null | tr -cd 0-9)" != "$(stat -c %Y "$wine_inf")" ]; then
  echo "Wine has been updated: making the Wine prefixes again"
  rm -rf "$clean" "$own"
fi
if [ ! -f "$clean/system.reg" ]; then
  echo "Creating the Wine prefix $clean"
  rm -rf "$clean"
  trap fenwisp_stop_xvfb EXIT
  fenwisp_start_xvfb
  FENWISP_ARCH=$arch WINEPREFIX=$clean "$FENWISP_ROOT/scripts/wine-env.sh" wineboot -i </dev/null >/dev/null 2>&1 || true
  WINEPREFIX=$clean wineserver -w 2>/dev/null || true
  [ -f "$clean/system.reg" ] || { echo "wine-prefix.sh: could not create $clean" >&2; exit 1; }
fi
[ -f "$own/system.reg" ] || fenwisp_copy_prefix "$arch" "$own"
