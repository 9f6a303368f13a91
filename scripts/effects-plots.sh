#!/usr/bin/env bash
# Plots the camera effects' response to a touchdown (1, 2, 4 m/s), a ground roll over concrete
# then grass, and a stall with its buffet and jolt: the eye's offsets (mm) and angles (degrees)
# over time, as PNG files in docs/effects/ (shown in README.md). Needs gnuplot (gnuplot-nox).
#   effects-plots.sh [OUTPUT_FOLDER]      (ZELTO_PRESET picks the native build; default native)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/docs/effects}"
cd "$root"
command -v gnuplot >/dev/null || { echo "effects-plots: gnuplot is missing (apt-get install gnuplot-nox)" >&2; exit 1; }
preset="${ZELTO_PRESET:-native}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target effects_run >/dev/null
runs="$root/build/$preset/effects-runs"
mkdir -p "$runs" "$out"
"build/$preset/bin/effects_run" "$runs"

# plot NAME TITLE all|vertical FILES... : offsets above, angles below; `vertical` draws only
# the up offset and the pitch of each file.
plot() {
  local name="$1" title="$2" mode="$3"
  shift 3
  local offsets="" angles="" sep=""
  for f in "$@"; do
    local label
    label="$(basename "$f" .csv | tr '_' ' ')"
    offsets+="${sep}'$f' using 1:3 with lines title '$label up'"
    angles+="${sep}'$f' using 1:6 with lines title '$label pitch'"
    if [ "$mode" = all ]; then
      offsets+=", '$f' using 1:4 with lines title '$label forward', '$f' using 1:2 with lines title '$label right'"
      angles+=", '$f' using 1:7 with lines title '$label bank', '$f' using 1:5 with lines title '$label heading'"
    fi
    sep=", "
  done
  gnuplot <<GNUPLOT
set terminal png size 1000,700
set output '$out/$name.png'
set datafile separator ','
set key outside right
set grid
set multiplot layout 2,1 title '$title'
set ylabel 'eye offset (mm)'
plot $offsets
set xlabel 'time (s)'
set ylabel 'eye angle (degrees)'
plot $angles
unset multiplot
GNUPLOT
  echo "effects-plots: $out/$name.png"
}

plot touchdown "Touchdown at 1, 2 and 4 m/s sink (interior, default levels)" vertical \
  "$runs/touchdown_1.csv" "$runs/touchdown_2.csv" "$runs/touchdown_4.csv"
plot ground_roll "Ground roll at 20 m/s: concrete, then grass from 5 s (interior, Ground rumble 50)" all \
  "$runs/ground_roll.csv"
plot stall "Slow pull into the stall: buffet as alpha nears the stall angle, g break at 7.5 s (interior, default levels)" all \
  "$runs/stall.csv"
