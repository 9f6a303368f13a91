#!/usr/bin/env bash
# The end-to-end tests alone (win32.e2e_test.*: fs9.exe stand-in, ZeltoFS9.dll and Zelto.exe
# together), in a Wine prefix and a virtual display of their own so that nothing else on the
# desktop takes the focus from them. Each flight's trace, scenario and logs are kept in
# build/e2e-records/flight-N/ for a look afterwards.
#   ZELTO_E2E_BUILD  the win32 build tree to use (default: build/win32, the preset's)
#   Further arguments go to ctest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh

build="${ZELTO_E2E_BUILD:-$root/build/win32}"
cmake --preset win32 -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target e2e_test
# The head-tracking flight's tracker on the host is a native program.
cmake --preset native-asan >/dev/null
cmake --build --preset native-asan -j "$(nproc)" --target zelto-head-sender

export ZELTO_BUILD="$root/build"
export ZELTO_WINEPREFIX="$root/build/e2e-wineprefix"
unset DISPLAY
source scripts/wine-env.sh
zelto_wine_init
zelto_display_start
zelto_wine_warm
cleanup() {
  wineserver -k 2>/dev/null || true   # this prefix's own processes only
  zelto_display_stop
}
trap cleanup EXIT

records="$root/build/e2e-records"
rm -rf "$records"
mkdir -p "$records"
ZELTO_E2E_KEEP="$(winepath -w "$records")"
export ZELTO_E2E_KEEP
ctest --test-dir "$build" -R '^win32\.e2e_test\.' --output-on-failure "$@"
