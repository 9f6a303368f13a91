// What the airport reading asks of the file system: file stamps, the scenery files of a folder,
// ranged reads, and scenery.cfg's profile. The Win32 adapter (scenery_files_win32.cpp) uses the
// system's file and private-profile functions; the POSIX one (scenery_files_posix.cpp) serves
// native tests, tools and benchmarks, taking "\" as a separator and "X:\" as the root.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "airports/scenery_config.h"

namespace zelto::airports {

struct FileStamp {
  std::uint64_t size = 0;
  std::uint64_t writeTime = 0;  // the system's file time
};

struct SceneryFileEntry {
  std::wstring path;
  FileStamp stamp;
};

class SceneryFile {
 public:
  virtual ~SceneryFile() = default;
  virtual std::uint64_t size() const = 0;
  // Reads exactly out.size() bytes at `offset`; false on any shortfall.
  virtual bool read(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
  // The whole file mapped into memory for as long as this object lives, or nothing when it
  // cannot be mapped (then `read` serves). Mapped, only the pages the walk touches are read:
  // the parts of an airport record it skips by their size never leave the file cache.
  virtual std::span<const std::uint8_t> map() { return {}; }
};

class SceneryFileSystem {
 public:
  virtual ~SceneryFileSystem() = default;
  // Size and last-write time of a file; false when it cannot be queried.
  virtual bool queryFile(const std::wstring& path, FileStamp& stamp) = 0;
  // Files (not folders) in `folder` whose names match "*.bgl", in any order, with full paths.
  virtual std::vector<SceneryFileEntry> findSceneryFiles(const std::wstring& folder) = 0;
  // An open file, or null.
  virtual std::unique_ptr<SceneryFile> open(const std::wstring& path) = 0;
  virtual std::unique_ptr<ProfileSource> openProfile(const std::wstring& path) = 0;
};

// The system's own (Win32 in the program, POSIX natively).
std::unique_ptr<SceneryFileSystem> makeSystemSceneryFiles();

}  // namespace zelto::airports
