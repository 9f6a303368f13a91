#!/usr/bin/env bash
# The viewpoints, camera and effects pages on a 768-pixel-high and a 2160-pixel-high screen (scale factors
# 0.3 and 0.625), each shot compared with its reference image within a small tolerance.
#   pages_screenshot_test.sh PAGE_PREVIEW_EXE REFERENCE_DIR OUTPUT_DIR
# Each screen is its own Xvfb display with its own wineserver, over a prefix of its own beside the
# shared test prefix. ZELTO_UPDATE_REFERENCES=1 replaces the references with the new shots.
set -euo pipefail
preview="$1"
screenshot_references="$2"
screenshot_out="$3"
here="$(cd "$(dirname "$0")/../.." && pwd)"
mkdir -p "$screenshot_out"
export ZELTO_WINEPREFIX="$(dirname "$(dirname "$preview")")/wineprefix-pages"
unset DISPLAY
source "$here/scripts/wine-env.sh"
source "$here/tests/support/screenshots.sh"

trap '[ -n "${screen_xvfb:-}" ] && stop_screen' EXIT

shot_name() { echo "${1//-/_}_$2"; }  # shot_name PAGE HEIGHT

shoot_pages() {  # shoot_pages WIDTH HEIGHT PAGE...
  local width="$1" height="$2" page ready pid status=0
  shift 2
  start_screen "$width" "$height"
  zelto_wine_init
  for page in "$@"; do
    ready="$screenshot_out/$(shot_name "$page" "$height").ready"
    rm -f "$ready"
    wine "$preview" "$page" --ready-file "$(winepath -w "$ready")" --exit-after 60000 </dev/null >/dev/null 2>&1 &
    pid=$!
    if wait_for_file "$ready"; then
      shoot_client "$ready" "$(shot_name "$page" "$height")" || status=1
    else
      echo "$page: no window on the ${width}x$height screen" >&2
      status=1
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  stop_screen
  screen_xvfb=
  return $status
}

pages=(viewpoints viewpoints-empty camera camera-mouse effects effects-static)
failed=0
shoot_pages 1366 768 "${pages[@]}" || failed=1
shoot_pages 3840 2160 "${pages[@]}" || failed=1
for page in "${pages[@]}"; do
  for height in 768 2160; do
    name="$(shot_name "$page" "$height")"
    if [ -f "$screenshot_out/$name.png" ]; then compare_with_reference "$name" || failed=1; fi
  done
done
exit $failed
