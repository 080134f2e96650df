#!/bin/bash
# Runs a Windows program under Wine in the build's own prefix, with the
# Japanese ANSI code page (932) unless FENWISP_LOCALE says otherwise. Used by ctest and the scripts.
#   FENWISP_ARCH=win32 (default) or win64 picks the prefix and the loader:
#   32-bit Wine where the kernel runs 32-bit programs, else 64-bit Wine.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
arch=${FENWISP_ARCH:-win32}
export WINEPREFIX=${WINEPREFIX:-$here/build/$arch/wineprefix}
export WINEARCH=$arch
export WINEDEBUG=${WINEDEBUG:--all}
# FENWISP_DLLOVERRIDES adds overrides of its own, e.g. "comdlg32=d" to run
# a program as if that system DLL were missing.
export WINEDLLOVERRIDES="mscoree,mshtml=${FENWISP_DLLOVERRIDES:+;$FENWISP_DLLOVERRIDES}"
# FENWISP_LOCALE runs the program under another locale, and so another ANSI
# code page: C.UTF-8 gives 1252, as on a Western Windows.
export LC_ALL=${FENWISP_LOCALE:-ja_JP.UTF-8}
if [ "$arch" = win64 ]; then
  export WINELOADER=/usr/lib/wine/wine64
  exec /usr/lib/wine/wine64 "$@"
fi
exec wine "$@"
