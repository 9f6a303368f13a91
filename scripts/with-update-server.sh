#!/usr/bin/env bash
# Runs a command beside the reference update server on loopback, serving a release signed for
# the test with the build tree's test-only key.
#   with-update-server.sh TOOLS_DIR VALUES_DIR RELEASE_DIR VERSION [--tls trusted TRUST_EXE | --tls untrusted] -- COMMAND...
# TOOLS_DIR holds the native zelto-publish and zelto-update-server; VALUES_DIR the build's
# test values (values.txt, test-release-key.pem); RELEASE_DIR the files to publish (signed here).
# The command gets ZELTO_UPDATE_SERVER=127.0.0.1:<plain port>:<secure port> and
# ZELTO_TEST_TLS (none, trusted or untrusted). Without --tls nothing listens on the secure port,
# so the programs fall back to the plain one as they would behind a broken proxy. With --tls the
# server also serves TLS, with a certificate for 127.0.0.1 from a certificate authority made for
# this run alone; "trusted" adds that authority to the Wine prefix's machine Root store with
# TRUST_EXE (the test build's test_ca_trust.exe) for the command's run and removes it afterwards.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tools="$1"; values="$2"; release="$3"; version="$4"; shift 4
tls=none; trust_exe=""
if [ "${1:-}" = "--tls" ]; then
  tls="$2"; shift 2
  if [ "$tls" = trusted ]; then trust_exe="$1"; shift; fi
fi
[ "${1:-}" = "--" ] && shift
case "$tls" in none | trusted | untrusted) ;; *) echo "--tls trusted or untrusted" >&2; exit 2 ;; esac
for tool in zelto-publish zelto-update-server; do
  [ -x "$tools/$tool" ] || { echo "missing $tools/$tool: build the native-asan tree first" >&2; exit 1; }
done
"$tools/zelto-publish" sign "$values/test-release-key.pem" "$release" "$version" >/dev/null
work="$(mktemp -d)"
server=""
trusted=0
cleanup() {
  if [ "$trusted" = 1 ]; then bash "$here/wine-run.sh" "$trust_exe" remove "Z:${work//\//\\}\\ca.der" || true; fi
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# A throw-away authority and a server certificate for the loopback address. Wine matches the host
# only against DNS names of the certificate, so the address is given as a DNS name too.
make_certificates() {
  openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=Zelto test authority" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
    -keyout "$work/ca.key" -out "$work/ca.pem" 2>/dev/null
  openssl x509 -in "$work/ca.pem" -outform der -out "$work/ca.der"
  openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout "$work/server.key" -out "$work/server.csr" 2>/dev/null
  printf 'subjectAltName=DNS:127.0.0.1,IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\nkeyUsage=critical,digitalSignature,keyEncipherment\n' \
    > "$work/server.ext"
  openssl x509 -req -in "$work/server.csr" -CA "$work/ca.pem" -CAkey "$work/ca.key" -CAcreateserial -days 1 \
    -extfile "$work/server.ext" -out "$work/server.pem" 2>/dev/null
}

secure_options=()
if [ "$tls" != none ]; then
  make_certificates
  secure_options=(--tls-port 0 --tls-port-file "$work/secure-port" --tls-cert "$work/server.pem" --tls-cert-key "$work/server.key")
fi
"$tools/zelto-update-server" --release "$release" --values "$values/values.txt" --port 0 --port-file "$work/port" \
  "${secure_options[@]}" --hostile --key "$values/test-release-key.pem" >/dev/null &
server=$!
for _ in $(seq 1 100); do [ -s "$work/port" ] && break; sleep 0.1; done
[ -s "$work/port" ] || { echo "the update server did not start" >&2; exit 1; }
secure_port=1
if [ "$tls" != none ]; then
  for _ in $(seq 1 50); do [ -s "$work/secure-port" ] && break; sleep 0.1; done
  secure_port="$(cat "$work/secure-port")"
fi
if [ "$tls" = trusted ]; then
  bash "$here/wine-run.sh" "$trust_exe" add "Z:${work//\//\\}\\ca.der"
  trusted=1
fi
export ZELTO_UPDATE_SERVER="127.0.0.1:$(cat "$work/port"):$secure_port" ZELTO_TEST_TLS="$tls"
"$@"
