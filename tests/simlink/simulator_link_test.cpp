/*
 * Tests SimulatorLink against FakeSimulatorSystem. The fixture scripts one simulator: an FS9.EXE
 * process with fs9.exe, GLOBAL.DLL and WINDOW.DLL, whose "ImportTable" exports list (identifier,
 * address) pairs that vote for the global record (2) and the window record (10), and ZeltoFS9.dll,
 * whose "ZeltoFineView" export leads to a ViewBlock. The tests cover attaching and the status
 * lines it logs, the record vote, import table reading, snapshot retries, module states, flight
 * settling, slew, view reads and writes, focus, aircraft identification and the camera port. In
 * these tests simState 0 to 4 go with the "not running", "running, cannot be opened", "starting",
 * "waiting for the flight" and "flying" log lines.
 */
#include "simlink/simulator_link.h"
#include "simlink/simulator_link_port.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/log.h"
#include "common/sim_fixed_point.h"
#include "common/sim_layout.h"
#include "common/view_block_module.h"
#include "common/view_matrix.h"
#include "tests/simlink/fake_simulator_system.h"
#include "tests/simlink/pe_image.h"

namespace zelto {
namespace {

using testing::FakeSimulatorSystem;
using testing::PeImage;

constexpr std::uint32_t kFsPid = 4242;
constexpr std::uint32_t kGlobalRecord = 0x20000000;
constexpr std::uint32_t kWindowRecord = 0x20010000;
constexpr std::uint32_t kView = 0x21000000;
constexpr std::uint32_t kModuleBase = 0x12000000;
// ZeltoFineView's RVA is 0x3000, so the export resolves to the block mapped right after the
// module's first 0x3000 bytes.
constexpr std::uint32_t kBlockAddress = kModuleBase + 0x3000;
constexpr double kSecondsPerTick = 0.001;  // counter values are milliseconds here

class LogLines {
 public:
  // Installs itself as the log observer and removes it in the destructor, so no message reaches a
  // LogLines that no longer exists.
  LogLines() { setLogObserver(&LogLines::take, this); }
  ~LogLines() { setLogObserver(nullptr, nullptr); }
  int count(const std::string& line) const {
    int n = 0;
    for (const std::string& l : lines) n += l == line;
    return n;
  }
  // rfind with position 0 matches only at the start, so this counts lines that begin with the
  // prefix.
  int countStarting(const std::string& prefix) const {
    int n = 0;
    for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0;
    return n;
  }
  std::vector<std::string> lines;

 private:
  // Static trampoline for the observer callback; self is the this pointer given in the
  // constructor.
  static void take(void* self, const char* message) { static_cast<LogLines*>(self)->lines.push_back(message); }
};

// One simulator: fs9.exe, two of its libraries naming the internal records, and the module.
class SimulatorLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The simulator's name is in upper case here, to show that the process name is matched
    // regardless of case.
    sys.processes = {{4, L"System"}, {kFsPid, L"FS9.EXE"}, {900, L"explorer.exe"}};
    addModule(0x00400000, L"C:\\FS9\\fs9.exe", PeImage({}));
    // Both libraries name the same two records, in different orders, so each record gets two
    // votes; WINDOW.DLL's extra identifier 7 votes for nothing the fixture uses.
    addLibrary(0x10000000, L"C:\\FS9\\GLOBAL.DLL", {{2, kGlobalRecord}, {10, kWindowRecord}});
    addLibrary(0x11000000, L"C:\\FS9\\WINDOW.DLL", {{10, kWindowRecord}, {2, kGlobalRecord}, {7, 0x1234}});
    images.push_back(std::make_unique<PeImage>(std::vector<testing::ExportSpec>{{"ZeltoFineView", 0x3000}}));
    // Only the image's first 0x3000 bytes are mapped, leaving the next range for the block, and
    // the module's size at 491 covers both.
    sys.memory.map(kModuleBase, images.back()->bytes.data(), 0x3000);
    sys.memory.map(kBlockAddress, block.get(), sizeof(ViewBlock));
    sys.modules.push_back({kModuleBase, 0x3000 + sizeof(ViewBlock), L"C:\\FS9\\Modules\\ZeltoFS9.dll"});
    global = sys.memory.add(kGlobalRecord, 4500);
    windowRecord = sys.memory.add(kWindowRecord, 3256 + 56 * 32);
    view = sys.memory.add(kView, 1024);
    // The global record holds the current view's address at offset 4496; ViewReadFailsAsAWhole
    // clears it to mean "no current view".
    put<std::uint32_t>(global, 4496, kView);
    // Two windows have the simulator's class name, ignoring case, but only 0x300 belongs to
    // kFsPid, so that is the one taken as the main window.
    sys.windows = {{0x100, 900, 11, L"Shell_TrayWnd"}, {0x200, 900, 12, L"FS98MAIN"},
                   {0x300, kFsPid, 13, L"fs98main"}};
    setModuleStatus(*block, ModuleStatus::Ready);
  }

  void addModule(std::uint32_t base, const wchar_t* path, PeImage image) {
    // The mapping refers to these bytes rather than a copy, so later edits through images[i] are
    // seen by the link. images[0] is fs9.exe, [1] GLOBAL.DLL, [2] WINDOW.DLL and [3] ZeltoFS9.dll.
    images.push_back(std::make_unique<PeImage>(std::move(image)));
    sys.memory.map(base, images.back()->bytes.data(), images.back()->size());
    sys.modules.push_back({base, images.back()->size(), path});
  }
  void addLibrary(std::uint32_t base, const wchar_t* path, std::vector<std::pair<std::uint32_t, std::uint32_t>> table) {
    // The import table starts at kData with 8-byte (identifier, address) entries. The image's
    // zero-filled bytes after the last entry give the terminating identifier 0.
    PeImage image({{"Linkage", 0x2800}, {"ImportTable", PeImage::kData}});
    std::uint32_t at = PeImage::kData;
    for (auto [id, address] : table) {
      image.put32(at, id);
      image.put32(at + 4, address);
      at += 8;
    }
    addModule(base, path, std::move(image));
  }
  template <typename T>
  static void put(unsigned char* region, std::uint32_t offset, T value) {
    // memcpy keeps these reads and writes valid at any offset, aligned or not.
    std::memcpy(region + offset, &value, sizeof value);
  }
  template <typename T>
  static T get(const unsigned char* region, std::uint32_t offset) {
    T value;
    std::memcpy(&value, region + offset, sizeof value);
    return value;
  }

  FakeSimulatorSystem sys;
  std::vector<std::unique_ptr<PeImage>> images;
  // Held on the heap at a fixed address that stays mapped at kBlockAddress, so the tests can
  // change the module's state under the link.
  std::unique_ptr<ViewBlock> block = std::make_unique<ViewBlock>(initialViewBlock());
  unsigned char* global = nullptr;
  unsigned char* windowRecord = nullptr;
  unsigned char* view = nullptr;
  LogLines log;
  // Declared after sys, so the link is built after the system it refers to and destroyed before
  // it.
  SimulatorLink link{sys, kSecondsPerTick};
};

TEST_F(SimulatorLinkTest, AttachesToFs9FoundInUpperCase) {
  ASSERT_TRUE(link.ensureAttached(true));
  EXPECT_EQ(kFsPid, link.processId());
  EXPECT_EQ(L"C:\\FS9\\", link.simulatorFolder());
  EXPECT_EQ(L"C:\\FS9\\Aircraft", link.aircraftFolder());
  EXPECT_EQ(kGlobalRecord, link.records().globalRecord);
  EXPECT_EQ(kWindowRecord, link.records().windowRecord);
  EXPECT_EQ(0x300u, link.mainWindow());  // the simulator's own window, class matched in any case
  EXPECT_EQ(LinkState::Ready, link.linkState());
  EXPECT_EQ(3u, link.status().simState);
  EXPECT_EQ(4u, link.status().moduleState);
  EXPECT_EQ(1, log.count("Found fs9.exe in C:\\FS9\\"));
  EXPECT_EQ(1, log.count("FS waiting for the flight, ZeltoFS9.dll active (error 0)"));
  // Attaching again, with or without leave to connect, reuses the open process: opens stays 1.
  ASSERT_TRUE(link.ensureAttached(true));
  ASSERT_TRUE(link.ensureAttached(false));
  EXPECT_EQ(1, sys.opens);
  EXPECT_EQ(1, log.countStarting("FS "));  // the same status again is not logged again
}

TEST_F(SimulatorLinkTest, NotRunningIsLoggedOnce) {
  // Names that merely contain fs9.exe do not match, so the process is never opened.
  sys.processes = {{900, L"fs9.exe.bak"}, {901, L"xfs9.exe"}};
  EXPECT_FALSE(link.ensureAttached(true));
  EXPECT_FALSE(link.ensureAttached(true));
  EXPECT_FALSE(link.ensureAttached(false));
  EXPECT_EQ(0u, link.status().simState);
  EXPECT_EQ(0, sys.opens);
  // Three failing ticks log the same status only once.
  EXPECT_EQ((std::vector<std::string>{"FS not running, ZeltoFS9.dll missing (error 0)"}), log.lines);
}

TEST_F(SimulatorLinkTest, OpenFailureKeepsTheSystemError) {
  sys.openError = 5;
  EXPECT_FALSE(link.ensureAttached(true));
  EXPECT_EQ(1u, link.status().simState);
  // The open error from the system is kept in the status and shown in the log line.
  EXPECT_EQ(5u, link.status().errorCode);
  EXPECT_EQ(1, log.count("FS running, cannot be opened, ZeltoFS9.dll missing (error 5)"));
  EXPECT_FALSE(link.ensureAttached(false));  // no new attempt without leave to connect
  EXPECT_EQ(1, sys.opens);
  sys.openError = 0;
  // Once the open succeeds, the stored error code goes back to 0.
  EXPECT_TRUE(link.ensureAttached(true));
  EXPECT_EQ(0u, link.status().errorCode);
}

TEST_F(SimulatorLinkTest, RecordsNeedTwoModulesToAgree) {
  // GLOBAL.DLL and WINDOW.DLL name different global records: one vote each.
  images[2]->put32(PeImage::kData + 12, kGlobalRecord + 0x100);
  EXPECT_FALSE(link.ensureAttached(true));
  EXPECT_EQ(2u, link.status().simState);
  EXPECT_EQ(0u, link.records().globalRecord);
  EXPECT_EQ(1, log.count("FS starting, ZeltoFS9.dll missing (error 0)"));
  EXPECT_FALSE(link.ensureAttached(false));  // without leave to connect nothing is resolved
  EXPECT_EQ(2u, link.status().simState);
  images[2]->put32(PeImage::kData + 12, kGlobalRecord);  // the loader got there
  // The process opened on the first tick stays open, and the vote succeeds on the retry.
  EXPECT_TRUE(link.ensureAttached(true));
  EXPECT_EQ(1, sys.opens);
}

TEST(RecordVote, MostNamedAddressWithAtLeastTwoModules) {
  using Tables = std::vector<std::vector<ImportEntry>>;
  struct Case {
    const char* what;
    Tables tables;
    std::uint32_t expected;
  } cases[] = {
      {"one against one", {{{2, 0x500}}, {{2, 0x600}}}, 0},
      {"two agree", {{{2, 0x500}}, {{2, 0x500}}, {{2, 0x600}}}, 0x500},
      {"tie of two: lower address", {{{2, 0x600}}, {{2, 0x600}}, {{2, 0x500}}, {{2, 0x500}}}, 0x500},
      {"one module twice is one vote", {{{2, 0x500}, {2, 0x500}}}, 0},
      {"zero addresses do not count", {{{2, 0}}, {{2, 0}}}, 0},
      {"other identifiers do not count", {{{10, 0x500}}, {{10, 0x500}}}, 0},
  };
  // Only identifier 2 is asked for. An address counts once per module and needs two modules; on a
  // tie the lower address wins, and zero addresses never win.
  for (const Case& c : cases) EXPECT_EQ(c.expected, voteForRecord(c.tables, 2)) << c.what;
}

TEST_F(SimulatorLinkTest, ImportTableEndsAtIdentifierZeroOrAfter128Entries) {
  // WINDOW.DLL's table: three entries, ending where the zero identifier follows.
  std::vector<ImportEntry> table = readImportTable(sys.memory, {0x11000000, 0x3000});
  ASSERT_EQ(3u, table.size());
  EXPECT_EQ(7u, table[2].identifier);
  // Fills GLOBAL.DLL's table with 200 non-zero entries; the reader stops at 128.
  for (std::uint32_t i = 0; i < 200; ++i) images[1]->put32(PeImage::kData + 8 * i, 100 + i), images[1]->put32(PeImage::kData + 8 * i + 4, 1);
  EXPECT_EQ(128u, readImportTable(sys.memory, {0x10000000, 0x3000}).size());
}

// The table ends 32 bytes before a page that cannot be read, though the module's image goes on.
TEST_F(SimulatorLinkTest, ImportTableBeforeAnUnreadablePageIsRead) {
  constexpr std::uint32_t kBase = 0x13000000;
  PeImage image({{"Linkage", 0x2800}, {"ImportTable", 0x2FE0}}, 0x4000);
  image.put32(0x2FE0, 2), image.put32(0x2FE4, kGlobalRecord);
  image.put32(0x2FE8, 10), image.put32(0x2FEC, kWindowRecord);
  addModule(kBase, L"C:\\FS9\\SIM1.DLL", std::move(image));
  // Any read that reaches past kBase + 0x3000 faults. The two entries and the zero terminator fit
  // in the last 32 readable bytes, so the link must read only as far as the table goes, not to the
  // end of the image.
  sys.memory.fault = [](bool, std::uint32_t address, std::uint32_t size) {
    return std::uint64_t{address} + size > kBase + 0x3000;
  };
  const std::vector<ImportEntry> table = readImportTable(sys.memory, {kBase, 0x4000});
  ASSERT_EQ(2u, table.size());
  EXPECT_EQ(kWindowRecord, table[1].address);
}

TEST_F(SimulatorLinkTest, ModuleSnapshotIsRetriedOnBadLengthFiveTimesInAll) {
  sys.snapshotFailures = {SnapshotResult::BadLength, SnapshotResult::BadLength, SnapshotResult::BadLength,
                          SnapshotResult::BadLength};
  // Four BadLength results, then the fifth snapshot works, so the attach succeeds.
  EXPECT_TRUE(link.ensureAttached(true));
  SimulatorLink other(sys, kSecondsPerTick);
  sys.snapshotFailures.assign(5, SnapshotResult::BadLength);
  const int before = sys.snapshots;
  // Five BadLength results use up all five attempts; the link stops there and reports "starting".
  EXPECT_FALSE(other.ensureAttached(true));
  EXPECT_EQ(5, sys.snapshots - before);
  EXPECT_EQ(2u, other.status().simState);
  sys.snapshotFailures = {SnapshotResult::Failed};
  SimulatorLink third(sys, kSecondsPerTick);
  EXPECT_FALSE(third.ensureAttached(true));  // any other failure is not retried
  // The single Failed result was used up on the tick before, so the next snapshot works.
  EXPECT_TRUE(third.ensureAttached(true));
}

TEST_F(SimulatorLinkTest, ModuleStatesInTheLog) {
  struct Case {
    std::uint32_t version, status;
    const char* line;
  } cases[] = {
      {10, 1, "FS waiting for the flight, ZeltoFS9.dll active (error 0)"},
      {9, 1, "FS waiting for the flight, ZeltoFS9.dll another Zelto's (error 0)"},
      {10, 2, "FS waiting for the flight, ZeltoFS9.dll unsupported FS build (error 0)"},
      {10, 0, "FS waiting for the flight, ZeltoFS9.dll starting (error 0)"},
  };
  for (const Case& c : cases) {
    // Version 9 reads as another Zelto's module, status 2 as an unsupported FS build and status 0
    // as still starting.
    block->version = c.version;
    block->moduleStatus = c.status;
    // A fresh link for each case, so each logs its own first status line; the log is cleared after
    // it is built.
    SimulatorLink fresh(sys, kSecondsPerTick);
    log.lines.clear();
    EXPECT_TRUE(fresh.ensureAttached(true));
    EXPECT_EQ(1, log.count(c.line)) << c.line;
  }
}

// Once Ready the header is read again on each connecting tick (about once a second): a module
// that stopped is seen, and so is one that starts again.
TEST_F(SimulatorLinkTest, AModuleThatStopsIsSeenWhileReady) {
  ASSERT_TRUE(link.ensureAttached(true));
  ASSERT_EQ(LinkState::Ready, link.linkState());
  block->moduleStatus = 0;
  // Without leave to connect the header is not read again, so the link keeps Ready.
  EXPECT_TRUE(link.ensureAttached(false));
  EXPECT_EQ(LinkState::Ready, link.linkState()) << "only the connecting tick reads the header";
  EXPECT_TRUE(link.ensureAttached(true));
  EXPECT_EQ(LinkState::NotReady, link.linkState());
  EXPECT_EQ(1, log.count("FS waiting for the flight, ZeltoFS9.dll starting (error 0)"));
  block->moduleStatus = 1;
  EXPECT_TRUE(link.ensureAttached(true));
  EXPECT_EQ(LinkState::Ready, link.linkState());
}

TEST_F(SimulatorLinkTest, MissingModuleIsLookedForAgainEachTick) {
  // Drops ZeltoFS9.dll. The simulator is still attached, just without the module.
  sys.modules.pop_back();
  EXPECT_TRUE(link.ensureAttached(true));
  EXPECT_EQ(1, log.count("FS waiting for the flight, ZeltoFS9.dll missing (error 0)"));
  sys.modules.push_back({kModuleBase, 0x3000 + sizeof(ViewBlock), L"C:\\FS9\\Modules\\ZeltoFS9.dll"});
  EXPECT_TRUE(link.ensureAttached(true));
  EXPECT_EQ(LinkState::Ready, link.linkState());
}

TEST_F(SimulatorLinkTest, ProcessExitIsReportedOnceOnTheNextTick) {
  ASSERT_TRUE(link.ensureAttached(true));
  log.lines.clear();
  sys.ended = true;
  // Removes explorer.exe, then FS9.EXE.
  sys.processes.pop_back();
  sys.processes.pop_back();
  // The end is reported on the first tick even without leave to connect, and the status is logged
  // only once.
  EXPECT_FALSE(link.ensureAttached(false));
  EXPECT_FALSE(link.ensureAttached(true));
  EXPECT_EQ(0u, link.status().simState);
  EXPECT_EQ(0u, link.processId());
  EXPECT_EQ(LinkState::NotFound, link.linkState());
  EXPECT_EQ((std::vector<std::string>{"FS not running, ZeltoFS9.dll missing (error 0)"}), log.lines);
}

TEST_F(SimulatorLinkTest, FlightSettlesFromFreshSamplesWhileTheModuleRuns) {
  ASSERT_TRUE(link.ensureAttached(true));
  std::int64_t now = 10000;
  // Ready but no sample yet: the timer is held at 0.
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(link.updateFlight(now += 10, 0.01, 2).up);
  SimAircraftState aircraft{latitudeToSim(46), longitudeToSim(14), altitudeToSim(300), 0x40000000u, 0};
  FlightUpdate u;
  int ticks = 0;
  do {
    now += 10;
    publishAircraft(*block, aircraft, now, nullptr);
    u = link.updateFlight(now, 0.01, 2);
    ++ticks;
  } while (!u.up && ticks < 100);
  // Each tick brings a fresh sample, and the flight comes up after 50 ticks of 0.01 s, that is 0.5
  // s.
  EXPECT_EQ(50, ticks);
  EXPECT_TRUE(u.cameUp);
  EXPECT_TRUE(u.aircraft.fromSample);
  EXPECT_NEAR(46, u.aircraft.position.latitudeDeg, 1e-9);
  // The heading 0x40000000 gives 16384, its top 16 bits: a quarter of 65536.
  EXPECT_EQ(16384, u.aircraft.headingUnits);
  EXPECT_EQ(1, log.count("Flight up and settled"));
  EXPECT_EQ(4u, link.status().simState);
  EXPECT_EQ(1, log.count("FS flying, ZeltoFS9.dll active (error 0)"));
  // cameUp is true only on the tick the flight comes up.
  EXPECT_FALSE(link.updateFlight(now += 10, 0.01, 2).cameUp);
  // A stale sample (older than 0.25 s) before the flight is up resets the timer.
  link.forgetFlight();
  for (int i = 0; i < 60; ++i) EXPECT_FALSE(link.updateFlight(now += 10, 0.01, 2).up);
}

TEST_F(SimulatorLinkTest, WithoutTheModuleTheFlightSettlesOnTimeAndThePositionIsReadDirectly) {
  sys.modules.pop_back();
  ASSERT_TRUE(link.ensureAttached(true));
  const std::int64_t position[3] = {latitudeToSim(-33.5), longitudeToSim(151.25), altitudeToSim(20)};
  // Without the module the position comes from the view at offset 188: three 64-bit values for
  // latitude, longitude and altitude.
  std::memcpy(view + 188, position, sizeof position);
  FlightUpdate u = link.updateFlight(0, 0.3, 2);
  EXPECT_FALSE(u.up);
  ASSERT_TRUE(u.aircraft.valid);
  EXPECT_FALSE(u.aircraft.fromSample);
  EXPECT_NEAR(151.25, u.aircraft.position.longitudeDeg, 1e-9);
  // Mode 3 gives no aircraft, but its 0.1 s still counts towards settling.
  EXPECT_FALSE(link.updateFlight(0, 0.1, 3).aircraft.valid);  // the tower shows no aircraft
  u = link.updateFlight(0, 0.1, 4);
  // 0.3 + 0.1 + 0.1 s reaches 0.5 s, so the flight comes up on time alone.
  EXPECT_TRUE(u.up);
  EXPECT_TRUE(u.cameUp);
}

TEST_F(SimulatorLinkTest, FlightGoneWhenTheAttachFailsWhileItWasUp) {
  sys.modules.pop_back();
  ASSERT_TRUE(link.ensureAttached(true));
  // A single 0.6 s step is past the settling time, so the flight is up at once.
  ASSERT_TRUE(link.updateFlight(0, 0.6, 2).up);
  EXPECT_EQ(4u, link.status().simState);
  sys.ended = true;
  sys.processes.clear();
  EXPECT_FALSE(link.ensureAttached(true));
  EXPECT_FALSE(link.flightUp());
  EXPECT_FALSE(link.ensureAttached(true));
  // Two failing ticks log "Flight gone" once.
  EXPECT_EQ(1, log.count("Flight gone (FS loads another, or another aircraft)"));
}

TEST_F(SimulatorLinkTest, SlewFollowsTheNewestSample) {
  ASSERT_TRUE(link.ensureAttached(true));
  struct Source : VariableSource {
    std::uint64_t mask = ~std::uint64_t{0};
    double slew = 0;
    std::uint64_t resolveVariables() override { return mask; }
    // The source offers variable 46 as the slew value and 1 for all others.
    double readVariable(int index) override { return index == 46 ? slew : 1; }
  } source;
  VariableSampler sampler;
  // The sampler writes into the same block the link reads from, so the link sees each offered
  // sample.
  sampler.setTarget(block.get(), &source, 1000);
  std::uint32_t cursor = 0;
  int delivered = 0;
  auto sink = [&](const VariableSample&, std::uint64_t) { ++delivered; };
  std::int64_t now = 0;
  auto sample = [&](double slew) {
    source.slew = slew;
    sampler.offer(now += 10);
  };
  sample(1);
  sample(0);  // the newest counts
  ASSERT_TRUE(link.readVariableSamples(cursor, sink));
  // Of the samples 1 and 0, the link goes by the newer one, 0, so slew is off.
  EXPECT_FALSE(link.slewActive());
  sample(0.6);
  link.readVariableSamples(cursor, sink);
  EXPECT_TRUE(link.slewActive());
  link.readVariableSamples(cursor, sink);  // nothing new: unchanged
  EXPECT_TRUE(link.slewActive());
  sample(0.4);
  link.readVariableSamples(cursor, sink);
  EXPECT_FALSE(link.slewActive());
  // Four samples were offered (1, 0, 0.6, 0.4) and each was delivered once; the third read found
  // nothing new.
  EXPECT_EQ(4, delivered);
  EXPECT_EQ(1, log.count("Slew mode on"));
  EXPECT_EQ(1, log.count("Slew mode off"));

  // The variable not resolved: never slewing.
  source.mask = ~(std::uint64_t{1} << 46);
  sampler.setTarget(block.get(), &source, 1000);
  sample(1);
  link.readVariableSamples(cursor, sink);
  EXPECT_FALSE(link.slewActive());
}

TEST_F(SimulatorLinkTest, ReadsTheCurrentView) {
  ASSERT_TRUE(link.ensureAttached(true));
  // Mode at 32 and record number at 36. Each eye angle is an array of int16 indexed by mode,
  // starting at 144, 158 and 172.
  put<std::uint32_t>(view, 32, 3);
  put<std::uint32_t>(view, 36, 5);
  const std::int16_t eye[3] = {-100, 200, 300};
  std::memcpy(view + 284, eye, sizeof eye);
  put<std::int16_t>(view, 144 + 2 * 3, 1111);
  put<std::int16_t>(view, 158 + 2 * 3, -2222);
  put<std::int16_t>(view, 172 + 2 * 3, 3333);
  put<std::int16_t>(view, 144 + 2 * 2, 9);  // another mode's heading
  // Two zooms: offset 46 is read in mode 4 and offset 48 in mode 3.
  put<std::uint16_t>(view, 46, 64);
  put<std::uint16_t>(view, 48, 128);
  // Sixteen floats at 80, read as a 4x4 orientation, so [1][2] is float 6 and [2][0] is float 8.
  for (int i = 0; i < 16; ++i) put<float>(view, 80 + 4 * i, static_cast<float>(i));
  SimulatorViewState s;
  const int readsBefore = sys.memory.reads;
  ASSERT_TRUE(link.readViewState(s));
  EXPECT_EQ(2, sys.memory.reads - readsBefore);  // the current view's address, then its fields at once
  EXPECT_EQ(1.0f, s.orientation[0][1]);
  EXPECT_EQ(6.0f, s.orientation[1][2]);
  EXPECT_EQ(8.0f, s.orientation[2][0]);
  EXPECT_EQ(kView, s.viewAddress);
  EXPECT_EQ(3u, s.viewMode);
  EXPECT_EQ(5u, s.recordNumber);
  EXPECT_EQ(-100, s.eyeOffset[0]);
  EXPECT_EQ(300, s.eyeOffset[2]);
  EXPECT_EQ(1111, s.eyeAngles[0]);
  EXPECT_EQ(-2222, s.eyeAngles[1]);
  EXPECT_EQ(3333, s.eyeAngles[2]);
  EXPECT_EQ(128, s.rawZoom);  // the tower's own zoom
  put<std::uint32_t>(view, 32, 4);
  ASSERT_TRUE(link.readViewState(s));
  EXPECT_EQ(64, s.rawZoom);
  put<std::uint32_t>(view, 32, 6);
  ASSERT_TRUE(link.readViewState(s));
  // Mode 6 reads back as 0.
  EXPECT_EQ(0u, s.viewMode);
}

TEST_F(SimulatorLinkTest, ViewReadFailsAsAWhole) {
  ASSERT_TRUE(link.ensureAttached(true));
  SimulatorViewState s;
  s.viewMode = 99;
  // A record number of 32 makes the whole read fail.
  put<std::uint32_t>(view, 36, 32);  // record numbers stop at 31
  EXPECT_FALSE(link.readViewState(s));
  put<std::uint32_t>(view, 36, 31);
  for (std::uint32_t offset : {32u, 289u, 144u, 46u, 80u}) {
    // Each fault covers exactly one field of the view: mode, eye offset, eye angles, zoom or
    // orientation. Any one of them fails the whole read.
    sys.memory.fault = [offset](bool, std::uint32_t address, std::uint32_t size) {
      return address <= kView + offset && kView + offset < address + size;
    };
    EXPECT_FALSE(link.readViewState(s)) << offset;
  }
  EXPECT_EQ(99u, s.viewMode);  // nothing partial handed out
  sys.memory.fault = nullptr;
  put<std::uint32_t>(global, 4496, 0);  // no current view
  EXPECT_FALSE(link.readViewState(s));
}

TEST_F(SimulatorLinkTest, DirectViewWrites) {
  ASSERT_TRUE(link.ensureAttached(true));
  put<std::uint32_t>(view, 32, 2);
  SimulatorViewState s;
  ASSERT_TRUE(link.readViewState(s));
  ASSERT_TRUE(link.writeEyeOffset(s, {1, -2, 3}));
  // The eye offset's middle value sits at 284 + 2.
  EXPECT_EQ(-2, get<std::int16_t>(view, 286));
  ASSERT_TRUE(link.writeEyeAngles(s, {10, 20, 30}));
  // In mode 2 each eye angle goes to its array's slot 2: 144 + 4, 158 + 4 and 172 + 4.
  EXPECT_EQ(10, get<std::int16_t>(view, 148));
  EXPECT_EQ(20, get<std::int16_t>(view, 162));
  EXPECT_EQ(30, get<std::int16_t>(view, 176));
  ASSERT_TRUE(link.writeZoom(s, 96));
  EXPECT_EQ(96, get<std::uint16_t>(view, 46));
  // In mode 2 the zoom is written at 46, and also as 32 bits at 40, while offset 48 is left at 0.
  EXPECT_EQ(96u, get<std::uint32_t>(view, 40));
  EXPECT_EQ(0, get<std::uint16_t>(view, 48));
  ASSERT_TRUE(link.writeViewMode(s, 4));
  EXPECT_EQ(4u, get<std::uint32_t>(view, 32));
  s.viewMode = 3;
  ASSERT_TRUE(link.writeZoom(s, 200));
  // In mode 3 the zoom goes to 48 only, and 46 keeps 96.
  EXPECT_EQ(200, get<std::uint16_t>(view, 48));
  EXPECT_EQ(96, get<std::uint16_t>(view, 46));
  // Writes fault and reads do not, so each write call reports failure.
  sys.memory.fault = [](bool isWrite, std::uint32_t, std::uint32_t) { return isWrite; };
  EXPECT_FALSE(link.writeEyeOffset(s, {1, 2, 3}));
  EXPECT_FALSE(link.writeZoom(s, 1));
}

TEST_F(SimulatorLinkTest, OrientationMatrixOnlyWhileTheModuleIsNotReady) {
  ASSERT_TRUE(link.ensureAttached(true));
  put<std::uint32_t>(view, 32, 2);
  put<std::uint32_t>(view, 36, 0);
  const double record[3] = {0.1, -0.2, 1.5};  // pitch, bank, heading in radians
  // The window record at 3256 + 24 holds three doubles, read by writeOrientationMatrix.
  std::memcpy(windowRecord + 3256 + 24, record, sizeof record);
  SimulatorViewState s;
  ASSERT_TRUE(link.readViewState(s));
  // With the module Ready the call returns true but leaves the matrix alone: float 15 stays 0.
  EXPECT_TRUE(link.writeOrientationMatrix(s, 1000, 2000, 3000));
  EXPECT_EQ(0.0f, get<float>(view, 80 + 60));  // the module keeps it: untouched

  block->moduleStatus = 0;
  SimulatorLink withoutModule(sys, kSecondsPerTick);
  ASSERT_TRUE(withoutModule.ensureAttached(true));
  ASSERT_EQ(LinkState::NotReady, withoutModule.linkState());
  ASSERT_TRUE(withoutModule.writeOrientationMatrix(s, 1000, 2000, 3000));
  // The expected matrix is built from the same angles, mode 2, record 0 and the given position.
  const ViewMatrix expected = viewMatrixForView(0.1, -0.2, 1.5, 2, 0, 1000, 2000, 3000);
  EXPECT_EQ(0, std::memcmp(&expected, view + 80, 64));
  EXPECT_EQ(1.0f, get<float>(view, 80 + 60));
}

TEST_F(SimulatorLinkTest, Focus) {
  ASSERT_TRUE(link.ensureAttached(true));
  struct Case {
    std::uint32_t foreground, owner, flags;
    bool flagsOk;
    std::uint32_t lost, input;
  } cases[] = {
      {0x300, kFsPid, 0, true, 0, 0x300},     // the simulator in front
      {0x300, kFsPid, 0x1, true, 0, 0x300},   // caret blinking: not a busy mode
      {0x300, kFsPid, 0x4, true, 0, 0},       // in a menu
      {0x300, kFsPid, 0x10, true, 0, 0},      // a pop-up menu
      {0x300, kFsPid, 0, false, 0, 0},        // no thread information
      {0x999, 777, 0, true, 0, 0},            // this program in front
      {0x100, 900, 0, true, 0x300, 0},        // another program in front
      {0, 0, 0, true, 0, 0},                  // nothing in front: no other program has the focus
  };
  // simulatorLostFocus gives the simulator's window when another program is in front.
  // simulatorHasInput gives it when the simulator is in front and the thread flags, when readable,
  // show neither 0x4 nor 0x10.
  for (const Case& c : cases) {
    sys.foreground = c.foreground;
    sys.foregroundProcess = c.owner;
    sys.guiFlags = c.flags;
    sys.guiFlagsOk = c.flagsOk;
    EXPECT_EQ(c.lost, link.simulatorLostFocus()) << c.foreground << " " << c.flags;
    EXPECT_EQ(c.input, link.simulatorHasInput()) << c.foreground << " " << c.flags;
  }
  sys.windows.pop_back();  // the simulator's window went away
  // Once the simulator's window is gone there is no window to report, and the next attach clears
  // mainWindow.
  EXPECT_EQ(0u, link.simulatorLostFocus());
  link.ensureAttached(true);
  EXPECT_EQ(0u, link.mainWindow());
}

// Record 23 by the vote; its accessor is read once per attach, the chain on every call.
TEST_F(SimulatorLinkTest, IdentifiesTheLoadedAircraftThroughRecord23) {
  constexpr std::uint32_t kAircraftRecord = 0x22000000, kAccessor = 0x22001000, kVariable = 0x22002000;
  constexpr std::uint32_t kChain = 0x22003000;  // p, then q at +0x100, r at +0x200
  // SIM1.DLL and UTIL.DLL vote for the aircraft record. UTIL.DLL's second entry for 23 is a single
  // vote and loses.
  addLibrary(0x13000000, L"C:\\FS9\\SIM1.DLL", {{23, kAircraftRecord}});
  addLibrary(0x14000000, L"C:\\FS9\\UTIL.DLL", {{23, kAircraftRecord}, {23, 0x9999}});
  unsigned char* record = sys.memory.add(kAircraftRecord, 128);
  unsigned char* accessor = sys.memory.add(kAccessor, 8);
  unsigned char* chain = sys.memory.add(kChain, 0x400);
  // The aircraft record holds the accessor's address at offset 68; the accessor's code bytes are
  // placed there.
  put<std::uint32_t>(record, 68, kAccessor);
  const unsigned char code[6] = {0xA1, 0x00, 0x20, 0x00, 0x22, 0xC3};
  std::memcpy(accessor, code, sizeof code);
  sys.memory.add(kVariable, 4);
  std::uint32_t variable = kChain;
  // kVariable holds the start of the chain. Offset 12 leads to the second node, its offset 8 to
  // the third, and the path begins at byte 8 of the third.
  sys.memory.write(kVariable, &variable, 4);
  put<std::uint32_t>(chain, 12, kChain + 0x100);
  put<std::uint32_t>(chain, 0x100 + 8, kChain + 0x200);
  const char path[] = "C:\\FS9\\AIRCRAFT\\Group\\Plane";
  std::memcpy(chain + 0x208, path, sizeof path);
  // viewRecord[0] comes from the window record at offset 3256.
  put<std::uint8_t>(windowRecord, 3256, 0x5A);

  EXPECT_FALSE(link.identifyAircraft()) << "not attached";
  ASSERT_TRUE(link.ensureAttached(true));
  int accessorReads = 0;
  // The fault hook counts reads at the accessor and never faults.
  sys.memory.fault = [&](bool, std::uint32_t address, std::uint32_t) {
    accessorReads += address == kAccessor;
    return false;
  };
  for (int i = 0; i < 2; ++i) {
    const std::optional<AircraftIdentity> id = link.identifyAircraft();
    ASSERT_TRUE(id);
    // The name is the path after the aircraft folder. That folder is matched ignoring case, since
    // the path says AIRCRAFT.
    EXPECT_EQ(L"Group\\Plane", id->name);
    EXPECT_EQ(0x5A, id->viewRecord[0]);
    EXPECT_FALSE(id->htailKnown);
  }
  // Two identifications read the accessor once; the chain is followed on each call.
  EXPECT_EQ(1, accessorReads);
  link.close();
  ASSERT_TRUE(link.ensureAttached(true));
  ASSERT_TRUE(link.identifyAircraft());
  EXPECT_EQ(2, accessorReads) << "found again after a new attach";
}

TEST_F(SimulatorLinkTest, ServesTheCameraTickThroughItsPort) {
  // The port forwards the camera's calls to the link, and close through the port closes the link.
  SimulatorLinkPort port(link);
  camera::SimulatorPort& simulator = port;
  ASSERT_TRUE(simulator.ensureAttached(true));
  EXPECT_EQ(LinkState::Ready, simulator.linkState());
  EXPECT_EQ(3u, simulator.status().simState);
  put<std::uint32_t>(view, 32, 4);
  SimulatorViewState s;
  ASSERT_TRUE(simulator.readViewState(s));
  EXPECT_EQ(4u, s.viewMode);
  ASSERT_TRUE(simulator.writeZoom(s, 80));
  EXPECT_EQ(80, get<std::uint16_t>(view, 46));
  EXPECT_FALSE(simulator.updateFlight(0, 0.6, s.viewMode).up);  // Ready, but no sample yet
  simulator.close();
  EXPECT_EQ(0u, link.processId());
}

}  // namespace
}  // namespace zelto
