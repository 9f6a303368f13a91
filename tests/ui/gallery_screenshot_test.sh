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
screenshot_references="$2"
screenshot_out="$3"
here="$(cd "$(dirname "$0")/../.." && pwd)"
mkdir -p "$screenshot_out"
export ZELTO_WINEPREFIX="$(dirname "$(dirname "$gallery")")/wineprefix-gallery"
unset DISPLAY
source "$here/scripts/wine-env.sh"
source "$here/tests/support/screenshots.sh"

shoot() {  # shoot WIDTH HEIGHT NAME
  local ready gallery_pid status=0
  start_screen "$1" "$2"
  zelto_wine_init
  ready="$screenshot_out/$3.ready"
  rm -f "$ready"
  wine "$gallery" --ready-file "$(winepath -w "$ready")" --exit-after 60000 </dev/null >/dev/null 2>&1 &
  gallery_pid=$!
  if wait_for_file "$ready"; then
    shoot_client "$ready" "$3" || status=1
  else
    echo "gallery: no window on the $1x$2 screen" >&2
    status=1
  fi
  stop_screen
  wait "$gallery_pid" 2>/dev/null || true
  return $status
}

failed=0
shoot 1366 768 gallery_768 && compare_with_reference gallery_768 || failed=1
shoot 3840 2160 gallery_2160 && compare_with_reference gallery_2160 || failed=1
exit $failed
