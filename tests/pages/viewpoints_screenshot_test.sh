#!/usr/bin/env bash
# The viewpoints page (in flight at an airport, and before an aircraft is identified) on a
# 768-pixel-high and a 2160-pixel-high screen, each compared with its reference image.
#   viewpoints_screenshot_test.sh PAGE_PREVIEW_EXE REFERENCE_DIR OUTPUT_DIR
# One Xvfb display and wineserver per screen, the program started once per view.
# ZELTO_UPDATE_REFERENCES=1 replaces the references with the new shots.
set -euo pipefail
preview="$1"
screenshot_references="$2"
screenshot_out="$3"
here="$(cd "$(dirname "$0")/../.." && pwd)"
mkdir -p "$screenshot_out"
export ZELTO_WINEPREFIX="$(dirname "$(dirname "$preview")")/wineprefix-gallery"
unset DISPLAY
source "$here/scripts/wine-env.sh"
source "$here/tests/support/screenshots.sh"

trap '[ -n "${screen_xvfb:-}" ] && stop_screen' EXIT

views=(viewpoints viewpoints-empty)
failed=0

shoot_screen() {  # shoot_screen WIDTH HEIGHT SUFFIX
  local ready pid view name
  start_screen "$1" "$2"
  zelto_wine_init
  for view in "${views[@]}"; do
    name="${view//-/_}_$3"
    ready="$screenshot_out/$name.ready"
    rm -f "$ready"
    wine "$preview" "$view" --ready-file "$(winepath -w "$ready")" --exit-after 60000 </dev/null >/dev/null 2>&1 &
    pid=$!
    if wait_for_file "$ready" && shoot_client "$ready" "$name"; then
      compare_with_reference "$name" || failed=1
    else
      echo "$name: no window on the $1x$2 screen" >&2
      failed=1
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  stop_screen
  screen_xvfb=
}

shoot_screen 1366 768 768
shoot_screen 3840 2160 2160
exit $failed
