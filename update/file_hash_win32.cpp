/*
 * Streams a file through SHA-256 in 64 KiB blocks over a CryptoApi context of its own, telling a
 * missing file or folder (Absent) apart from every other failure (Failed).
 */
#include <windows.h>

#include "update/crypto_win32.h"
#include "update/update_win32.h"

namespace zelto::update {

FileHashStatus hashFile(const std::wstring& path, Sha256Digest& digest) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileHashStatus::Absent
                                                                          : FileHashStatus::Failed;
  }
  CryptoApi crypto;
  auto hasher = crypto.newSha256();
  bool ok = hasher != nullptr;
  std::vector<std::uint8_t> block(64 * 1024);
  // The loop ends on a zero-byte read, which is the end of the file, or on any read or hash
  // failure; ok then carries the outcome.
  for (DWORD read = 0; ok;) {
    ok = ReadFile(file, block.data(), static_cast<DWORD>(block.size()), &read, nullptr);
    if (!ok || read == 0) break;
    ok = hasher->add(std::span(block).first(read));
  }
  CloseHandle(file);
  // The digest is only finished after a clean end of file.
  return ok && hasher->finish(digest) ? FileHashStatus::Hashed : FileHashStatus::Failed;
}

}  // namespace zelto::update
