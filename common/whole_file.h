// Reading a file whole with a size limit, and replacing a file atomically.
//
// A missing file is told apart from an unreadable one. A write goes to the path with ".tmp"
// appended, is flushed, and then moved over the target (replace existing, write through); on
// any failure the temporary file is deleted and the old file stays as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zelto {

enum class FileReadStatus { Read, Missing, Unreadable };

// Reads `path` (opened with shared read) into `bytes`. Missing when the file or its folder does
// not exist; Unreadable on any other failure or when the file is larger than `maxBytes`.
// `bytes` is left empty unless the result is Read.
FileReadStatus readWholeFile(const std::wstring& path, std::size_t maxBytes,
                             std::vector<std::uint8_t>& bytes);

// Replaces `path` with `bytes` through `path` + ".tmp". False when any step failed.
bool writeFileAtomically(const std::wstring& path, const std::vector<std::uint8_t>& bytes);

// The same replacement for a file written in pieces (a large file need not be held whole):
// `write` as often as needed, then `commit`. Destroyed without a successful commit, it deletes
// the temporary file and `path` stays as it was.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(const std::wstring& path);  // creates `path` + ".tmp"
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // False once any step has failed; later calls then do nothing.
  bool ok() const { return ok_; }
  bool write(std::span<const std::uint8_t> bytes);
  // Flushes, closes and moves the temporary file over `path`.
  bool commit();

 private:
  void discard();

  std::wstring path_;
  void* file_ = nullptr;  // the system's handle of the temporary file
  bool created_ = false;  // the temporary file, by this writer
  bool ok_ = false;
  bool committed_ = false;
};

// Deletes `path`. True when it was deleted or did not exist (nor did its folder).
bool deleteFileIfPresent(const std::wstring& path);

}  // namespace zelto
