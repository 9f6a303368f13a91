#!/usr/bin/env bash
# Zelto's main window on a 768-pixel-high and a 2160-pixel-high screen (scale factors 0.3 and
# 0.625), showing the viewpoints page (its first page) and the settings page, with a fresh data
# folder and no simulator; each shot compared with its reference image within a small tolerance.
#   main_window_screenshot_test.sh ZELTO_EXE REFERENCE_DIR OUTPUT_DIR
# Each shot gets its own Xvfb display and wineserver, over a prefix of its own beside the shared
# test prefix. ZELTO_UPDATE_REFERENCES=1 replaces the references with the new shots.
set -euo pipefail
zelto="$1"
screenshot_references="$2"
screenshot_out="$3"
here="$(cd "$(dirname "$0")/../.." && pwd)"
mkdir -p "$screenshot_out"
export ZELTO_WINEPREFIX="$(dirname "$(dirname "$zelto")")/wineprefix-pages"
unset DISPLAY
source "$here/scripts/wine-env.sh"
source "$here/tests/support/screenshots.sh"

trap '[ -n "${screen_xvfb:-}" ] && stop_screen' EXIT

shoot_window() {  # shoot_window WIDTH HEIGHT PAGE_NUMBER NAME
  local layout data status=0
  start_screen "$1" "$2"
  zelto_wine_init
  layout="$screenshot_out/$4.layout"
  data="$screenshot_out/$4.data"
  rm -rf "$layout" "$data"
  mkdir -p "$data"
  ZELTO_DATA_FOLDER="$(winepath -w "$data")" ZELTO_LAYOUT_FILE="$(winepath -w "$layout")" ZELTO_START_PAGE="$3" \
    wine "$zelto" </dev/null >/dev/null 2>&1 &
  if wait_for_file "$layout"; then
    grep '^client ' "$layout" | cut -d' ' -f2- > "$layout.client"
    sleep 1
    shoot_client "$layout.client" "$4" || status=1
  else
    echo "$4: no window on the $1x$2 screen" >&2
    status=1
  fi
  stop_screen
  screen_xvfb=
  return $status
}

failed=0
for screen in 1366x768 3840x2160; do
  width="${screen%x*}"
  height="${screen#*x}"
  shoot_window "$width" "$height" 0 "main_window_viewpoints_$height" || failed=1
  shoot_window "$width" "$height" 3 "main_window_settings_$height" || failed=1
done
for page in viewpoints settings; do
  for height in 768 2160; do
    name="main_window_${page}_$height"
    if [ -f "$screenshot_out/$name.png" ]; then compare_with_reference "$name" || failed=1; fi
  done
done
exit $failed
