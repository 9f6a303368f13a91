#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds the native (sanitized) and Windows
# trees, and runs every test through one ctest run: native tests, Windows tests under Wine,
# and short bounded fuzz runs.
#   ZELTO_FUZZ_SECONDS  seconds per fuzzer (default 20; 0 skips fuzzing; scripts/fuzz.sh runs
#                      one for longer)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh

jobs="$(nproc)"
build() {  # preset
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
}
build native-asan
build win32
build win32-release   # the deliverables as shipped
fuzz_seconds="${ZELTO_FUZZ_SECONDS:-20}"
if [ "$fuzz_seconds" != 0 ]; then build fuzz; fi

export ZELTO_BUILD="$root/build"
source scripts/wine-env.sh
zelto_wine_init
zelto_display_start
zelto_wine_warm   # one wineserver for the whole run
cleanup() { wineserver -k 2>/dev/null || true; zelto_display_stop; }
trap cleanup EXIT

# One ctest run over all trees.
all="$root/build/all"
mkdir -p "$all"
{
  echo "subdirs(\"$root/build/native-asan\")"
  echo "subdirs(\"$root/build/win32\")"
  echo "add_test(release.no_test_switches bash \"$root/scripts/check-release.sh\" \"$root/build/win32-release/bin\")"
  if [ "$fuzz_seconds" != 0 ]; then echo "subdirs(\"$root/build/fuzz\")"; fi
} > "$all/CTestTestfile.cmake"
export ZELTO_FUZZ_SECONDS="$fuzz_seconds"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
ctest --test-dir "$all" --output-on-failure -j "$jobs" "$@"
