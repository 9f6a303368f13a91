#!/usr/bin/env bash
# ZeltoSetup.exe, silently, against the simulator stand-in's installation in a Wine prefix of its
# own: installs, refuses while the simulator's window is up, uninstalls and keeps the user's data.
#   installer-test.sh BUILD_DIR   (the win32 tree: bin/ZeltoSetup.exe and the stand-in)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
prefix="$build/installer-wineprefix"
bash "$here/testbed-install.sh" "$prefix" "$build/bin" >/dev/null
export WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
program="$prefix/drive_c/Program Files/Zelto"
modules="$prefix/drive_c/FS9/Modules"
rm -rf "$program" "$modules/ZeltoFS9.dll"
failures=0
check() {  # DESCRIPTION CONDITION...
  local what="$1"; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

wine "$build/bin/ZeltoSetup.exe" /S
wineserver -w
for f in Zelto.exe Updater.exe changelog.txt manual_en.pdf Uninstall.exe; do
  check "installed $f" test -f "$program/$f"
done
check "installed ZeltoFS9.dll into the simulator's Modules folder" test -f "$modules/ZeltoFS9.dll"
check "same module as built" cmp -s "$modules/ZeltoFS9.dll" "$build/bin/ZeltoFS9.dll"
check "Start-menu entry" test -f "$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Zelto/Zelto.lnk"

# The user's data stays through an uninstall.
data="$prefix/drive_c/users/$(id -un)/AppData/Roaming/Zelto"
mkdir -p "$data" && echo keep > "$data/settings.dat"
wine "$program/Uninstall.exe" /S "_?=C:\\Program Files\\Zelto"
wineserver -w
check "uninstalled Zelto.exe" test ! -e "$program/Zelto.exe"
check "uninstalled the module" test ! -e "$modules/ZeltoFS9.dll"
check "kept the simulator's own files" test -f "$prefix/drive_c/FS9/fs9.exe"
check "kept the user's data" test -f "$data/settings.dat"

# While the simulator runs (its window class up), the setup refuses and installs nothing.
wine "$build/bin/fs9.exe" >/dev/null 2>&1 &
standin=$!
for _ in $(seq 1 100); do
  if wine "$build/bin/ZeltoSetup.exe" /S; then sleep 0.2; rm -rf "$program" "$modules/ZeltoFS9.dll"; else break; fi
done
status=0
wine "$build/bin/ZeltoSetup.exe" /S || status=$?
check "refused while FS9 runs (exit $status)" test "$status" = 2
check "nothing installed while FS9 runs" test ! -e "$modules/ZeltoFS9.dll"
kill "$standin" 2>/dev/null || true
wineserver -k 2>/dev/null || true
echo "$((13 - failures)) passed, $failures failed"
[ "$failures" = 0 ]
