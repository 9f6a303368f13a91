#!/usr/bin/env bash
# Runs one Windows program under the project's Wine prefix (ctest's cross-compiling emulator).
# Starts a display and the prefix when a developer runs it by hand.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# The build tree is the one that holds the program, unless the caller says otherwise.
if [ -z "${ZELTO_BUILD:-}" ]; then
  ZELTO_BUILD="$(cd "$here/.." && pwd)/build"
fi
source "$here/wine-env.sh"
zelto_wine_init
started_display=0
if [ -z "${DISPLAY:-}" ]; then zelto_display_start; started_display=1; fi
rc=0
wine "$@" || rc=$?
if [ "$started_display" = 1 ]; then zelto_display_stop; fi
exit $rc
