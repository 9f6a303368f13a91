#!/usr/bin/env bash
# Runs one fuzzer for longer than the test command does.
#   fuzz.sh NAME [SECONDS]      (names: the fuzz/*.cmake files)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
[ $# -ge 1 ] || { echo "usage: fuzz.sh NAME [SECONDS]" >&2; ls fuzz/*.cmake 2>/dev/null | xargs -n1 basename | sed 's/\.cmake$//' >&2; exit 2; }
bash scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "$1"
ZELTO_FUZZ_SECONDS="${2:-600}" exec scripts/run-fuzzer.sh "build/fuzz/bin/$1" "fuzz/corpus/$1"
