// The native build's file access, for the portable core's tests and tools.
#include <cerrno>
#include <cstdio>

#include "common/utf8.h"
#include "common/whole_file.h"

namespace zelto {

namespace {

// UTF-8 whatever the locale: a conversion through the C locale would throw on non-ASCII names.
std::string nativePath(const std::wstring& path) { return toUtf8(path); }

}  // namespace

// Reads in 4 KiB chunks until a short read, so the size is never asked for in advance.
FileReadStatus readWholeFile(const std::wstring& path, std::size_t maxBytes,
                             std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  std::FILE* file = std::fopen(nativePath(path).c_str(), "rb");
  // ENOTDIR covers a path in which one of the folders is really a file.
  if (!file)
    return (errno == ENOENT || errno == ENOTDIR) ? FileReadStatus::Missing
                                                  : FileReadStatus::Unreadable;
  std::vector<std::uint8_t> data;
  std::uint8_t chunk[4096];
  bool ok = true;
  for (;;) {
    const std::size_t n = std::fread(chunk, 1, sizeof chunk, file);
    // The limit is checked before the chunk is added. With maxBytes 5000, a 4096-byte chunk
    // followed by a 1000-byte one gives 5096 and Unreadable, while a file of exactly 5000 bytes is
    // read.
    if (data.size() + n > maxBytes) { ok = false; break; }
    data.insert(data.end(), chunk, chunk + n);
    // A short read means either the end of the file or an error, and ferror tells the two apart.
    if (n < sizeof chunk) { ok = !std::ferror(file); break; }
  }
  std::fclose(file);
  if (!ok) return FileReadStatus::Unreadable;
  bytes = std::move(data);
  return FileReadStatus::Read;
}

bool writeFileAtomically(const std::wstring& path, const std::vector<std::uint8_t>& bytes) {
  AtomicFileWriter writer(path);
  return writer.write(bytes) && writer.commit();
}

AtomicFileWriter::AtomicFileWriter(const std::wstring& path) : path_(path) {
  // "wb" truncates any file already at the temporary path.
  file_ = std::fopen((nativePath(path) + ".tmp").c_str(), "wb");
  ok_ = created_ = file_ != nullptr;
}

AtomicFileWriter::~AtomicFileWriter() {
  if (!committed_) discard();
}

bool AtomicFileWriter::write(std::span<const std::uint8_t> bytes) {
  // An empty span skips fwrite. Once ok_ is false, no further bytes are written.
  ok_ = ok_ && (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), static_cast<std::FILE*>(file_)) == bytes.size());
  return ok_;
}

bool AtomicFileWriter::commit() {
  if (!ok_) return false;
  auto* file = static_cast<std::FILE*>(file_);
  file_ = nullptr;
  ok_ = std::fflush(file) == 0;
  // The stream is closed even when the flush failed, and either failure makes the commit fail.
  ok_ = std::fclose(file) == 0 && ok_;
  const std::string target = nativePath(path_);
  // rename replaces an existing target in one step, so readers see either the old file or the new
  // one.
  ok_ = ok_ && std::rename((target + ".tmp").c_str(), target.c_str()) == 0;
  committed_ = ok_;
  return ok_;
}

void AtomicFileWriter::discard() {
  if (!created_) return;  // whatever stands at the temporary path is not ours
  if (file_ != nullptr) std::fclose(static_cast<std::FILE*>(file_));
  file_ = nullptr;
  // Reached when the writer is destroyed without a successful commit, including after a failed
  // rename.
  std::remove((nativePath(path_) + ".tmp").c_str());
}

bool deleteFileIfPresent(const std::wstring& path) {
  // errno is examined only when remove failed, because of the short-circuit.
  return std::remove(nativePath(path).c_str()) == 0 || errno == ENOENT || errno == ENOTDIR;
}

}  // namespace zelto
