// The native file system behind the airport reading, for tests, tools and benchmarks. Paths are
// written the Windows way: "\" separates, and a drive "X:" stands for the root.
#include <sys/mman.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "airports/profile_text.h"
#include "airports/scenery_files.h"
#include "common/whole_file.h"

namespace zelto::airports {

namespace {

// Turns a Windows-style path into a native one: every "\" becomes "/", and a leading drive such as
// "C:" is dropped so that it stands for the root; "C:\sim\scenery.cfg" becomes "/sim/scenery.cfg".
std::filesystem::path nativePath(std::wstring path) {
  for (wchar_t& c : path)
    if (c == L'\\') c = L'/';
  if (path.size() >= 2 && path[1] == L':') path.erase(0, 2);
  return std::filesystem::path(path);
}

// Case-insensitive check of the last four characters, so "A.BGL" matches; a name shorter than four
// characters never matches.
bool endsWithBgl(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".bgl";
}

bool stampOf(const std::filesystem::path& path, FileStamp& stamp) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return false;
  const auto time = std::filesystem::last_write_time(path, error);
  if (error) return false;
  stamp.size = size;
  // The raw tick count of the file clock, not Windows file-time units.
  stamp.writeTime = static_cast<std::uint64_t>(time.time_since_epoch().count());
  return true;
}

// Owns the FILE* it is given and closes it when destroyed; a mapping, once made, stays until then.
class PosixSceneryFile final : public SceneryFile {
 public:
  PosixSceneryFile(std::FILE* file, std::uint64_t size) : file_(file), size_(size) {}
  ~PosixSceneryFile() override {
    if (mapped_ != nullptr) munmap(mapped_, static_cast<std::size_t>(size_));
    std::fclose(file_);
  }
  PosixSceneryFile(const PosixSceneryFile&) = delete;
  PosixSceneryFile& operator=(const PosixSceneryFile&) = delete;

  std::uint64_t size() const override { return size_; }
  std::span<const std::uint8_t> map() override {
    // Maps at most once and hands out the cached view after that; an empty file is never mapped
    // and yields an empty span.
    if (mapped_ == nullptr && size_ > 0) {
      void* at = mmap(nullptr, static_cast<std::size_t>(size_), PROT_READ, MAP_PRIVATE, fileno(file_), 0);
      if (at == MAP_FAILED) return {};
      mapped_ = at;
    }
    return {static_cast<const std::uint8_t*>(mapped_), mapped_ ? static_cast<std::size_t>(size_) : 0};
  }
  bool read(std::uint64_t offset, std::span<std::uint8_t> out) override {
    if (out.empty()) return true;
    // Fails on a failed seek or on a short read, so the buffer is either filled completely or the
    // call reports false.
    return std::fseek(file_, static_cast<long>(offset), SEEK_SET) == 0 &&
           std::fread(out.data(), 1, out.size(), file_) == out.size();
  }

 private:
  std::FILE* file_;
  std::uint64_t size_;
  void* mapped_ = nullptr;
};

class PosixSceneryFiles final : public SceneryFileSystem {
 public:
  bool queryFile(const std::wstring& path, FileStamp& stamp) override { return stampOf(nativePath(path), stamp); }

  std::vector<SceneryFileEntry> findSceneryFiles(const std::wstring& folder) override {
    std::vector<SceneryFileEntry> found;
    std::error_code error;
    // The error_code overload makes a missing or unreadable folder yield an empty list instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(nativePath(folder), error)) {
      SceneryFileEntry file;
      if (!entry.is_regular_file(error) || !endsWithBgl(entry.path().filename().string()) ||
          !stampOf(entry.path(), file.stamp))
        continue;
      // The path is rebuilt in Windows form from the folder as given, so it can be passed back to
      // open() through nativePath.
      file.path = folder + L"\\" + entry.path().filename().wstring();
      found.push_back(std::move(file));
    }
    return found;
  }

  std::unique_ptr<SceneryFile> open(const std::wstring& path) override {
    const std::filesystem::path native = nativePath(path);
    FileStamp stamp;
    if (!stampOf(native, stamp)) return nullptr;
    std::FILE* file = std::fopen(native.c_str(), "rb");
    if (!file) return nullptr;
    // The size comes from the stamp taken just before opening.
    return std::make_unique<PosixSceneryFile>(file, stamp.size);
  }

  std::unique_ptr<ProfileSource> openProfile(const std::wstring& path) override {
    std::vector<std::uint8_t> bytes;
    // Files over this limit are not read into the profile text.
    readWholeFile(nativePath(path).wstring(), 16 * 1024 * 1024, bytes);  // a missing file reads as empty
    return std::make_unique<ProfileText>(bytes);
  }
};

}  // namespace

std::unique_ptr<SceneryFileSystem> makeSystemSceneryFiles() { return std::make_unique<PosixSceneryFiles>(); }

}  // namespace zelto::airports
