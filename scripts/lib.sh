# Shared by the scripts: set-up, the Wine architecture, the X display.
# Sourced, not run.

FENWISP_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Debian packages for building, running and testing. wine32 runs the 32-bit
# product; wine64 runs the 64-bit build where the kernel cannot run 32-bit
# programs. xcompmgr: Wine shows a window's opacity only under a compositing
# manager, which the opacity tests start for themselves. clang and its
# runtime libraries (libFuzzer, the sanitizers) build the fuzz targets.
FENWISP_PACKAGES=(
  cmake ninja-build g++ libgtest-dev googletest libbenchmark-dev libstb-dev
  clang libclang-rt-14-dev
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  wine wine32:i386 wine64 xvfb xdotool imagemagick x11-utils xcompmgr
  locales fonts-ipafont-gothic python3 python3-xlib python3-pil procps
)

fenwisp_setup() {
  local missing=()
  if [ "$(dpkg --print-architecture)" = amd64 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
    missing=(update)
  fi
  for p in "${FENWISP_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${FENWISP_PACKAGES[@]}"
  fi
  if ! locale -a 2>/dev/null | grep -qi '^ja_JP.utf8$'; then
    sed -i 's/^# *ja_JP.UTF-8 UTF-8/ja_JP.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen >/dev/null
  fi
  # The commands say how long they took once the packages were there.
  FENWISP_READY=$SECONDS
  echo "== packages ready after ${FENWISP_READY} s"
}

# win32 where this kernel runs 32-bit programs (and so 32-bit Wine), else
# win64: the same sources built for 64-bit Windows.
# FENWISP_WINE_ARCH=win64 picks the 64-bit build on a machine that could run
# either, to test what such machines run.
fenwisp_wine_arch() {
  if [ -n "${FENWISP_WINE_ARCH:-}" ]; then echo "$FENWISP_WINE_ARCH"; return; fi
  if /usr/lib/wine/wine --version >/dev/null 2>&1; then echo win32; else echo win64; fi
}

# Builds a preset, or only the given targets of it. Configures only a new
# build folder: an existing one configures itself again when the build files
# or the source folders change.
fenwisp_build() {  # preset [target...]
  local preset=$1
  shift
  [ -f "$FENWISP_ROOT/build/$preset/build.ninja" ] || cmake --preset "$preset" >/dev/null
  if [ $# -gt 0 ]; then
    cmake --build --preset "$preset" --target "$@"
  else
    cmake --build --preset "$preset"
  fi
}

# Copies the build's clean Wine prefix, build/ARCH/wineprefix-clean (made
# once by scripts/wine-prefix.sh), to DEST: the system's program files (some
# 700 MB, which Wine only reads) as hard links to the clean prefix's,
# everything else (registry, .ini and .inf files, settings) as files of its
# own. A fraction of a second.
fenwisp_copy_prefix() {  # arch dest
  local clean="$FENWISP_ROOT/build/$1/wineprefix-clean" dest=$2
  rm -rf "$dest"
  mkdir -p "$(dirname "$dest")"
  cp -a --link "$clean" "$dest"
  (cd "$clean" && find . -type f ! -iregex '.*\.\(dll\|exe\|drv\|sys\|ocx\|cpl\|acm\|ax\|tlb\|com\|ds\|msstyles\|ttf\|ttc\|fon\|nls\)' -print0 |
    xargs -0 cp -p --parents --remove-destination -t "$dest")
}

# The build's own Wine prefix, build/ARCH/wineprefix, for running programs
# by hand (tests run in copies of the clean one, scripts/wine-test.sh): made
# once, with its wineserver kept running and its session started.
fenwisp_prefix() {  # arch
  "$FENWISP_ROOT/scripts/wine-prefix.sh" "$1"
  FENWISP_ARCH=$1 WINEPREFIX="$FENWISP_ROOT/build/$1/wineprefix" wineserver -p 2>/dev/null || true
  # Start the session's services and desktop now, detached from this
  # terminal: started later by a program, they would inherit its output
  # pipe and keep whoever reads it waiting after the program has ended.
  FENWISP_ARCH=$1 "$FENWISP_ROOT/scripts/wine-env.sh" wineboot </dev/null >/dev/null 2>&1 || true
}

fenwisp_stop_wine() {  # arch
  WINEPREFIX="$FENWISP_ROOT/build/$1/wineprefix" wineserver -k 2>/dev/null || true
}

# Starts Xvfb on a free display and exports DISPLAY once the display takes
# connections; FENWISP_XVFB_PID is set. Xvfb picks the number itself
# (-displayfd), so Xvfbs started at the same moment, by parallel tests or
# other checkouts, never take the same one. -noreset: by default an X server
# resets itself whenever its last client leaves, and closes every connection
# that arrives meanwhile ("Display connection closed by server"); here
# clients come and go (the readiness check below, Wine's short-lived
# programs, a test's own looks at the screen), and on a busy machine one of
# them may well be alone on the display for a moment.
fenwisp_start_xvfb() {
  local fifo n=
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  FENWISP_XVFB_PID=$!
  read -r -t 30 n <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$n" ]; then
    echo "Xvfb did not start" >&2
    fenwisp_stop_xvfb
    return 1
  fi
  # The number is written once the socket is there; a client is served only
  # once the server has entered its loop. No client starts before one has
  # been served: 60 s, as a loaded two-core machine may be slow to run it.
  for _ in $(seq 600); do
    if xdpyinfo -display ":$n" >/dev/null 2>&1; then
      export DISPLAY=":$n"
      return 0
    fi
    kill -0 "$FENWISP_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "Xvfb on :$n took no connection" >&2
  fenwisp_stop_xvfb
  return 1
}

# Ends the Xvfb that fenwisp_start_xvfb started, if it still runs. Never
# fails: it runs in exit traps, where a failure would become the script's.
fenwisp_stop_xvfb() {
  if [ -n "${FENWISP_XVFB_PID:-}" ]; then
    kill "$FENWISP_XVFB_PID" 2>/dev/null || true
    wait "$FENWISP_XVFB_PID" 2>/dev/null || true
  fi
  FENWISP_XVFB_PID=
}
