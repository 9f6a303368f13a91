/*
 * Builds the list of scenery files the simulator's scenery.cfg makes active, per area in its layer
 * order, and fingerprints the config's stamp together with every listed file's path and stamp.
 * scanScenery queries and parses the config, lists each used area's "scenery" subfolder through
 * the SceneryFileSystem, and computes the fingerprint last over the finished list. readSceneryFile
 * then reads one listed file's airports, either through a mapped view or through reads into a
 * caller-owned buffer that is only ever grown.
 */
#include "airports/scenery_scan.h"

#include <algorithm>
#include <cwctype>

#include "airports/scenery_file.h"

namespace zelto::airports {

namespace {

constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

// FNV-1a over 64 bits: each byte is XORed in and then multiplied by the prime, starting from the
// offset basis.
class Fnv1a64 {
 public:
  void byte(std::uint8_t value) {
    hash_ ^= value;
    hash_ *= kFnvPrime;
  }
  void u32(std::uint32_t value) {
    // Low byte first, so the hash is the same whatever the machine's byte order.
    for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void u64(std::uint64_t value) {
    u32(static_cast<std::uint32_t>(value));
    u32(static_cast<std::uint32_t>(value >> 32));
  }
  void utf16(char16_t unit) {
    byte(static_cast<std::uint8_t>(unit));
    byte(static_cast<std::uint8_t>(unit >> 8));
  }
  // The path as UTF-16LE with its terminating zero (wide strings are UTF-32 off Windows).
  void path(const std::wstring& text) {
    for (wchar_t c : text) {
      const auto code = static_cast<std::uint32_t>(c);
      // Code points above 0xFFFF become a surrogate pair; 0x1F600, for example, gives 0xF600 after
      // subtracting 0x10000, so the units are 0xD83D and 0xDE00.
      if (code > 0xFFFF) {
        utf16(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
        utf16(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
      } else {
        utf16(static_cast<char16_t>(code));
      }
    }
    // The terminating zero separates one path from the next, so that "ab"+"c" and "a"+"bc" hash
    // differently.
    utf16(0);
  }
  void stamp(const FileStamp& stamp) {
    u64(stamp.size);
    u64(stamp.writeTime);
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = kFnvOffsetBasis;
};

std::wstring fileName(const std::wstring& path) {
  // Both separators are accepted; a path without either is its own file name.
  const auto slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

bool lessNoCase(const std::wstring& a, const std::wstring& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
    return std::towlower(static_cast<wint_t>(x)) < std::towlower(static_cast<wint_t>(y));
  });
}

std::vector<SceneryFileEntry> areaFiles(SceneryFileSystem& files, const std::wstring& folder) {
  std::vector<SceneryFileEntry> found = files.findSceneryFiles(folder + L"\\scenery");
  // Sorting by file name alone makes the order independent of the order in which the directory was
  // enumerated; the stable sort keeps that enumeration order only for names that differ just in
  // case.
  std::stable_sort(found.begin(), found.end(), [](const SceneryFileEntry& a, const SceneryFileEntry& b) {
    return lessNoCase(fileName(a.path), fileName(b.path));
  });
  return found;
}

}  // namespace

std::size_t SceneryScan::fileCount() const {
  std::size_t count = 0;
  for (const SceneryAreaFiles& area : areas) count += area.files.size();
  return count;
}

std::uint64_t sceneryFingerprint(const FileStamp& configStamp, const std::vector<SceneryAreaFiles>& areas) {
  Fnv1a64 hash;
  hash.stamp(configStamp);
  for (const SceneryAreaFiles& area : areas) {
    hash.u32(static_cast<std::uint32_t>(area.layer));
    for (const SceneryFileEntry& file : area.files) {
      hash.path(file.path);
      hash.stamp(file.stamp);
    }
  }
  return hash.value();
}

bool scanScenery(SceneryFileSystem& files, const std::wstring& simulatorFolder, SceneryScan& scan) {
  const std::wstring configPath = areaFolder(simulatorFolder, L"scenery.cfg");
  // Reset first, so a false return leaves an empty scan rather than a previous one.
  scan = SceneryScan{};
  if (!files.queryFile(configPath, scan.configStamp)) return false;
  const std::unique_ptr<ProfileSource> profile = files.openProfile(configPath);
  if (!profile) return false;
  for (const SceneryArea& area : readSceneryAreas(*profile)) {
    if (!areaIsUsed(area)) continue;
    // Areas are kept in the order readSceneryAreas returns them; only used areas take part in the
    // fingerprint.
    scan.areas.push_back({area.layer, areaFiles(files, areaFolder(simulatorFolder, area.localPath))});
  }
  scan.fingerprint = sceneryFingerprint(scan.configStamp, scan.areas);
  return true;
}

void readSceneryFile(SceneryFileSystem& files, const std::wstring& path, std::vector<std::uint8_t>& buffer,
                     std::vector<AirportRecord>& airports) {
  const std::unique_ptr<SceneryFile> file = files.open(path);
  // Files below the probe size or above the maximum are skipped without reading anything.
  if (!file || file->size() < kSceneryProbeBytes || file->size() > kMaxSceneryFileBytes) return;
  const auto size = static_cast<std::size_t>(file->size());
  // A mapping counts only when it covers the whole file; an empty or short span falls through to
  // the buffered reads.
  if (const std::span<const std::uint8_t> mapped = file->map(); mapped.size() == size) {
    readSceneryAirports(mapped, airports);  // checks the header and section table first
    return;
  }
  // The buffer only grows (growing fills with zeros, which costs about as much as reading), and
  // only as far as the checks so far allow; the file's bytes are its first ones.
  const auto readUpTo = [&](std::size_t from, std::size_t to) {
    if (buffer.size() < to) buffer.resize(to);
    return file->read(from, std::span(buffer).subspan(from, to - from));
  };
  // The header and the largest section table come in one read; the rest only for a file with
  // an airport section.
  const std::size_t first = std::min(size, kMaxSceneryTableBytes);
  // For a file no larger than the table limit, this read takes the whole file, and the later read
  // from first to size is empty and succeeds.
  if (!readUpTo(0, first)) return;
  const std::span<const std::uint8_t> head = std::span(buffer).first(first);
  const std::size_t tableBytes = sceneryTableBytes(head.first(kSceneryProbeBytes));
  // A zero table size rejects the header, and a table that does not fit in the file is rejected
  // too.
  if (tableBytes == 0 || tableBytes > size) return;
  // Files without an airport section stop here, having cost only the first read.
  if (!sectionTableHasAirports(head.first(std::max(tableBytes, kSceneryProbeBytes)))) return;
  if (!readUpTo(first, size)) return;
  const std::span<const std::uint8_t> bytes = std::span(buffer).first(size);
  readSceneryAirports(bytes, airports);
}

}  // namespace zelto::airports
