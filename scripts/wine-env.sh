# Sourced: the private 32-bit Wine prefix and a headless display for Zelto's Windows tests.
#   ZELTO_BUILD  the build tree that holds the prefix (default: build/ beside this script's folder)
_zelto_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
: "${ZELTO_BUILD:=$_zelto_root/build}"
export WINEPREFIX="${ZELTO_WINEPREFIX:-$ZELTO_BUILD/wineprefix}"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
unset WINESERVER_PERSIST 2>/dev/null || true

# zelto_wine_init: make the prefix once (no network, no downloads).
zelto_wine_init() {
  if [ ! -f "$WINEPREFIX/.zelto-ready" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    rm -rf "$WINEPREFIX"
    echo "wine: preparing a 32-bit prefix in $WINEPREFIX" >&2
    wineboot -i >/dev/null 2>&1 || { echo "wine: wineboot failed" >&2; return 1; }
    wineserver -w
    touch "$WINEPREFIX/.zelto-ready"
  fi
  if [ ! -f "$WINEPREFIX/.zelto-fonts" ]; then
    # Text measures as on Windows: Arial is drawn with its metric twin from fonts-liberation.
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /t REG_SZ /d 'Liberation Sans' /f \
      </dev/null >/dev/null 2>&1 && touch "$WINEPREFIX/.zelto-fonts"
  fi
  if [ ! -f "$WINEPREFIX/.zelto-crashes" ]; then
    # A crash prints its backtrace and ends the process; the crash dialog would wait for a click
    # on the headless display until the test's time-out.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
      </dev/null >/dev/null 2>&1 && touch "$WINEPREFIX/.zelto-crashes"
  fi
  if [ ! -f "$WINEPREFIX/.zelto-unmanaged" ]; then
    # Windows not handed to a window manager: the headless display has none, and Wine waits two
    # seconds for a missing manager's answer each time a managed window is hidden (every message
    # box answered, every dialog closed).
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
      </dev/null >/dev/null 2>&1 && touch "$WINEPREFIX/.zelto-unmanaged"
  fi
}

# zelto_wine_warm: one persistent wineserver, with Wine's own service processes started here
# with their output on /dev/null. Started from a test instead, they would inherit ctest's
# output pipe and keep it open after the test ends, and ctest would wait until its time-out.
zelto_wine_warm() {
  wineserver -p 2>/dev/null || true   # already running is fine
  wine cmd.exe /c exit 0 </dev/null >/dev/null 2>&1 || true
}

# zelto_display_start [WIDTHxHEIGHT]: a virtual display (1280x800 unless given) when none is set;
# remembers it for zelto_display_stop.
zelto_display_start() {
  if [ -z "${DISPLAY:-}" ]; then
    local n
    for n in $(seq 90 120); do
      [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
      Xvfb ":$n" -screen 0 "${1:-1280x800}x24" -nolisten tcp >/dev/null 2>&1 &
      ZELTO_XVFB_PID=$!
      export DISPLAY=":$n"
      for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
      export ZELTO_XVFB_PID
      return 0
    done
    echo "wine: no free display number for Xvfb" >&2
    return 1
  fi
}

zelto_display_stop() {
  if [ -n "${ZELTO_XVFB_PID:-}" ]; then
    kill "$ZELTO_XVFB_PID" 2>/dev/null || true
    wait "$ZELTO_XVFB_PID" 2>/dev/null || true
    unset ZELTO_XVFB_PID
  fi
}
