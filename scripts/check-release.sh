#!/usr/bin/env bash
# Checks the shipped build (preset win32-release): the deliverables are there and carry none of
# the test build's switches (environment variables that would let anyone fail a start-up step,
# move the data folder or point the update check at another server), in 8- or 16-bit text; and
# ZeltoSetup.exe installs exactly these deliverables, run silently in a Wine prefix of the
# check's own (<build>/release-check-wineprefix) with a simulator folder registered.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$(cd "${1:?usage: check-release.sh <build>/bin}" && pwd)"
status=0
for file in Zelto.exe ZeltoFS9.dll Updater.exe; do
  if [ ! -f "$bin/$file" ]; then echo "missing: $bin/$file"; status=1; continue; fi
  for switch in ZELTO_FAULT ZELTO_DATA_FOLDER ZELTO_UPDATE_SERVER ZELTO_MESSAGE_TRACE ZELTO_LAYOUT_FILE ZELTO_START_PAGE; do
    if { strings -a -el "$bin/$file"; strings -a "$bin/$file"; } | grep -q "$switch"; then
      echo "$file obeys the test switch $switch"; status=1
    fi
  done
done
[ "$status" = 0 ] && echo "release deliverables: no test switches"

check_setup() {
  export ZELTO_WINEPREFIX="$(dirname "$bin")/release-check-wineprefix"
  source "$here/wine-env.sh"
  zelto_wine_init
  local drive="$WINEPREFIX/drive_c" program="$WINEPREFIX/drive_c/Program Files/Zelto"
  rm -rf "$program" "$drive/FS9"
  mkdir -p "$drive/FS9/Modules" && : > "$drive/FS9/fs9.exe"
  wine reg add 'HKLM\SOFTWARE\Microsoft\Microsoft Games\Flight Simulator\9.0' /v EXEPath /t REG_SZ /d 'C:\FS9' /f \
    </dev/null >/dev/null 2>&1
  local setup_status=0
  wine "$bin/ZeltoSetup.exe" /S </dev/null >/dev/null 2>&1 || setup_status=$?
  wineserver -w
  if [ "$setup_status" != 0 ]; then echo "ZeltoSetup.exe /S failed (exit $setup_status)"; return 1; fi
  local file installed ok=0
  for file in Zelto.exe Updater.exe ZeltoFS9.dll changelog.txt manual_en.pdf; do
    installed="$program/$file"
    [ "$file" = ZeltoFS9.dll ] && installed="$drive/FS9/Modules/$file"
    if [ ! -f "$installed" ]; then echo "ZeltoSetup.exe did not install $file"; ok=1; continue; fi
    case "$file" in *.exe | *.dll)
      cmp -s "$installed" "$bin/$file" || { echo "ZeltoSetup.exe carries another $file than $bin"; ok=1; } ;;
    esac
  done
  [ "$ok" = 0 ] && echo "ZeltoSetup.exe installs these deliverables"
  return $ok
}

if [ ! -f "$bin/ZeltoSetup.exe" ]; then
  echo "missing: $bin/ZeltoSetup.exe"; status=1
elif ! check_setup; then
  status=1
fi
exit $status
