#!/usr/bin/env bash
# The gallery on a 768-pixel-high and a 2160-pixel-high screen (scale factors 0.3 and 0.625),
# each screenshot compared with its reference image within a small tolerance.
#   gallery_screenshot_test.sh GALLERY_EXE REFERENCE_DIR OUTPUT_DIR
# Each screen is its own Xvfb display with its own wineserver (the screen's size is fixed when
# Wine's desktop starts), over a prefix of its own beside the shared test prefix. The shots and,
# on a mismatch, a difference image stay in OUTPUT_DIR. ZELTO_UPDATE_REFERENCES=1 replaces the
# references with the new shots.
set -euo pipefail
gallery="$1"
references="$2"
out="$3"
here="$(cd "$(dirname "$0")/../.." && pwd)"
mkdir -p "$out"
export ZELTO_WINEPREFIX="$(dirname "$(dirname "$gallery")")/wineprefix-gallery"
unset DISPLAY
source "$here/scripts/wine-env.sh"

tolerance_per_mille=1   # differing pixels allowed, per thousand (the drawing is deterministic)
fuzz=6%                 # colour distance below which two pixels count as equal

free_display() {
  local n
  for n in $(seq 140 200); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { echo "$n"; return 0; }
  done
  return 1
}

shoot() {  # shoot WIDTH HEIGHT NAME
  local n xvfb ready gallery_pid
  n="$(free_display)"
  Xvfb ":$n" -screen 0 "$1x$2x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=":$n"
  for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  zelto_wine_init
  ready="$out/$3.ready"
  rm -f "$ready"
  wine "$gallery" --ready-file "$(winepath -w "$ready")" --exit-after 60000 </dev/null >/dev/null 2>&1 &
  gallery_pid=$!
  for _ in $(seq 1 600); do [ -f "$ready" ] && break; sleep 0.1; done
  local status=0
  if [ -f "$ready" ]; then
    read -r x y w h < "$ready"
    sleep 0.5
    import -display ":$n" -window root -crop "${w}x${h}+${x}+${y}" +repage "$out/$3.png" || status=1
  else
    echo "gallery: no window on the $1x$2 screen" >&2
    status=1
  fi
  wineserver -k 2>/dev/null || true
  wait "$gallery_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  return $status
}

compare_with_reference() {  # compare_with_reference NAME
  local shot="$out/$1.png" reference="$references/$1.png"
  if [ "${ZELTO_UPDATE_REFERENCES:-0}" = 1 ]; then
    cp "$shot" "$reference"
    echo "$1: reference updated"
    return 0
  fi
  local shot_size reference_size
  shot_size="$(identify -format '%wx%h' "$shot")"
  reference_size="$(identify -format '%wx%h' "$reference")"
  if [ "$shot_size" != "$reference_size" ]; then
    echo "$1: FAILED, the window is $shot_size, the reference $reference_size" >&2
    return 1
  fi
  local differing total allowed
  differing="$(compare -metric AE -fuzz "$fuzz" "$reference" "$shot" "$out/$1-difference.png" 2>&1 >/dev/null || true)"
  differing="${differing%% *}"
  total=$(( ${shot_size%x*} * ${shot_size#*x} ))
  allowed=$(( total * tolerance_per_mille / 1000 ))
  echo "$1: $differing of $total pixels differ (at most $allowed allowed)"
  [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le "$allowed" ]
}

failed=0
shoot 1366 768 gallery_768 && compare_with_reference gallery_768 || failed=1
shoot 3840 2160 gallery_2160 && compare_with_reference gallery_2160 || failed=1
exit $failed
