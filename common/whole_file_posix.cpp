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

FileReadStatus readWholeFile(const std::wstring& path, std::size_t maxBytes,
                             std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  std::FILE* file = std::fopen(nativePath(path).c_str(), "rb");
  if (!file)
    return (errno == ENOENT || errno == ENOTDIR) ? FileReadStatus::Missing
                                                  : FileReadStatus::Unreadable;
  std::vector<std::uint8_t> data;
  std::uint8_t chunk[4096];
  bool ok = true;
  for (;;) {
    const std::size_t n = std::fread(chunk, 1, sizeof chunk, file);
    if (data.size() + n > maxBytes) { ok = false; break; }
    data.insert(data.end(), chunk, chunk + n);
    if (n < sizeof chunk) { ok = !std::ferror(file); break; }
  }
  std::fclose(file);
  if (!ok) return FileReadStatus::Unreadable;
  bytes = std::move(data);
  return FileReadStatus::Read;
}

bool writeFileAtomically(const std::wstring& path, const std::vector<std::uint8_t>& bytes) {
  const std::string target = nativePath(path);
  const std::string temporary = target + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = std::fflush(file) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

bool deleteFileIfPresent(const std::wstring& path) {
  return std::remove(nativePath(path).c_str()) == 0 || errno == ENOENT || errno == ENOTDIR;
}

}  // namespace zelto
