#!/usr/bin/env bash
# Checks the shipped build (preset win32-release): the deliverables are there and carry none of
# the test build's switches (environment variables that would let anyone fail a start-up step,
# move the data folder or point the update check at another server), in 8- or 16-bit text.
set -euo pipefail
bin="${1:?usage: check-release.sh <build>/bin}"
status=0
for file in Zelto.exe ZeltoFS9.dll Updater.exe; do
  if [ ! -f "$bin/$file" ]; then echo "missing: $bin/$file"; status=1; continue; fi
  for switch in ZELTO_FAULT ZELTO_DATA_FOLDER ZELTO_UPDATE_SERVER ZELTO_MESSAGE_TRACE ZELTO_LAYOUT_FILE; do
    if { strings -a -el "$bin/$file"; strings -a "$bin/$file"; } | grep -q "$switch"; then
      echo "$file obeys the test switch $switch"; status=1
    fi
  done
done
[ "$status" = 0 ] && echo "release deliverables: no test switches"
exit $status
