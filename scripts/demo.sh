#!/usr/bin/env bash
# The main job: sets up the machine, builds the deliverables, installs the simulator stand-in
# with ZeltoFS9.dll in its Modules folder into a Wine prefix of its own, and flies a short
# scripted flight in which the module starts Zelto.exe and the "user" pans, looks around with
# the mouse and switches to the spot and tower views. Shows it on $DISPLAY when one is set (else
# on a virtual display), takes a screenshot of each view, with Zelto's window beside the
# simulator's picture, and says where the records went.
#   ZELTO_DEMO_BUILD  the win32 build tree to use (default: build/win32, the preset's)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh

build="${ZELTO_DEMO_BUILD:-$root/build/win32}"
cmake --preset win32 -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target Zelto ZeltoFS9 testbed_fs9

out="$root/build/demo"
rm -rf "$out"
mkdir -p "$out"
export ZELTO_WINEPREFIX="$root/build/demo-wineprefix"
source scripts/wine-env.sh
zelto_wine_init
zelto_display_start 2400x1000
cleanup() {
  wineserver -k 2>/dev/null || true   # the demo prefix's own processes only
  zelto_display_stop
}
trap cleanup EXIT

# One Wine desktop window holds every window of the demo, stacked as Windows stacks them; wide
# enough for Zelto's window (centred) beside the simulator's (at the left).
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 2400x1000 /f >/dev/null 2>&1

# The simulator stand-in, with Zelto installed as a user would have it.
bash scripts/testbed-install.sh "$WINEPREFIX" "$build" >/dev/null
fs9="$WINEPREFIX/drive_c/FS9"
zelto_dir="$WINEPREFIX/drive_c/Program Files/Zelto"
mkdir -p "$zelto_dir"
cp "$build/bin/Zelto.exe" "$zelto_dir/"
cp "$build/bin/ZeltoFS9.dll" "$fs9/Modules/"
# The launch marker: Zelto.exe's full path, UTF-16LE, no byte-order mark, no terminator.
printf '%s' 'C:\Program Files\Zelto\Zelto.exe' | iconv -f UTF-8 -t UTF-16LE > "$fs9/Modules/ZeltoFS9.launch"

# Zelto's settings (settings.dat, version 1, 13 records of index and value): launch with FS,
# write logs, zoom with wheel; no closing question, no update check; the rest as by default.
appdata="$(winepath -u "$(wine cmd.exe /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')")"
data="$appdata/Divaza/zelto"
mkdir -p "$data"
rm -rf "$data/logs"
settings=(1 0 0 0 0 1 0 0 1 0 0 1 1)
{
  printf 'ZELTOSET\x01\x00\x00\x00\x0d\x00\x00\x00'
  for i in "${!settings[@]}"; do printf "\\x$(printf %02x "$i")\\x00\\x$(printf %02x "${settings[$i]}")"; done
} > "$data/settings.dat"

# The flight. Zelto starts with the module at t = 0 and settles within a few seconds; the keys
# and the mouse go through its hooks from t = 6. Keys (virtual-key codes): 16 Shift, 37 Left
# arrow, 38 Up arrow, 40 Down arrow, 33 Page Up, 187 "=" (Shift+arrows pan, Down moves back,
# Page Up moves up, "=" zooms in); the middle mouse button looks around.
key() {  # from to key...: held from `from` to `to` (simulated seconds)
  local from=$1 to=$2 k
  shift 2
  for k in "$@"; do echo "$from key down $k"; done
  for k in "$@"; do echo "$to key up $k"; done
}
{
  echo "# Take-off roll, then a climbing left turn"
  echo "2 speed 75"
  echo "9 ground off"
  echo "9 climb 800"
  echo "9 pitch 7"
  echo "22 turn -3"
  echo "22 bank -20"
  echo "# The user brings the simulator's window back in front of Zelto's, which opened over it"
  echo "4 focus other"
  echo "4.5 focus sim"
  echo "# Cockpit: pan left, then look right and down with the middle mouse button"
  key 6 8 16 "37 ext"
  echo "10 mouse down middle"
  for _ in $(seq 1 60); do echo "10.5 mouse move 5 1"; done
  echo "11.5 mouse up middle"
  echo "# Spot view: move back and up from the aircraft, then pan left"
  echo "14 menu exterior"
  key 15 18 "40 ext"
  key 15 16 "33 ext"
  key 18.5 19.5 16 "37 ext"
  echo "# Tower view (a camera left behind the aircraft): pan up and left after it, zoom in"
  echo "23 menu static"
  key 24.5 25.3 16 "38 ext"
  key 25.5 25.9 16 "37 ext"
  key 26 28 187
  echo "32 menu interior"
  echo "36 quit"
} > "$fs9/demo-scenario.txt"

trace="$fs9/trace.csv"
rm -f "$trace"
echo "demo: flying (display $DISPLAY)"
(cd "$fs9" && exec wine 'C:\FS9\fs9.exe' /scenario:demo-scenario.txt /trace:trace.csv /log:fs9.log) \
  </dev/null >/dev/null 2>&1 &
sim=$!

# Waits until the trace reaches simulated second $1 (the flight runs in real time).
wait_for_time() {
  local bound=$((SECONDS + 120)) t
  while [ $SECONDS -lt $bound ]; do
    t="$(tail -n 1 "$trace" 2>/dev/null | cut -d, -f1)"
    if [[ "$t" =~ ^[0-9.]+$ ]] && awk -v t="$t" -v w="$1" 'BEGIN { exit !(t >= w) }'; then return 0; fi
    kill -0 "$sim" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}
shoot() {  # time name
  if wait_for_time "$1"; then
    import -display "$DISPLAY" -window root "$out/$2.png"
    echo "demo: $2 view at t = $1 s -> $out/$2.png"
  else
    echo "demo: the flight ended before t = $1 s" >&2
  fi
}
shoot 12.5 cockpit
shoot 21 spot
shoot 29 tower
wait "$sim" || true

# The flight is over; Zelto keeps running until it is closed, as after a real simulator session.
sleep 2
import -display "$DISPLAY" -window root "$out/zelto.png"
wine taskkill /im Zelto.exe >/dev/null 2>&1 || true   # WM_CLOSE to its window
for _ in $(seq 1 50); do
  grep -qs "Zelto stopped" "$data"/logs/zelto-*.log && break
  sleep 0.2
done

cp "$trace" "$fs9/fs9.log" "$fs9/demo-scenario.txt" "$out/" 2>/dev/null || true
cp "$data"/logs/zelto-*.log "$out/" 2>/dev/null || true
echo
echo "demo: records of the flight in $out"
echo "  trace of the stand-in's view, one row per frame:  $out/trace.csv"
echo "  the stand-in's event log:                         $out/fs9.log"
for log in "$out"/zelto-*.log; do
  [ -f "$log" ] && echo "  Zelto's log:                                      $log"
done
for shot in cockpit spot tower; do
  [ -f "$out/$shot.png" ] && echo "  screenshot, $shot view:$(printf '%*s' $((26 - ${#shot})) '')$out/$shot.png"
done
[ -f "$out/zelto.png" ] && echo "  screenshot, Zelto after the flight:              $out/zelto.png"
echo
grep -hE "Zelto started|Flight up|Camera view|FS not running|Zelto stopped" "$out"/zelto-*.log 2>/dev/null \
  | sed 's/^/  /' || true
