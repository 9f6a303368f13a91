#!/usr/bin/env bash
# Measures a sealed 16 MiB download through downloadFile against a plain httpGet of the same
# bytes, under Wine, from the reference server on loopback (win32 tree; the server from
# ZELTO_NATIVE_TOOLS, default build/native-asan/bin: build/native/bin measures it unsanitized).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/win32}"
release="$build/bench-release"
mkdir -p "$release"
head -c 16777216 /dev/urandom > "$release/Zelto.exe"
export ZELTO_BUILD="$root/build"
tools="${ZELTO_NATIVE_TOOLS:-$root/build/native-asan/bin}"
exec bash "$root/scripts/with-update-server.sh" "$tools" "$build/update-test-values" "$release" 2.0.0.0 \
  -- bash "$root/scripts/wine-run.sh" "$build/bin/update_download_bench.exe"
