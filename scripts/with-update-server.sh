#!/usr/bin/env bash
# Runs a command beside the reference update server on loopback, serving a release signed for
# the test with the build tree's test-only key.
#   with-update-server.sh TOOLS_DIR VALUES_DIR RELEASE_DIR VERSION -- COMMAND...
# TOOLS_DIR holds the native zelto-publish and zelto-update-server; VALUES_DIR the build's
# test values (values.txt, test-release-key.pem); RELEASE_DIR the files to publish (signed here).
# The command gets ZELTO_UPDATE_SERVER=127.0.0.1:<plain port>:<secure port>; nothing listens on
# the secure port, so the programs fall back to the plain one as they would behind a broken proxy.
set -euo pipefail
tools="$1"; values="$2"; release="$3"; version="$4"; shift 4
[ "${1:-}" = "--" ] && shift
for tool in zelto-publish zelto-update-server; do
  [ -x "$tools/$tool" ] || { echo "missing $tools/$tool: build the native-asan tree first" >&2; exit 1; }
done
"$tools/zelto-publish" sign "$values/test-release-key.pem" "$release" "$version" >/dev/null
port_file="$(mktemp)"
rm -f "$port_file"
"$tools/zelto-update-server" --release "$release" --values "$values/values.txt" --port 0 --port-file "$port_file" \
  --hostile --key "$values/test-release-key.pem" >/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$port_file"' EXIT
for _ in $(seq 1 100); do [ -s "$port_file" ] && break; sleep 0.1; done
[ -s "$port_file" ] || { echo "the update server did not start" >&2; exit 1; }
export ZELTO_UPDATE_SERVER="127.0.0.1:$(cat "$port_file"):1"
"$@"
