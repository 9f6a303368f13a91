#!/usr/bin/env bash
# Installs the simulator stand-in into a Wine prefix, as an installed Flight Simulator 2004:
#   C:\FS9\fs9.exe with its libraries and language.dll, Modules\, Aircraft\<folder>\aircraft.cfg
#   (the project's own files in testdata/aircraft_cfg, one of them nested as
#   Aircraft\Aerobatics\sorelle_aerobat, plus those of the shared test data when present),
#   scenery.cfg, and the registry value that names the simulator's folder.
#
#   scripts/testbed-install.sh PREFIX_DIR BUILD_DIR
#     PREFIX_DIR  the Wine prefix (made with wineboot when it does not exist yet)
#     BUILD_DIR   a win32 build tree (its bin/ holds fs9.exe), or that bin/ folder itself
#   ZELTO_TESTDATA  the shared test data, extra aircraft when present (default: ../shared/testdata
#                   beside the checkout)
#
# Modules already in C:\FS9\Modules are kept; nothing else of an earlier install is.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -ne 2 ]; then
  echo "usage: $0 PREFIX_DIR BUILD_DIR" >&2
  exit 2
fi
prefix="$(mkdir -p "$1" && cd "$1" && pwd)"
bin="$2"
[ -f "$bin/fs9.exe" ] || bin="$2/bin"
testdata="${ZELTO_TESTDATA:-$root/../shared/testdata}"

files=(fs9.exe GLOBAL.DLL WINDOW.DLL G3D.DLL SIM1.DLL PANELS.DLL UTIL.DLL language.dll otherwindow.exe)
for f in "${files[@]}"; do
  [ -f "$bin/$f" ] || { echo "testbed-install: $bin/$f is missing (build the win32 preset)" >&2; exit 1; }
done

export WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
if [ ! -f "$prefix/system.reg" ]; then
  echo "testbed-install: preparing a 32-bit prefix in $prefix" >&2
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi

fs9="$prefix/drive_c/FS9"
mkdir -p "$fs9/Modules"
find "$fs9" -mindepth 1 -maxdepth 1 ! -name Modules -exec rm -rf {} +
for f in "${files[@]}"; do cp "$bin/$f" "$fs9/"; done

# Aircraft: one folder per aircraft.cfg, named after the file without the "zelto_" prefix and the
# simulator tag (nbai_ef2000_fsx.Aircraft.cfg -> Aircraft\nbai_ef2000).
install_aircraft() {  # CFG_FILE [PARENT]
  local name folder
  name="$(basename "$1")"
  folder="${name%%.[Aa]ircraft.cfg}"
  folder="${folder#zelto_}"
  folder="${folder%_fs9}"; folder="${folder%_fsx}"; folder="${folder%_p3d}"
  if [ -n "${2:-}" ]; then folder="$2/$folder"; fi
  mkdir -p "$fs9/Aircraft/$folder"
  cp "$1" "$fs9/Aircraft/$folder/aircraft.cfg"
}
for cfg in "$root"/testdata/aircraft_cfg/*.[Aa]ircraft.cfg; do
  case "$(basename "$cfg")" in
    zelto_sorelle_aerobat_*) install_aircraft "$cfg" Aerobatics ;;  # a name with a separator
    *) install_aircraft "$cfg" ;;
  esac
done
if [ -d "$testdata/aircraft_cfg" ]; then
  for cfg in "$testdata"/aircraft_cfg/*; do install_aircraft "$cfg"; done
fi
mkdir -p "$fs9/Aircraft/no_config"  # an aircraft folder without aircraft.cfg
# A folder name outside ASCII, which the simulator hands on in the ANSI code page (Windows-1252:
# the S with caron is 0x8A), with its title in that code page too.
mkdir -p "$fs9/Aircraft/Škoda_L60"
printf '[fltsim.0]\r\ntitle=\212koda L-60 Brigad\375r\r\nsim=skoda_l60\r\n\r\n[General]\r\natc_type=SKODA\r\n' \
  > "$fs9/Aircraft/Škoda_L60/aircraft.cfg"
mkdir -p "$fs9/Aircraft/socata_tb9"   # the aircraft the stand-in loads at start

mkdir -p "$fs9/Scenery/World/scenery" "$fs9/Addon Scenery/scenery"
printf '%s\r\n' \
  '[General]' 'Title=FS9 World Scenery' 'Description=FS9 Scenery Data' 'Clean_on_Exit=TRUE' '' \
  '[Area.001]' 'Title=Default Terrain' 'Local=Scenery\World' 'Layer=1' 'Active=TRUE' 'Required=TRUE' '' \
  '[Area.002]' 'Title=Addon Scenery' 'Local=Addon Scenery' 'Layer=2' 'Active=TRUE' 'Required=FALSE' \
  > "$fs9/scenery.cfg"

# Scenery: the whole world from testdata/ourairports, written by the project's generator
# (tools/scenery_gen, built for the build machine in the win32 tree as host/scenery_gen) over the
# small scenery.cfg above. ZELTO_SCENERY=small writes the few countries the tests use instead.
scenery_gen="$(cd "$bin/.." && pwd)/host/scenery_gen"
if [ -x "$scenery_gen" ]; then
  "$scenery_gen" "--${ZELTO_SCENERY:-world}" "$root/testdata/ourairports" "$fs9" --absolute-root 'C:\FS9' >&2
else
  echo "testbed-install: $scenery_gen is missing (build the win32 preset); small scenery.cfg only" >&2
fi

wine reg add 'HKLM\SOFTWARE\Microsoft\Microsoft Games\Flight Simulator\9.0' \
  /v 'EXE Path' /t REG_SZ /d 'C:\FS9' /f >/dev/null 2>&1
wineserver -w
echo "testbed-install: C:\\FS9 ready in $prefix"
