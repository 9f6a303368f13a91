# Sourced by the screenshot tests: free Xvfb displays, and comparing a shot with its reference.
#   screenshot_out, screenshot_references: the folders of the shots and of the reference images
# ZELTO_UPDATE_REFERENCES=1 replaces the references with the new shots.

screenshot_tolerance_per_mille=1   # differing pixels allowed, per thousand (the drawing is deterministic)
screenshot_fuzz=6%                 # colour distance below which two pixels count as equal

free_display() {
  local n
  for n in $(seq 140 200); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { echo "$n"; return 0; }
  done
  return 1
}

# start_screen WIDTH HEIGHT: an Xvfb display of that size as $DISPLAY ($screen_xvfb its process).
start_screen() {
  local n
  n="$(free_display)"
  Xvfb ":$n" -screen 0 "$1x$2x24" -nolisten tcp >/dev/null 2>&1 &
  screen_xvfb=$!
  export DISPLAY=":$n"
  for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
}

# stop_screen: the wineserver of the screen's prefix, then the display.
stop_screen() {
  wineserver -k 2>/dev/null || true
  kill "$screen_xvfb" 2>/dev/null || true
  wait "$screen_xvfb" 2>/dev/null || true
}

# wait_for_file PATH: up to a minute.
wait_for_file() {
  for _ in $(seq 1 600); do [ -f "$1" ] && return 0; sleep 0.1; done
  return 1
}

# shoot_client READY_FILE NAME: the rectangle "x y w h" the program wrote into READY_FILE, taken
# from the screen into $screenshot_out/NAME.png.
shoot_client() {
  local x y w h
  read -r x y w h < "$1"
  sleep 0.5
  import -display "$DISPLAY" -window root -crop "${w}x${h}+${x}+${y}" +repage "$screenshot_out/$2.png"
}

compare_with_reference() {  # compare_with_reference NAME
  local shot="$screenshot_out/$1.png" reference="$screenshot_references/$1.png"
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
  differing="$(compare -metric AE -fuzz "$screenshot_fuzz" "$reference" "$shot" "$screenshot_out/$1-difference.png" 2>&1 >/dev/null || true)"
  differing="${differing%% *}"
  total=$(( ${shot_size%x*} * ${shot_size#*x} ))
  allowed=$(( total * screenshot_tolerance_per_mille / 1000 ))
  echo "$1: $differing of $total pixels differ (at most $allowed allowed)"
  [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le "$allowed" ]
}
