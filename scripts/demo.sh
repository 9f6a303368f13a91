#!/usr/bin/env bash
# The main job: set up, build the deliverables and run them beside the simulator stand-in.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$(nproc)"
file build/win32/bin/Zelto.exe build/win32/bin/ZeltoFS9.dll build/win32/bin/Updater.exe
