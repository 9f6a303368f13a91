// The generated small scenery (layers, an add-on, an inactive area, equal layers, an absolute
// path, foreign and damaged files) read end to end and compared airport by airport with the list
// the generator worked out on its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "airports/airport_reading.h"
#include "tests/support/temp_folder.h"

namespace zelto::airports {
namespace {

namespace fs = std::filesystem;

std::vector<std::vector<std::string>> expectedLines(const fs::path& path) {
  std::vector<std::vector<std::string>> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream split(line);
    std::string field;
    while (std::getline(split, field, '\t')) fields.push_back(field);
    lines.push_back(fields);
  }
  return lines;
}

// The system's files, read only through `read`: none of them maps.
class UnmappedFiles final : public SceneryFileSystem {
 public:
  bool queryFile(const std::wstring& path, FileStamp& stamp) override { return system_->queryFile(path, stamp); }
  std::vector<SceneryFileEntry> findSceneryFiles(const std::wstring& folder) override {
    return system_->findSceneryFiles(folder);
  }
  std::unique_ptr<SceneryFile> open(const std::wstring& path) override {
    std::unique_ptr<SceneryFile> file = system_->open(path);
    return file ? std::make_unique<Unmapped>(std::move(file)) : nullptr;
  }
  std::unique_ptr<ProfileSource> openProfile(const std::wstring& path) override { return system_->openProfile(path); }

 private:
  class Unmapped final : public SceneryFile {
   public:
    explicit Unmapped(std::unique_ptr<SceneryFile> file) : file_(std::move(file)) {}
    std::uint64_t size() const override { return file_->size(); }
    bool read(std::uint64_t offset, std::span<std::uint8_t> out) override { return file_->read(offset, out); }

   private:
    std::unique_ptr<SceneryFile> file_;
  };
  std::unique_ptr<SceneryFileSystem> system_ = makeSystemSceneryFiles();
};

class GeneratedScenery : public TempFolderTest {};

TEST_F(GeneratedScenery, ReadingMatchesTheGeneratorsOwnMerge) {
#if defined(_WIN32)
  // Generated at build time by the host generator; read here through the Win32 functions.
  const fs::path fs9 = ZELTO_SMALL_SCENERY;
  const fs::path expected = ZELTO_SMALL_SCENERY_EXPECTED;
#else
  const fs::path fs9 = folder_ / "FS9";
  const fs::path expected = folder_ / "expected.txt";
  const std::string command = std::string(ZELTO_SCENERY_GEN) + " --small " + ZELTO_TESTDATA_DIR "/ourairports '" +
                              fs9.string() + "' --expected '" + expected.string() + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
#endif
  const auto lines = expectedLines(expected);
  ASSERT_GT(lines.size(), 100u);

  const std::unique_ptr<SceneryFileSystem> files = makeSystemSceneryFiles();
  AirportDatabase db;
  AirportProgressWords words;
  readAirports(*files, fs9.wstring(), (folder_ / "airports.dat").wstring(), db, words);
  ASSERT_EQ(words.state.load(), static_cast<std::int32_t>(AirportState::Ready));
  EXPECT_GT(words.total.load(), 15);
  ASSERT_EQ(db.records().size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const AirportRecord& a = db.records()[i];
    const auto& f = lines[i];
    ASSERT_EQ(f.size(), 8u) << i;
    EXPECT_EQ(a.ident, f[0]) << i;
    EXPECT_EQ(a.name, f[1]) << f[0];
    EXPECT_NEAR(a.latitude, std::stod(f[2]), 1e-6) << f[0];
    EXPECT_NEAR(a.longitude, std::stod(f[3]), 1e-6) << f[0];
    EXPECT_NEAR(a.altitude, std::stod(f[4]), 2e-3) << f[0];
    EXPECT_EQ(a.hasTower, f[5] == "1") << f[0];
    EXPECT_EQ(a.runways.size(), std::stoul(f[6])) << f[0];
    EXPECT_EQ(a.parkings.size(), std::stoul(f[7])) << f[0];
  }
  // What the layout is there to show, spelled out once.
  const auto nameOf = [&](const std::string& ident) {
    const std::ptrdiff_t i = db.indexOf(ident);
    return i < 0 ? std::string("(none)") : db.records()[static_cast<std::size_t>(i)].name;
  };
  EXPECT_EQ(nameOf("ZZDW1"), "Damaged ZZDW1");  // before the damage in its file
  EXPECT_EQ(nameOf("ZZDW2"), "(none)");         // after it
  EXPECT_EQ(nameOf("ZZDM1"), "(none)");
  EXPECT_EQ(nameOf("ZZADD"), "Add-on Field");
  EXPECT_EQ(nameOf("LJPZ"), "Portoro\x9E Airport");  // Windows-1252 beyond Latin-1, as the scenery stores it
  for (const AirportRecord& a : db.records()) {
    EXPECT_EQ(a.name.find("INACTIVE"), std::string::npos) << a.ident;
    EXPECT_EQ(a.name.find("(early copy)"), std::string::npos) << a.ident;
  }

  // Files that cannot be mapped are read instead, to the same airports, damaged files included.
  UnmappedFiles unmapped;
  AirportDatabase read;
  AirportProgressWords readWords;
  readAirports(unmapped, fs9.wstring(), (folder_ / "airports-read.dat").wstring(), read, readWords);
  ASSERT_EQ(readWords.state.load(), static_cast<std::int32_t>(AirportState::Ready));
  EXPECT_EQ(read.records(), db.records());
}

}  // namespace
}  // namespace zelto::airports
