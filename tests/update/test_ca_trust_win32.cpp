// Trusts, or stops trusting, a test certificate authority in the machine's Root store of the
// Wine prefix, so that WinHTTP accepts the reference server's loopback certificate.
//   test_ca_trust add|remove CA.der
#include <windows.h>
#include <wincrypt.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The machine's Root store through the registry provider, as Windows keeps it: Wine's system
// store of that name lists the host's authorities too and does not write a deletion back.
bool changeTrust(bool add, const std::vector<BYTE>& der) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\SystemCertificates\\Root", 0, nullptr, 0,
                      KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  HCERTSTORE root = CertOpenStore(CERT_STORE_PROV_REG, 0, 0, 0, key);
  bool ok = false;
  if (root && add) {
    ok = CertAddEncodedCertificateToStore(root, X509_ASN_ENCODING, der.data(), static_cast<DWORD>(der.size()),
                                          CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
  } else if (root) {
    PCCERT_CONTEXT wanted = CertCreateCertificateContext(X509_ASN_ENCODING, der.data(), static_cast<DWORD>(der.size()));
    PCCERT_CONTEXT found = wanted ? CertFindCertificateInStore(root, X509_ASN_ENCODING, 0, CERT_FIND_EXISTING,
                                                               wanted, nullptr)
                                  : nullptr;
    ok = found && CertDeleteCertificateFromStore(found);  // frees `found`
    if (wanted) CertFreeCertificateContext(wanted);
  }
  if (root) CertCloseStore(root, 0);
  RegCloseKey(key);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const bool add = argc == 3 && std::strcmp(argv[1], "add") == 0;
  if (argc != 3 || (!add && std::strcmp(argv[1], "remove") != 0)) {
    std::fputs("usage: test_ca_trust add|remove CA.der\n", stderr);
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  const std::vector<BYTE> der{std::istreambuf_iterator<char>(in), {}};
  if (der.empty() || !changeTrust(add, der)) {
    std::fprintf(stderr, "test_ca_trust: could not %s %s (error 0x%lx)\n", argv[1], argv[2], GetLastError());
    return 1;
  }
  return 0;
}
