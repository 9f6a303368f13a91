// zelto-publish: the publisher's tool.
//   zelto-publish keygen KEY.pem            a new 3072-bit release key (keep it off the repository)
//   zelto-publish blob KEY.pem              the 404-byte public-key blob, as hex, for the build
//   zelto-publish values KEY.pem HOST       a new values file for builds and the server (stdout)
//   zelto-publish sign KEY.pem FOLDER VERSION   writes FOLDER/manifest.txt and manifest.sig
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "tools/publisher/release_signing.h"
#include "update/hex.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: zelto-publish keygen KEY.pem | blob KEY.pem | values KEY.pem HOST | "
               "sign KEY.pem FOLDER VERSION\n");
  return 2;
}

zelto::tools::Pkey loadKey(const std::string& path) {
  auto key = zelto::tools::readPrivateKeyPem(path);
  if (!key) std::fprintf(stderr, "%s: not a private key\n", path.c_str());
  return key;
}

std::string blobHex(const EVP_PKEY& key) { return zelto::update::toLowerHex(zelto::tools::publicKeyBlob(key)); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string command = argv[1], keyPath = argv[2];
  if (command == "keygen" && argc == 3) {
    auto key = zelto::tools::generateRsaKey(3072);
    umask(077);
    if (!key || !zelto::tools::writePrivateKeyPem(*key, keyPath)) return std::fprintf(stderr, "keygen failed\n"), 1;
    std::printf("%s\n", blobHex(*key).c_str());
    return 0;
  }
  auto key = loadKey(keyPath);
  if (!key) return 1;
  if (command == "blob" && argc == 3) {
    std::printf("%s\n", blobHex(*key).c_str());
    return 0;
  }
  if (command == "values" && argc == 4) {
    zelto::tools::OpenSslCrypto crypto;
    std::array<std::uint8_t, 32> zeltoKey, updaterKey;
    if (!crypto.randomBytes(zeltoKey) || !crypto.randomBytes(updaterKey)) return 1;
    std::printf("host=%s\nverification_key=%s\nzelto_key=%s\nupdater_key=%s\n", argv[3], blobHex(*key).c_str(),
                zelto::update::toLowerHex(zeltoKey).c_str(), zelto::update::toLowerHex(updaterKey).c_str());
    return 0;
  }
  if (command == "sign" && argc == 5) {
    auto version = zelto::update::parseVersion(argv[4]);
    if (!version) return std::fprintf(stderr, "%s: not a version a.b.c.d\n", argv[4]), 2;
    std::string error;
    if (!zelto::tools::signReleaseFolder(*key, argv[3], *version, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    std::printf("signed %s as %s\n", argv[3], argv[4]);
    return 0;
  }
  return usage();
}
