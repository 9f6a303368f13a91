#!/usr/bin/env bash
# Measures a sealed 16 MiB download through downloadFile against a plain httpGet of the same
# bytes, under Wine, from the reference server on loopback (native-asan tools, win32 tree).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/win32}"
release="$build/bench-release"
mkdir -p "$release"
head -c 16777216 /dev/urandom > "$release/Zelto.exe"
export ZELTO_BUILD="$root/build"
exec bash "$root/scripts/with-update-server.sh" "$root/build/native-asan/bin" "$build/update-test-values" "$release" 2.0.0.0 \
  -- bash "$root/scripts/wine-run.sh" "$build/bin/update_download_bench.exe"
