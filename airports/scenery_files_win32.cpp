// The system's file and private-profile functions behind the airport reading.
#include <windows.h>

#include <vector>

#include "airports/scenery_files.h"

namespace zelto::airports {

namespace {

// Combines the two 32-bit halves the API reports into one 64-bit value, high half on top.
std::uint64_t join(DWORD low, DWORD high) { return (std::uint64_t{high} << 32) | low; }

// Files under 1 MiB return an empty span from map(), so the caller falls back to read().
constexpr std::uint64_t kMapFromBytes = 1 << 20;

class Win32SceneryFile final : public SceneryFile {
 public:
  Win32SceneryFile(HANDLE handle, std::uint64_t size) : handle_(handle), size_(size) {}
  ~Win32SceneryFile() override {
    if (view_ != nullptr) UnmapViewOfFile(view_);
    if (mapping_ != nullptr) CloseHandle(mapping_);
    CloseHandle(handle_);
  }
  Win32SceneryFile(const Win32SceneryFile&) = delete;
  Win32SceneryFile& operator=(const Win32SceneryFile&) = delete;

  std::uint64_t size() const override { return size_; }
  // While the view exists the system refuses to cut the file short under it. Smaller files are
  // read instead: a mapping and its view cost more to make and drop than copying a megabyte
  // (under Wine several hundred microseconds a file, which over a few hundred files outweighed
  // the reading itself).
  std::span<const std::uint8_t> map() override {
    // A failed CreateFileMappingW leaves mapping_ null, so a later call tries again; a failed
    // MapViewOfFile leaves mapping_ set, so no later call retries.
    if (view_ == nullptr && mapping_ == nullptr && size_ >= kMapFromBytes) {
      mapping_ = CreateFileMappingW(handle_, nullptr, PAGE_READONLY, 0, 0, nullptr);
      if (mapping_ != nullptr) view_ = MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0);
    }
    if (view_ == nullptr) return {};
    return {static_cast<const std::uint8_t*>(view_), static_cast<std::size_t>(size_)};
  }
  bool read(std::uint64_t offset, std::span<std::uint8_t> out) override {
    if (out.empty()) return true;
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(handle_, position, nullptr, FILE_BEGIN)) return false;
    std::size_t done = 0;
    // ReadFile takes a DWORD count, so large spans are read in pieces of at most 1 GiB.
    while (done < out.size()) {
      DWORD got = 0;
      const DWORD want = static_cast<DWORD>(std::min<std::size_t>(out.size() - done, 1u << 30));
      // A zero-byte read means the file ended before the span was filled, which counts as failure.
      if (!ReadFile(handle_, out.data() + done, want, &got, nullptr) || got == 0) return false;
      done += got;
    }
    return true;
  }

 private:
  HANDLE handle_;
  std::uint64_t size_;
  HANDLE mapping_ = nullptr;
  void* view_ = nullptr;
};

class Win32Profile final : public ProfileSource {
 public:
  explicit Win32Profile(std::wstring path) : path_(std::move(path)) {}

  // Passes straight through to the system call and returns the count of characters it reports.
  std::uint32_t sectionNames(wchar_t* buffer, std::uint32_t size) override {
    return GetPrivateProfileSectionNamesW(buffer, size, path_.c_str());
  }
  int integer(const std::wstring& section, const std::wstring& key, int fallback) override {
    return static_cast<int>(GetPrivateProfileIntW(section.c_str(), key.c_str(), fallback, path_.c_str()));
  }
  std::wstring text(const std::wstring& section, const std::wstring& key, const std::wstring& fallback,
                    std::uint32_t maxChars) override {
    // One wchar_t more than the system is allowed to write, so the buffer always stays
    // zero-terminated.
    std::vector<wchar_t> buffer(maxChars + 1, L'\0');
    const DWORD length = GetPrivateProfileStringW(section.c_str(), key.c_str(), fallback.c_str(), buffer.data(),
                                                  maxChars, path_.c_str());
    // The clamp keeps the string within the characters the call could have written.
    return std::wstring(buffer.data(), std::min<DWORD>(length, maxChars));
  }

 private:
  std::wstring path_;
};

class Win32SceneryFiles final : public SceneryFileSystem {
 public:
  bool queryFile(const std::wstring& path, FileStamp& stamp) override {
    WIN32_FILE_ATTRIBUTE_DATA data;
    // Reads the size and write time without opening the file; a missing file returns false.
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
    stamp.size = join(data.nFileSizeLow, data.nFileSizeHigh);
    stamp.writeTime = join(data.ftLastWriteTime.dwLowDateTime, data.ftLastWriteTime.dwHighDateTime);
    return true;
  }

  std::vector<SceneryFileEntry> findSceneryFiles(const std::wstring& folder) override {
    std::vector<SceneryFileEntry> found;
    WIN32_FIND_DATAW data;
    // The system's wildcard matching decides which names count as scenery files here.
    const std::wstring pattern = folder + L"\\*.bgl";
    // Basic info skips short names, and the large-fetch flag asks for bigger directory batches.
    HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH);
    // A missing folder or no match gives an empty list.
    if (find == INVALID_HANDLE_VALUE) return found;
    do {
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      // The stamp comes straight from the directory data, so no file is opened to list it.
      found.push_back({folder + L"\\" + data.cFileName,
                       {join(data.nFileSizeLow, data.nFileSizeHigh),
                        join(data.ftLastWriteTime.dwLowDateTime, data.ftLastWriteTime.dwHighDateTime)}});
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return found;
  }

  std::unique_ptr<SceneryFile> open(const std::wstring& path) override {
    // Sharing write access lets other programs keep the file open for writing while it is read
    // here; the sequential-scan flag is a caching hint only.
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    LARGE_INTEGER size;
    // The handle is closed here because no SceneryFile takes ownership of it.
    if (!GetFileSizeEx(handle, &size)) {
      CloseHandle(handle);
      return nullptr;
    }
    return std::make_unique<Win32SceneryFile>(handle, static_cast<std::uint64_t>(size.QuadPart));
  }

  std::unique_ptr<ProfileSource> openProfile(const std::wstring& path) override {
    return std::make_unique<Win32Profile>(path);
  }
};

}  // namespace

std::unique_ptr<SceneryFileSystem> makeSystemSceneryFiles() { return std::make_unique<Win32SceneryFiles>(); }

}  // namespace zelto::airports
