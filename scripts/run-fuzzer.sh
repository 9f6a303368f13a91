#!/usr/bin/env bash
# Runs one libFuzzer target over a copy of its seed corpus for a bounded time.
#   run-fuzzer.sh FUZZER SEED_DIR     (ZELTO_FUZZ_SECONDS, default 30)
set -euo pipefail
fuzzer="$1"; seeds="$2"
seconds="${ZELTO_FUZZ_SECONDS:-30}"
work="$(dirname "$fuzzer")/corpus-$(basename "$fuzzer")"
mkdir -p "$work"
[ -d "$seeds" ] && cp -n "$seeds"/* "$work"/ 2>/dev/null || true
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$work"
