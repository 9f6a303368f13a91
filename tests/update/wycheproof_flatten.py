#!/usr/bin/env python3
"""Flattens the Wycheproof vectors the update library is checked against into one line per case,
so that the Windows test reads them without a JSON parser:
  rsa  <id> <valid> <bits> <modulus> <exponent> <msg> <sig>  (hex, big-endian as published)
  aes  <id> <valid> <key> <iv> <msg> <ct>
  hmac <id> <valid> <tagbits> <key> <msg> <tag>
Empty hex is written "-". "acceptable" counts as invalid: the update library accepts nothing
that is merely tolerated."""
import json
import sys


def h(text):
    return text if text else "-"


def main(folder, out):
    lines = []
    for name in ("rsa_signature_2048_sha256_test.json", "rsa_signature_3072_sha256_test.json"):
        for group in json.load(open(f"{folder}/{name}"))["testGroups"]:
            key = group["publicKey"]
            for t in group["tests"]:
                lines.append(f"rsa {t['tcId']} {int(t['result'] == 'valid')} {group['keySize']} {key['modulus']} "
                             f"{key['publicExponent']} {h(t['msg'])} {h(t['sig'])}")
    for group in json.load(open(f"{folder}/aes_cbc_pkcs5_test.json"))["testGroups"]:
        for t in group["tests"]:
            lines.append(f"aes {t['tcId']} {int(t['result'] == 'valid')} {t['key']} {t['iv']} "
                         f"{h(t['msg'])} {h(t['ct'])}")
    for group in json.load(open(f"{folder}/hmac_sha256_test.json"))["testGroups"]:
        for t in group["tests"]:
            lines.append(f"hmac {t['tcId']} {int(t['result'] == 'valid')} {group['tagSize']} {h(t['key'])} "
                         f"{h(t['msg'])} {h(t['tag'])}")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
