/*
 * Windows implementation of the whole-file helpers. FileHandle closes its handle when it goes out
 * of scope. readWholeFile sizes its buffer with GetFileSizeEx and reads until the buffer is full.
 * AtomicFileWriter owns a raw handle to path.tmp and feeds it through writeAll. commit hands that
 * handle to a FileHandle, then flushes it, closes it and moves the file over the target with
 * MoveFileExW. Without a successful commit, the destructor's discard closes and deletes the
 * temporary file.
 */
#include <windows.h>

#include <algorithm>

#include "common/whole_file.h"

namespace zelto {

namespace {

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() { close(); }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  // Returns true when the handle is already closed. It resets the handle so that the destructor
  // does not close it twice.
  bool close() {
    if (!valid()) return true;
    const bool ok = CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return ok;
  }

 private:
  HANDLE handle_;
};

bool writeAll(HANDLE file, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // Writes at most 1 MiB per call so that the count always fits in a DWORD.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
    DWORD written = 0;
    // A zero-byte write counts as failure; otherwise the loop could spin forever.
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0)
      return false;
    done += written;
  }
  return true;
}

}  // namespace

FileReadStatus readWholeFile(const std::wstring& path, std::size_t maxBytes,
                             std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) {
    const DWORD error = GetLastError();
    return (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
               ? FileReadStatus::Missing
               : FileReadStatus::Unreadable;
  }
  LARGE_INTEGER size{};
  // Files of 4 GiB or more (HighPart != 0) are refused, so each later DWORD read length fits.
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 || size.HighPart != 0 ||
      static_cast<std::uint64_t>(size.QuadPart) > maxBytes)
    return FileReadStatus::Unreadable;
  std::vector<std::uint8_t> data(static_cast<std::size_t>(size.QuadPart));
  std::size_t done = 0;
  while (done < data.size()) {
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(data.size() - done);
    // A read that returns nothing before the buffer is full, for example because the file shrank,
    // gives Unreadable; FileHandle closes the file on return.
    if (!ReadFile(file.get(), data.data() + done, want, &got, nullptr) || got == 0)
      return FileReadStatus::Unreadable;
    done += got;
  }
  bytes = std::move(data);
  return FileReadStatus::Read;
}

bool writeFileAtomically(const std::wstring& path, const std::vector<std::uint8_t>& bytes) {
  AtomicFileWriter writer(path);
  return writer.write(bytes) && writer.commit();
}

AtomicFileWriter::AtomicFileWriter(const std::wstring& path) : path_(path) {
  // Share mode 0 keeps others from opening the temporary file while it is written, and
  // CREATE_ALWAYS truncates any leftover one.
  const HANDLE file = CreateFileW((path + L".tmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ok_ = created_ = file != INVALID_HANDLE_VALUE;
  // A failed open leaves file_ null rather than INVALID_HANDLE_VALUE, which is what discard
  // checks.
  file_ = ok_ ? file : nullptr;
}

AtomicFileWriter::~AtomicFileWriter() {
  if (!committed_) discard();
}

bool AtomicFileWriter::write(std::span<const std::uint8_t> bytes) {
  ok_ = ok_ && writeAll(static_cast<HANDLE>(file_), bytes);
  return ok_;
}

bool AtomicFileWriter::commit() {
  if (!ok_) return false;
  FileHandle file(static_cast<HANDLE>(file_));
  file_ = nullptr;
  ok_ = FlushFileBuffers(file.get()) != 0;
  // close() runs even after a failed flush, and its result is folded into ok_.
  ok_ = file.close() && ok_;
  const std::wstring temporary = path_ + L".tmp";
  // MOVEFILE_WRITE_THROUGH makes the call return only once the move has been written to disk.
  ok_ = ok_ && MoveFileExW(temporary.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  committed_ = ok_;
  return ok_;
}

void AtomicFileWriter::discard() {
  if (!created_) return;  // whatever stands at the temporary path is not ours
  // After commit has taken the handle, file_ is null, so only the delete is left to do.
  if (file_ != nullptr) CloseHandle(static_cast<HANDLE>(file_));
  file_ = nullptr;
  DeleteFileW((path_ + L".tmp").c_str());
}

bool deleteFileIfPresent(const std::wstring& path) {
  if (DeleteFileW(path.c_str())) return true;
  const DWORD error = GetLastError();
  // ERROR_PATH_NOT_FOUND means a missing folder, which also counts as nothing to delete.
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace zelto
