#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs each, printing medians over repetitions.
# The figures and their goals are kept in bench/RESULTS.md.
#   bench.sh [FILTER]    runs only the benchmark programs whose name contains FILTER
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)"
for exe in build/bench/bin/*; do
  [ -x "$exe" ] || continue
  case "$(basename "$exe")" in *"${1:-}"*) ;; *) continue ;; esac
  echo "== $(basename "$exe")"
  "$exe" --benchmark_repetitions=9 --benchmark_report_aggregates_only=true \
         --benchmark_min_time=0.2 2>/dev/null | grep -E "_median|^-|Benchmark" || true
done
