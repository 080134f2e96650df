#!/bin/bash
# Runs one Wine test on an X display and in a Wine prefix of its own, so
# that Wine tests share no state and ctest can run them side by side.
#   wine-test.sh ARCH NAME [--desktop] -- COMMAND [ARGS...]
# The display is a new Xvfb (it picks a free number itself, so tests started
# together never take the same one), which takes connections before Wine or
# the test starts (fenwisp_start_xvfb); the prefix is a copy of the build's
# clean prefix (build/ARCH/wineprefix-clean, made by wine-prefix.sh) at
# build/ARCH/prefixes/NAME, removed after a pass and kept after a failure.
# --desktop runs the test's Windows programs in Wine's own desktop window on
# that display (see README, "Tests").
# COMMAND gets DISPLAY, WINEPREFIX and FENWISP_ARCH; its exit code is the
# test's.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
here=$FENWISP_ROOT
arch=$1 name=$2
shift 2
desktop=0
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  case $1 in
    --desktop) desktop=1 ;;
    *) echo "wine-test.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
shift  # --

build="$here/build/$arch"
prefix="$build/prefixes/$name"
if [ ! -f "$build/wineprefix-clean/system.reg" ]; then
  echo "wine-test.sh: no clean prefix at $build/wineprefix-clean (scripts/wine-prefix.sh $arch makes it)" >&2
  exit 2
fi

started=0
cleanup() {
  [ $started = 1 ] && WINEPREFIX=$prefix wineserver -k 2>/dev/null
  fenwisp_stop_xvfb
}
trap cleanup EXIT
fenwisp_start_xvfb || exit 2

fenwisp_copy_prefix "$arch" "$prefix"
if [ $desktop = 1 ]; then
  # Wine's desktop window for every program of the prefix (what
  # `winecfg` calls an emulated desktop), the size of the display; written
  # into the copy's registry file before its wineserver reads it.
  printf '%s\n' '' '[Software\\Wine\\Explorer]' '"Desktop"="Default"' '' \
    '[Software\\Wine\\Explorer\\Desktops]' '"Default"="1280x1024"' >> "$prefix/user.reg"
fi
export WINEPREFIX=$prefix FENWISP_ARCH=$arch
started=1
# The wineserver runs until the end of the test, and is ended then with every
# program of the session, the session's services included: none of them can
# outlive the test or keep its output open.
wineserver -p 2>/dev/null
# The session's services and desktop, started before the test as a user's
# session is before the user starts a program, so the test's own waits are
# for its programs, not for Wine's start. Detached from the test's output.
"$here/scripts/wine-env.sh" wineboot </dev/null >/dev/null 2>&1

"$@"
rc=$?
[ $rc = 0 ] && keep=0 || keep=1
cleanup
trap - EXIT
[ $keep = 0 ] && rm -rf "$prefix"
exit $rc
