/*
 * Implements the installer's file operations with Win32 calls: existence checks, whole-file
 * writes, hashing, replacing moves and deletes. Each operation first calls step, which in a
 * ZELTO_FAULT_INJECTION build counts the operations and can end the process at a chosen count.
 */
#include "updater/install_files_win32.h"

#include <windows.h>

#include <atomic>
#include <string>

#include "app/fault_injection.h"
#include "update/update_win32.h"

namespace zelto::updater {

void Win32InstallFiles::step() {
#if defined(ZELTO_FAULT_INJECTION)
  // Static, so the count spans every instance in the process; with the pre-increment the first
  // operation is install-cut-1.
  static std::atomic<int> operations{0};
  if (faultInjected("install-cut-" + std::to_string(++operations))) TerminateProcess(GetCurrentProcess(), 3);
#endif
}

bool Win32InstallFiles::exists(const std::wstring& path) {
  step();
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool Win32InstallFiles::write(const std::wstring& path, const std::vector<std::uint8_t>& bytes) {
  step();
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  for (std::size_t done = 0; ok && done < bytes.size();) {
    // Pieces of at most 1 MiB keep each size within a DWORD; a 2.5 MiB file goes as 1, 1 and 0.5
    // MiB.
    DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
    DWORD written = 0;
    ok = WriteFile(file, bytes.data() + done, piece, &written, nullptr) && written == piece;
    done += written;
  }
  // Flushed even after a failed write, and the flush result joins ok, so a file that may not have
  // reached the disk counts as failed and is deleted below.
  ok = FlushFileBuffers(file) && ok;
  CloseHandle(file);
  if (!ok) DeleteFileW(path.c_str());
  return ok;
}

std::optional<update::Sha256Digest> Win32InstallFiles::hash(const std::wstring& path) {
  step();
  update::Sha256Digest digest;
  if (update::hashFile(path, digest) != update::FileHashStatus::Hashed) return std::nullopt;
  return digest;
}

bool Win32InstallFiles::move(const std::wstring& from, const std::wstring& to) {
  step();
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

bool Win32InstallFiles::remove(const std::wstring& path) {
  step();
  if (DeleteFileW(path.c_str())) return true;
  const DWORD error = GetLastError();
  // A path that is already gone counts as removed, so removing twice succeeds.
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace zelto::updater
