// The airport reading end to end over real folders: areas in layers, the file list, the
// fingerprint, merging, the cache, the states and the thread.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "airports/airport_cache.h"
#include "airports/airport_reading.h"
#include "airports/scenery_file.h"
#include "airports/scenery_scan.h"
#include "tests/support/temp_folder.h"
#include "tools/scenery_gen/bgl_writer.h"

namespace zelto::airports {
namespace {

namespace gen = scenerygen;
namespace fs = std::filesystem;

// The system's file access, counting the scenery files opened.
class CountingFiles final : public SceneryFileSystem {
 public:
  // Every call except open passes straight through to the system's file access. Scanning, stamps
  // and profile reading therefore behave as they do in the program, and only scenery-file opens
  // are counted.
  bool queryFile(const std::wstring& path, FileStamp& stamp) override { return system_->queryFile(path, stamp); }
  std::vector<SceneryFileEntry> findSceneryFiles(const std::wstring& folder) override {
    return system_->findSceneryFiles(folder);
  }
  // The count rises before the call, so a file the system then fails to open still counts. A test
  // that expects 0 therefore proves no open was even tried.
  std::unique_ptr<SceneryFile> open(const std::wstring& path) override {
    ++opened;
    return system_->open(path);
  }
  std::unique_ptr<ProfileSource> openProfile(const std::wstring& path) override {
    return system_->openProfile(path);
  }
  // Never reset: tests that need a fresh count build a new CountingFiles for each read.
  int opened = 0;

 private:
  std::unique_ptr<SceneryFileSystem> system_ = makeSystemSceneryFiles();
};

// Builds a scenery file with one airport-section subsection holding one record per (ident, name)
// pair, all at latitude 46, longitude 14. recordCount rises with each record so the walk reaches
// every one; an empty list gives an empty subsection.
gen::Bytes fileWith(const std::vector<std::pair<std::string, std::string>>& airports) {
  gen::Subsection sub;
  for (const auto& [ident, name] : airports) {
    gen::AirportPlan plan;
    // EXPECT rather than ASSERT because the helper returns a value; a failed pack marks the test
    // failed while the file is still built.
    EXPECT_TRUE(gen::packIdent(ident, plan.packedIdent));
    plan.nameParts = {name};
    plan.latitude = 46;
    plan.longitude = 14;
    const gen::Bytes record = gen::airportRecord(plan);
    sub.data.insert(sub.data.end(), record.begin(), record.end());
    ++sub.recordCount;
  }
  return gen::sceneryFile({{gen::kAirportSectionType, {sub}}});
}

class AirportReadingTest : public TempFolderTest {
 protected:
  // Builds four areas: Base at layer 1 with no Active line, Addon at 5, Off at 9 marked inactive,
  // and an absolute path at 3. BBB appears in three of them, so the layers decide its name.
  void SetUp() override {
    TempFolderTest::SetUp();
    // A folder given the Windows way: "\" throughout; natively a drive stands for the root.
    const std::wstring absolute = (folder_ / "Abs").wstring();
#if defined(_WIN32)
    const std::string absoluteLocal = fs::path(absolute).string();
#else
    const std::string absoluteLocal = "Z:" + fs::path(absolute).string();
#endif
    writeText("scenery.cfg",
              "[General]\r\nTitle=Test\r\n"
              "[Area.001]\r\nLocal=Scenery\\Base\r\nLayer=1\r\n"
              "[Area.002]\r\nLocal=Addon\r\nLayer=5\r\nActive=TRUE\r\n"
              "[Area.003]\r\nLocal=Off\r\nLayer=9\r\nActive=False\r\n"
              "[Area.004]\r\nLocal=" + absoluteLocal + "\r\nLayer=3\r\n");
    // The scan must list a.bgl and B.BGL whatever their case, leave out notes.txt although its
    // bytes hold an airport, and skip the directory named folder.bgl.
    writeFile("Scenery/Base/scenery/a.bgl", fileWith({{"AAA", "Base A"}, {"BBB", "Base B"}}));
    writeFile("Scenery/Base/scenery/B.BGL", fileWith({{"CCC", "Base C"}}));
    writeFile("Scenery/Base/scenery/notes.txt", fileWith({{"TXT", "not a scenery file"}}));
    fs::create_directories(folder_ / "Scenery/Base/scenery/folder.bgl");
    writeFile("Addon/scenery/x.bgl", fileWith({{"BBB", "Addon B"}}));
    writeFile("Off/scenery/z.bgl", fileWith({{"AAA", "Inactive A"}}));
    writeFile("Abs/scenery/m.bgl", fileWith({{"BBB", "Abs B"}, {"DDD", "Abs D"}}));
    // broken.bgl holds no valid scenery, yet it is still listed and opened, counting among the
    // five, and the read still ends Ready.
    writeFile("Abs/scenery/broken.bgl", gen::Bytes(100, 0x55));
  }

  // Creates any missing parent folders and writes in binary mode, so the CRLF text of scenery.cfg
  // reaches disk byte for byte.
  void writeFile(const std::string& name, const gen::Bytes& bytes) {
    fs::create_directories((folder_ / name).parent_path());
    std::ofstream(folder_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          static_cast<std::streamsize>(bytes.size()));
  }
  void writeText(const std::string& name, const std::string& text) {
    writeFile(name, gen::Bytes(text.begin(), text.end()));
  }
  // Moves only the modification time, an hour later, and leaves the content as it was, so a
  // changed fingerprint can come only from the stamp.
  void touch(const std::string& name) {
    fs::last_write_time(folder_ / name, fs::last_write_time(folder_ / name) + std::chrono::hours(1));
  }

  std::wstring simulator() const { return folder_.wstring(); }
  std::wstring cache() const { return (folder_ / "airports.dat").wstring(); }

  std::string namesOf(const AirportDatabase& db) const {
    std::string out;
    for (const AirportRecord& a : db.records()) out += a.ident + "=" + a.name + ";";
    return out;
  }

  // Runs a whole read on the calling thread. words_ is shared by every read in one test, so its
  // counts after a call are those of the last read.
  AirportState read(CountingFiles& files, AirportDatabase& db) {
    readAirports(files, simulator(), cache(), db, words_);
    return static_cast<AirportState>(words_.state.load());
  }

  AirportProgressWords words_;
};

// Records keep the order in which idents first appear in layer order: a.bgl gives AAA and BBB,
// B.BGL gives CCC, and the absolute area gives DDD. The name comes from the highest layer: BBB is
// named at layers 1, 3 and 5, and Addon's wins. Off's AAA never enters, because its area is
// inactive.
constexpr const char* kMerged = "AAA=Base A;BBB=Addon B;CCC=Base C;DDD=Abs D;";

TEST_F(AirportReadingTest, FilesInLayerOrderAndTheirFingerprint) {
  CountingFiles files;
  SceneryScan scan;
  ASSERT_TRUE(scanScenery(files, simulator(), scan));
  std::vector<std::wstring> names;
  for (const SceneryAreaFiles& area : scan.areas)
    for (const SceneryFileEntry& file : area.files) names.push_back(fs::path(file.path).filename().wstring());
  // Natively the folder part keeps "\" (the path's file name is the whole path); compare the ends.
  ASSERT_EQ(names.size(), 5u);
  // Layer order 1, 3, 5 gives Base's two files, then the absolute area's two, then Addon's one.
  const std::vector<std::wstring> ends = {L"a.bgl", L"B.BGL", L"broken.bgl", L"m.bgl", L"x.bgl"};
  for (std::size_t i = 0; i < ends.size(); ++i)
    EXPECT_TRUE(names[i].ends_with(ends[i])) << i;
  // Three of the four areas are used; index 1 is the absolute-path area at layer 3.
  EXPECT_EQ(scan.areas.size(), 3u);
  EXPECT_EQ(scan.areas[1].layer, 3);
  // The scan's fingerprint must equal the function applied to the scan's own config stamp and area
  // list.
  EXPECT_EQ(scan.fingerprint, sceneryFingerprint(scan.configStamp, scan.areas));

  SceneryScan again;
  ASSERT_TRUE(scanScenery(files, simulator(), again));
  EXPECT_EQ(again.fingerprint, scan.fingerprint);
  // A file with no airports still changes the fingerprint, because the file list itself enters it.
  writeFile("Addon/scenery/y.bgl", fileWith({}));
  ASSERT_TRUE(scanScenery(files, simulator(), again));
  EXPECT_NE(again.fingerprint, scan.fingerprint);
  const std::uint64_t withNewFile = again.fingerprint;
  // Touching scenery.cfg alone changes the fingerprint again, through the config stamp.
  touch("scenery.cfg");
  ASSERT_TRUE(scanScenery(files, simulator(), again));
  EXPECT_NE(again.fingerprint, withNewFile);
}

TEST(SceneryFingerprint, KnownValue) {
  // FNV-1a 64 of: 100, 0, 0x89abcdef, 0x01234567; layer 7; "C:\S\a.bgl" UTF-16LE + zero; 56, 0, 1, 2.
  const std::vector<SceneryAreaFiles> areas = {{7, {{L"C:\\S\\a.bgl", {56, 0x0000000200000001ull}}}}};
  // Fixed expected values catch any change in which bytes are fed to the hash, or in their order.
  EXPECT_EQ(sceneryFingerprint({100, 0x0123456789abcdefull}, areas), 0x09e96d4a4edb7ff1ull);
  EXPECT_EQ(sceneryFingerprint({0, 0}, {}), 0x88201fb960ff6465ull);  // 16 zero bytes
}

TEST_F(AirportReadingTest, ReadsOnceThenFromTheCacheUntilTheSceneryChanges) {
  CountingFiles files;
  AirportDatabase db;
  // First read: there is no cache yet, so all five files are opened and the merged database is
  // written to airports.dat.
  ASSERT_EQ(read(files, db), AirportState::Ready);
  EXPECT_EQ(namesOf(db), kMerged);
  EXPECT_EQ(files.opened, 5);
  // done and total count files, broken.bgl included.
  EXPECT_EQ(words_.done.load(), 5);
  EXPECT_EQ(words_.total.load(), 5);
  ASSERT_TRUE(fs::exists(folder_ / "airports.dat"));

  CountingFiles second;
  AirportDatabase fromCache;
  // A fresh counter shows the second read came from the cache: the records are the same and no
  // scenery file was opened.
  ASSERT_EQ(read(second, fromCache), AirportState::Ready);
  EXPECT_EQ(second.opened, 0);
  EXPECT_EQ(fromCache.records(), db.records());

  // The new stamp changes the fingerprint, so the cache no longer matches and all five files are
  // read again.
  touch("scenery.cfg");
  CountingFiles third;
  AirportDatabase rebuilt;
  ASSERT_EQ(read(third, rebuilt), AirportState::Ready);
  EXPECT_EQ(third.opened, 5);
  EXPECT_EQ(namesOf(rebuilt), kMerged);
}

TEST_F(AirportReadingTest, DamagedCacheIsRebuiltAndReplaced) {
  // A cache that cannot be read is treated as absent. All files are read, and the cache is
  // rewritten so that readAirportCache accepts it.
  writeText("airports.dat", "ZELTOAPT damaged");
  CountingFiles files;
  AirportDatabase db;
  ASSERT_EQ(read(files, db), AirportState::Ready);
  EXPECT_EQ(files.opened, 5);
  AirportDatabase cached;
  ASSERT_TRUE(readAirportCache(cache(), cached));
  EXPECT_EQ(namesOf(cached), kMerged);
}

TEST_F(AirportReadingTest, CancelStopsBeforeTheNextFileWritingNothing) {
  // Cancel is set before the read begins, so it stops before the first file. The state stays
  // Reading, nothing is opened or counted, and no cache is written.
  words_.cancel.store(1);
  CountingFiles files;
  AirportDatabase db;
  EXPECT_EQ(read(files, db), AirportState::Reading);
  EXPECT_EQ(files.opened, 0);
  EXPECT_EQ(words_.done.load(), 0);
  EXPECT_FALSE(fs::exists(folder_ / "airports.dat"));
}

TEST_F(AirportReadingTest, MissingSceneryCfgFails) {
  fs::remove(folder_ / "scenery.cfg");
  CountingFiles files;
  AirportDatabase db;
  // Without scenery.cfg the read ends Failed rather than Ready with an empty database.
  EXPECT_EQ(read(files, db), AirportState::Failed);
}

TEST_F(AirportReadingTest, ThreadRunsOnceAndPublishesTheDatabaseWhenReady) {
  CountingFiles files;
  AirportReading reading(files);
  // With an empty simulator folder, start does nothing: the state stays NotStarted, there is no
  // database, and progress is 0 percent.
  reading.start(L"", (folder_ / "data").wstring());  // the simulator's folder is not known yet
  EXPECT_EQ(reading.state(), AirportState::NotStarted);
  EXPECT_EQ(reading.database(), nullptr);
  EXPECT_EQ(reading.progress().percent(), 0);
  fs::create_directories(folder_ / "data");
  reading.start(simulator(), (folder_ / "data").wstring());
  // Polls up to 500 times at 10 ms each, about five seconds, for the thread to reach Ready.
  for (int i = 0; i < 500 && reading.state() != AirportState::Ready; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(reading.state(), AirportState::Ready);
  ASSERT_NE(reading.database(), nullptr);
  EXPECT_EQ(namesOf(*reading.database()), kMerged);
  EXPECT_EQ(reading.progress().percent(), 100);
  EXPECT_TRUE(fs::exists(folder_ / "data" / "airports.dat"));
  // A further start after a finished read starts nothing new, so opened stays at five.
  reading.start(simulator(), (folder_ / "data").wstring());  // once per run
  EXPECT_EQ(files.opened, 5);
  reading.stop();
}

// Later simulators' files share the header but carry other airport records; old-format files
// and files without an airport section are foreign too. None yields an airport or trips a read.
TEST(RealSceneryFiles, LaterSimulatorsFilesYieldNoAirports) {
  // Reads every regular file under the test data's bgl folder through the system's files. Each
  // must yield no airport, and at least ten must be seen so an emptied folder cannot pass.
  std::unique_ptr<SceneryFileSystem> files = makeSystemSceneryFiles();
  std::vector<std::uint8_t> buffer;
  int seen = 0;
#if defined(_WIN32)
  const fs::path folder = "Z:" ZELTO_TESTDATA_DIR "/bgl";  // the build machine's root under Wine
#else
  const fs::path folder = ZELTO_TESTDATA_DIR "/bgl";
#endif
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::vector<AirportRecord> airports;
    // One buffer serves every file in turn.
    readSceneryFile(*files, entry.path().wstring(), buffer, airports);
    EXPECT_TRUE(airports.empty()) << entry.path();
    ++seen;
  }
  EXPECT_GE(seen, 10);
}

// The system's files may map a large file and read a small one: both give what a walk over the
// file's bytes gives.
TEST_F(AirportReadingTest, LargeAndSmallFilesReadAlike) {
  gen::Subsection sub;
  for (int i = 0; i < 40; ++i) {
    gen::AirportPlan plan;
    ASSERT_TRUE(gen::packIdent("L" + std::to_string(i), plan.packedIdent));
    plan.nameParts = {"Large " + std::to_string(i)};
    plan.latitude = i;
    plan.runways.push_back({});
    plan.detailBytes = i == 39 ? 6 : 32768;  // other data between the airports, over a megabyte in all
    const gen::Bytes record = gen::airportRecord(plan);
    sub.data.insert(sub.data.end(), record.begin(), record.end());
    ++sub.recordCount;
  }
  const gen::Bytes large = gen::sceneryFile({{gen::kAirportSectionType, {sub}}});
  // The detail bytes alone, 39 × 32768 = 1277952, already pass 1u << 20 = 1048576, before any
  // record bytes are added.
  ASSERT_GT(large.size(), 1u << 20);
  writeFile("large.bgl", large);
  const gen::Bytes small = fileWith({{"AAA", "Small A"}, {"BBB", "Small B"}});
  writeFile("small.bgl", small);
  std::unique_ptr<SceneryFileSystem> files = makeSystemSceneryFiles();
  std::vector<std::uint8_t> buffer;
  // Each file is read twice, once from memory by readSceneryAirports and once from disk by
  // readSceneryFile; the two lists must match and be non-empty.
  for (const auto& [name, bytes] : {std::pair{"large.bgl", large}, std::pair{"small.bgl", small}}) {
    std::vector<AirportRecord> expected, read;
    readSceneryAirports(bytes, expected);
    readSceneryFile(*files, (folder_ / name).wstring(), buffer, read);
    EXPECT_EQ(read, expected) << name;
    EXPECT_FALSE(read.empty()) << name;
  }
}

TEST(AirportProgress, WholePercent) {
  // The first value over the second, cut to a whole percent: 1 of 3 gives 33, and 2 of 3 gives 66,
  // not 67. A zero second value gives 0 instead of dividing by zero.
  EXPECT_EQ((AirportProgress{0, 0}.percent()), 0);
  EXPECT_EQ((AirportProgress{1, 3}.percent()), 33);
  EXPECT_EQ((AirportProgress{2, 3}.percent()), 66);
  EXPECT_EQ((AirportProgress{300, 300}.percent()), 100);
}

}  // namespace
}  // namespace zelto::airports
