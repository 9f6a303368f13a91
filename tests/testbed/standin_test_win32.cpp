// fs9.exe under Wine: its window, its modules' entries, the records reached from another
// process, the scripted flight in the trace, the view, eye, zoom, menu, focus and key commands.
#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "common/sim_layout.h"
#include "common/sim_variables.h"
#include "tests/testbed/standin_harness_win32.h"

namespace zelto::testbed {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kKnotsToMetresPerSecond = 1852.0 / 3600.0;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(StandIn, FliesTheScenarioAndTracesTheView) {
  StandInInstall install;
  ASSERT_TRUE(install.ready());
  ASSERT_EQ(0, install.run("0 flight 45.5 13.6 1000 0   # north\n"
                           "0 speed 120\n"
                           "1 turn 3\n"
                           "1.5 eye 10 20 30\n"
                           "2 view spot\n"
                           "2.2 zoom 128\n"
                           "2.6 quit\n"))
      << install.log();
  const TraceTable& t = install.trace();
  ASSERT_GT(t.rows(), 30u) << install.log();

  // North at 120 kt until the turn begins.
  const std::size_t a = t.rowAt(0.2), b = t.rowAt(0.9);
  ASSERT_LT(b, t.rows());
  const double northMetres = (t.number(b, "lat") - t.number(a, "lat")) * sim::kMetresPerDegreeLatitude;
  const double seconds = t.number(b, "t") - t.number(a, "t");
  EXPECT_NEAR(120 * kKnotsToMetresPerSecond, northMetres / seconds, 0.5);
  EXPECT_NEAR(13.6, t.number(b, "lon"), 1e-9);
  EXPECT_NEAR(1000, t.number(b, "alt"), 1e-3);
  EXPECT_EQ(sim::kModeCockpit, t.number(b, "mode"));

  // Then 3 degrees a second to the right.
  const std::size_t c = t.rowAt(1.1), d = t.rowAt(1.9);
  const double turned = t.number(d, "ac_heading") - t.number(c, "ac_heading");
  EXPECT_NEAR(3.0, turned / (t.number(d, "t") - t.number(c, "t")), 1e-3);

  // The user's eye point in the cockpit, on top of the pilot's seat.
  const std::size_t e = t.rowAt(1.6);
  EXPECT_EQ(10, t.number(e, "eye_x"));
  EXPECT_EQ(20, t.number(e, "eye_y"));
  EXPECT_EQ(30, t.number(e, "eye_z"));
  EXPECT_NEAR((10 - 90) / 256.0, t.number(e, "eye_m_x"), 1e-4);
  EXPECT_EQ("Virtual Cockpit", t.text(e, "view_name"));

  // The spot view starts at its base eye point and shows the zoom the renderer used.
  const std::size_t f = t.rowAt(2.1), g = t.rowAt(2.4);
  EXPECT_EQ(sim::kModeSpot, t.number(f, "mode"));
  EXPECT_EQ(0, t.number(f, "eye_x"));
  EXPECT_EQ("Spot Plane", t.text(f, "view_name"));
  EXPECT_EQ(64, t.number(f, "zoom"));
  EXPECT_EQ(128, t.number(g, "zoom"));
  EXPECT_EQ(128, t.number(g, "zoom_used"));
  EXPECT_LT(t.number(t.rows() - 1, "t"), 2.7);

  // The line of sight drawn: along the aircraft turned by view record 0 (3 degrees down, banked
  // 2 degrees left side down) in the cockpit; the spot view drops the record's bank.
  struct Sight {
    std::size_t row;
    double pitch, bank;
  } const sights[] = {{e, -3, -2}, {g, -3, 0}};
  for (const Sight& s : sights) {
    EXPECT_NEAR(t.number(s.row, "ac_heading"), t.number(s.row, "sight_heading"), 0.01) << s.row;
    EXPECT_NEAR(s.pitch, t.number(s.row, "sight_pitch"), 0.01) << s.row;
    EXPECT_NEAR(s.bank, t.number(s.row, "sight_bank"), 0.01) << s.row;
  }
  // The stand-in's own code sites keep their contracts.
  for (std::size_t row = 0; row < t.rows(); ++row) ASSERT_EQ(0, t.number(row, "site_faults")) << row;
  EXPECT_FALSE(contains(install.log(), "Code site fault")) << install.log();
}

TEST(StandIn, CallsEachModulesInitAndDeinitOnItsUiThread) {
  StandInInstall install;
  ASSERT_TRUE(install.ready());
  ASSERT_TRUE(install.addModule(L"TestModule.dll", L"TestModule.dll"));
  ASSERT_TRUE(install.addModule(L"language.dll", L"NotAModule.dll"));  // no Linkage: skipped
  ASSERT_EQ(0, install.run("0.3 quit\n")) << install.log();

  const std::string lines = install.readText(L"Modules\\TestModule.log");
  unsigned long thread = 0, windowThread = 0, record2 = 0, record10 = 0, deinitThread = 0;
  ASSERT_EQ(4, std::sscanf(lines.c_str(), "init thread=%lu window_thread=%lu record2=%lu record10=%lu",
                           &thread, &windowThread, &record2, &record10))
      << lines;
  EXPECT_EQ(thread, windowThread);
  EXPECT_NE(0u, record2);
  EXPECT_NE(0u, record10);
  const std::size_t deinit = lines.find("deinit thread=");
  ASSERT_NE(std::string::npos, deinit) << lines;
  ASSERT_EQ(1, std::sscanf(lines.c_str() + deinit, "deinit thread=%lu", &deinitThread));
  EXPECT_EQ(thread, deinitThread);

  const std::string log = install.log();
  EXPECT_TRUE(contains(log, "NotAModule.dll is not a module")) << log;
  EXPECT_TRUE(contains(log, "Started with 1 modules")) << log;
  EXPECT_LT(log.find("Shut down TestModule.dll"), log.find("Shut down UTIL.DLL")) << log;
}

// ---- Reading the stand-in from another process, as Zelto does ---------------------------------

class Remote {
 public:
  explicit Remote(DWORD processId)
      : process_(OpenProcess(PROCESS_VM_READ | PROCESS_QUERY_INFORMATION, FALSE, processId)),
        processId_(processId) {}
  ~Remote() {
    if (process_ != nullptr) CloseHandle(process_);
  }
  bool ok() const { return process_ != nullptr; }

  bool bytes(std::uint32_t address, void* out, std::size_t size) const {
    SIZE_T n = 0;
    return ReadProcessMemory(process_, reinterpret_cast<LPCVOID>(static_cast<std::uintptr_t>(address)),
                             out, size, &n) && n == size;
  }
  template <typename T>
  T value(std::uint32_t address) const {
    T v{};
    EXPECT_TRUE(bytes(address, &v, sizeof v)) << std::hex << address;
    return v;
  }

  // The address of export `name` of the module at `base`, or 0. The export directory is read in
  // one piece; the names it holds are searched there.
  std::uint32_t findExport(std::uint32_t base, const char* name) const {
    IMAGE_DOS_HEADER dos;
    IMAGE_NT_HEADERS32 nt;
    if (!bytes(base, &dos, sizeof dos) || dos.e_magic != IMAGE_DOS_SIGNATURE) return 0;
    if (!bytes(base + dos.e_lfanew, &nt, sizeof nt)) return 0;
    const IMAGE_DATA_DIRECTORY dir = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (dir.VirtualAddress == 0 || dir.Size < sizeof(IMAGE_EXPORT_DIRECTORY)) return 0;
    std::vector<std::uint8_t> d(dir.Size);
    if (!bytes(base + dir.VirtualAddress, d.data(), d.size())) return 0;
    auto at = [&](std::uint32_t rva, std::size_t size) -> const std::uint8_t* {
      return rva >= dir.VirtualAddress && rva - dir.VirtualAddress + size <= d.size()
                 ? d.data() + (rva - dir.VirtualAddress)
                 : nullptr;
    };
    IMAGE_EXPORT_DIRECTORY e;
    std::memcpy(&e, d.data(), sizeof e);
    const std::size_t length = std::strlen(name) + 1;
    for (DWORD i = 0; i < e.NumberOfNames; ++i) {
      std::uint32_t nameRva = 0;
      std::uint16_t ordinal = 0;
      std::uint32_t function = 0;
      const std::uint8_t* n = at(e.AddressOfNames + 4 * i, 4);
      if (n == nullptr) return 0;
      std::memcpy(&nameRva, n, 4);
      const std::uint8_t* text = at(nameRva, length);
      if (text == nullptr || std::memcmp(text, name, length) != 0) continue;
      const std::uint8_t* o = at(e.AddressOfNameOrdinals + 2 * i, 2);
      if (o == nullptr) return 0;
      std::memcpy(&ordinal, o, 2);
      return bytes(base + e.AddressOfFunctions + 4 * ordinal, &function, 4) ? base + function : 0;
    }
    return 0;
  }

  // The record `id` by the modules' ImportTable vote (at least two agreeing), or 0.
  std::uint32_t votedRecord(std::uint32_t id) const {
    std::map<std::uint32_t, int> votes;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId_);
    MODULEENTRY32W m{sizeof m};
    for (BOOL more = Module32FirstW(snapshot, &m); more; more = Module32NextW(snapshot, &m)) {
      const auto base = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(m.modBaseAddr));
      const std::uint32_t table = findExport(base, sim::kImportTableExport);
      for (std::uint32_t i = 0; table != 0 && i < sim::kImportTableMaxEntries; ++i) {
        const auto entryId = value<std::uint32_t>(table + 8 * i);
        if (entryId == 0) break;
        const auto address = value<std::uint32_t>(table + 8 * i + 4);
        if (entryId == id && address != 0) ++votes[address];
      }
    }
    CloseHandle(snapshot);
    std::uint32_t best = 0;
    int bestVotes = 0;
    for (const auto& [address, count] : votes) {
      if (count > bestVotes) best = address, bestVotes = count;
    }
    return bestVotes >= static_cast<int>(sim::kMinimumVotes) ? best : 0;
  }

 private:
  HANDLE process_;
  DWORD processId_;
};

TEST(StandIn, ItsWindowAndRecordsAreReachableFromOutside) {
  StandInInstall install;
  ASSERT_TRUE(install.ready());
  ASSERT_TRUE(install.start("0 aircraft hp52_hampden\n0 zoom 96\n60 quit\n"));
  HWND window = install.mainWindow(20000);
  ASSERT_NE(nullptr, window);
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  EXPECT_STREQ(L"FS98MAIN", className);
  Sleep(500);  // a few frames

  Remote remote(install.processId());
  ASSERT_TRUE(remote.ok());
  const std::uint32_t global = remote.votedRecord(sim::kGlobalRecordId);
  const std::uint32_t windowRecord = remote.votedRecord(sim::kWindowRecordId);
  const std::uint32_t aircraftRecord = remote.votedRecord(sim::kAircraftRecordId);
  ASSERT_NE(0u, global);
  ASSERT_NE(0u, windowRecord);
  ASSERT_NE(0u, aircraftRecord);
  EXPECT_EQ(sim::kGlobalRecordId, remote.value<std::uint32_t>(global + sim::linkage::kIdentifier));
  EXPECT_EQ(sim::kInterfaceVersion, remote.value<std::uint32_t>(windowRecord + sim::linkage::kInterfaceVersion));

  // The current view object.
  const auto view = remote.value<std::uint32_t>(global + sim::kCurrentViewWord);
  ASSERT_NE(0u, view);
  EXPECT_EQ(sim::kModeCockpit, remote.value<std::uint32_t>(view + sim::view::kMode));
  EXPECT_EQ(96, remote.value<std::uint16_t>(view + sim::view::kZoom));
  EXPECT_EQ(96, remote.value<std::uint16_t>(view + sim::view::kRawZoom));
  const auto latitude = remote.value<std::int64_t>(view + sim::view::kPosition);
  EXPECT_NEAR(45.475, latitude / (sim::kMetresPerDegreeLatitude * sim::kTwoPow32), 0.01);
  const double record2Heading = remote.value<double>(
      windowRecord + sim::kViewRecords + 2 * sim::kViewRecordSize + sim::view_record::kHeadingRadians);
  EXPECT_DOUBLE_EQ(kPi / 2, record2Heading);

  // The aircraft folder, through the accessor and the pointer chain.
  const auto accessor = remote.value<std::uint32_t>(aircraftRecord + sim::kAircraftAccessorWord);
  std::uint8_t code[sim::kAccessorSize];
  ASSERT_TRUE(remote.bytes(accessor, code, sizeof code));
  EXPECT_EQ(sim::kAccessorLoadOpcode, code[0]);
  EXPECT_EQ(sim::kAccessorReturnOpcode, code[5]);
  std::uint32_t pointerVariable;
  std::memcpy(&pointerVariable, code + 1, 4);
  const auto p = remote.value<std::uint32_t>(pointerVariable);
  const auto q = remote.value<std::uint32_t>(p + sim::kAircraftChain1);
  const auto r = remote.value<std::uint32_t>(q + sim::kAircraftChain2);
  char path[sim::kAircraftPathBytes] = {};
  ASSERT_TRUE(remote.bytes(r + sim::kAircraftPath, path, sizeof path));
  const std::string expected = (install.folder() / L"Aircraft" / L"hp52_hampden").string();
  EXPECT_EQ(0, _stricmp(expected.c_str(), path)) << path << " / " << expected;

  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(0, install.wait(20000));
}

// Zelto's direct view writes: eye offset, the mode's angles and the zoom word, written from
// another process, steer what the stand-in shows.
TEST(StandIn, WritesFromOutsideSteerTheView) {
  StandInInstall install;
  ASSERT_TRUE(install.ready());
  ASSERT_TRUE(install.start("60 quit\n"));
  HWND window = install.mainWindow(20000);
  ASSERT_NE(nullptr, window);
  Sleep(300);
  HANDLE process = OpenProcess(PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_VM_OPERATION |
                                   PROCESS_QUERY_INFORMATION, FALSE, install.processId());
  ASSERT_NE(nullptr, process);
  std::uint32_t view = 0;
  {
    Remote remote(install.processId());
    view = remote.value<std::uint32_t>(remote.votedRecord(sim::kGlobalRecordId) + sim::kCurrentViewWord);
  }
  ASSERT_NE(0u, view);
  auto write = [&](std::uint32_t offset, const void* data, std::size_t size) {
    SIZE_T n = 0;
    EXPECT_TRUE(WriteProcessMemory(process, reinterpret_cast<LPVOID>(static_cast<std::uintptr_t>(view + offset)),
                                   data, size, &n) && n == size);
  };
  const std::int16_t eye[3] = {256, 0, -512};
  const std::int16_t quarterRight = 16384;
  const std::uint16_t zoom = 128;
  write(sim::view::kEyeOffset, eye, sizeof eye);
  write(sim::view::kHeadings + 2 * sim::kModeCockpit, &quarterRight, 2);
  write(sim::view::kZoom, &zoom, 2);
  CloseHandle(process);
  Sleep(300);
  PostMessageW(window, WM_CLOSE, 0, 0);
  ASSERT_EQ(0, install.wait(20000));

  TraceTable t;
  ASSERT_TRUE(t.load(install.folder() / L"trace.csv"));
  ASSERT_GT(t.rows(), 0u);
  const std::size_t last = t.rows() - 1;
  EXPECT_EQ(256, t.number(last, "eye_x"));
  EXPECT_NEAR((256 - 90) / 256.0, t.number(last, "eye_m_x"), 1e-4);
  EXPECT_NEAR((-512 + 230) / 256.0, t.number(last, "eye_m_z"), 1e-4);
  EXPECT_EQ(16384, t.number(last, "heading"));
  EXPECT_NEAR(std::cos(3 * kPi / 180), t.number(last, "m20"), 1e-5);  // right, record 0's 3 degrees down
  EXPECT_EQ(128, t.number(last, "zoom_used"));
}

TEST(StandIn, MenuPicksFocusKeysAndMouseReachItAsAUsersWould) {
  StandInInstall install;
  ASSERT_TRUE(install.ready());
  ASSERT_EQ(0, install.run("0.3 menu exterior\n"
                           "0.6 focus other\n"
                           "1.2 focus sim\n"
                           "1.6 key down 65\n"
                           "1.65 key up 65\n"
                           "1.7 mouse move 5 5\n"
                           "1.75 mouse down middle\n"
                           "1.8 mouse up middle\n"
                           "1.85 wheel -120\n"
                           "2.0 menu static\n"
                           "2.3 quit\n"))
      << install.log();
  const TraceTable& t = install.trace();
  ASSERT_GT(t.rows(), 10u);
  EXPECT_EQ(sim::kModeCockpit, t.number(0, "mode"));
  EXPECT_EQ(sim::kModeSpot, t.number(t.rowAt(0.5), "mode"));
  EXPECT_EQ(sim::kModeTower, t.number(t.rows() - 1, "mode"));
  EXPECT_EQ(1, t.number(0, "foreground"));
  bool lostFocus = false;
  for (std::size_t i = t.rowAt(0.6); i < t.rowAt(1.2); ++i) lostFocus |= t.number(i, "foreground") == 0;
  EXPECT_TRUE(lostFocus);
  EXPECT_EQ(1, t.number(t.rowAt(1.5), "foreground"));
  EXPECT_EQ(0, t.number(t.rowAt(1.5), "keys"));
  EXPECT_GE(t.number(t.rows() - 1, "keys"), 2);
  // The pointer starts over the picture: the clicks and the wheel reach the window.
  EXPECT_GE(t.number(t.rows() - 1, "mouse") - t.number(t.rowAt(1.6), "mouse"), 4);
  const std::string log = install.log();
  EXPECT_TRUE(contains(log, "Menu command 0x4103")) << log;
  EXPECT_TRUE(contains(log, "Menu command 0x4102")) << log;
}

// The menus are built at run time with identifiers of their own; the Window menu shows the
// string resources' texts. Picks come sent, posted and through the keyboard's menu loop.
TEST(StandIn, ViewMenusPickViewsSentPostedAndThroughTheKeyboard) {
  StandInInstall install;
  ASSERT_TRUE(install.ready());
  ASSERT_EQ(0, install.run("0.3 menu exterior sent\n"
                           "0.6 menu static window\n"
                           "0.9 menu interior keys\n"
                           "1.4 menu exterior keys window\n"
                           "1.9 quit\n"))
      << install.log();
  const TraceTable& t = install.trace();
  const std::string log = install.log();
  struct Pick {
    double seen;
    std::uint32_t mode;
    const char* line;
  } const picks[] = {{0.5, sim::kModeSpot, "Menu command 0x4103 \"Spot Plane\""},
                     {0.8, sim::kModeTower, "Menu command 0x4303 \"&Tower\""},
                     {1.3, sim::kModeCockpit, "Menu command 0x4101 \"Virtual Cockpit\""},
                     {1.8, sim::kModeSpot, "Menu command 0x4304 \"&Spot Plane\""}};
  for (const Pick& p : picks) {
    EXPECT_EQ(p.mode, t.number(t.rowAt(p.seen), "mode")) << p.line;
    EXPECT_TRUE(contains(log, p.line)) << p.line << "\n" << log;
  }
}

// Rows from `from` to `to` (trace time), as intervals between consecutive rows.
std::vector<double> frameIntervals(const TraceTable& t, double from, double to) {
  std::vector<double> intervals;
  for (std::size_t i = t.rowAt(from) + 1; i < t.rows() && t.number(i, "t") <= to; ++i) {
    intervals.push_back(t.number(i, "t") - t.number(i - 1, "t"));
  }
  return intervals;
}
double mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? NAN : sum / v.size();
}

// Views 1, 5 and 6, an undocked tower view beside the main one, and frames at other rates, a
// stall and a flight reload.
TEST(StandIn, OtherViewsAnUndockedViewAndFramesComingUnevenly) {
  StandInInstall install;
  ASSERT_TRUE(install.ready());
  ASSERT_EQ(0, install.run("0 flight 45.5 13.6 1000 90   # east\n"
                           "0 undocked tower\n"
                           "0.3 view 1\n"
                           "0.6 view 5\n"
                           "0.9 view 6\n"
                           "1.2 view cockpit\n"
                           "1.2 fps 15\n"
                           "1.9 fps 144\n"
                           "2.4 fps 60\n"
                           "2.5 stall 0.5\n"
                           "3.3 reload 0.4\n"
                           "4.1 quit\n"))
      << install.log();
  const TraceTable& t = install.trace();
  ASSERT_GT(t.rows(), 50u) << install.log();
  const double alt = t.number(0, "ac_alt") - 2.0;  // above the threshold's ground

  // The 2D cockpit: at the pilot's seat, looking along the aircraft and record 0.
  const std::size_t cockpit2d = t.rowAt(0.5);
  EXPECT_EQ(1, t.number(cockpit2d, "mode"));
  EXPECT_EQ("Cockpit", t.text(cockpit2d, "view_name"));
  EXPECT_NEAR(90, t.number(cockpit2d, "sight_heading"), 0.01);
  EXPECT_NEAR(-3, t.number(cockpit2d, "sight_pitch"), 0.01);
  EXPECT_NEAR(alt + 243 / 256.0, t.number(cockpit2d, "cam_u"), 0.01);
  // Top-down and map: looking down from 100 m and 125 m above the aircraft.
  for (auto [time, mode, above] : {std::tuple{0.8, 5, 100.0}, std::tuple{1.1, 6, 125.0}}) {
    const std::size_t row = t.rowAt(time);
    EXPECT_EQ(mode, t.number(row, "mode"));
    EXPECT_LT(t.number(row, "sight_pitch"), -85) << mode;
    EXPECT_NEAR(alt + above, t.number(row, "cam_u"), 0.01) << mode;
  }

  // The undocked tower view stands at the tower and watches the aircraft the whole time.
  for (double time : {0.1, 1.0, 2.0, 4.0}) {
    const std::size_t row = t.rowAt(time);
    EXPECT_EQ(sim::kModeTower, t.number(row, "u_mode")) << time;
    EXPECT_NEAR(45.4714, t.number(row, "u_lat"), 1e-6) << time;
    const double east = t.number(row, "u_cam_e"), north = t.number(row, "u_cam_n");
    const double aircraftEast = (t.number(row, "ac_lon") - 13.6130) * 111319.44444444444 *
                                std::cos(45.4750 * kPi / 180);
    const double aircraftNorth = (t.number(row, "ac_lat") - 45.4750) * sim::kMetresPerDegreeLatitude;
    double bearing = std::atan2(aircraftEast - east, aircraftNorth - north) * 180 / kPi;
    if (bearing < 0) bearing += 360;
    EXPECT_NEAR(bearing, t.number(row, "u_sight_heading"), 0.05) << time;
  }

  // 15 frames a second, then more than 60.
  EXPECT_NEAR(1.0 / 15, mean(frameIntervals(t, 1.3, 1.85)), 0.2 / 15);
  EXPECT_LT(mean(frameIntervals(t, 2.0, 2.35)), 1.0 / 60);
  // The stall: one frame half a second after the one before.
  double longest = 0;
  for (double d : frameIntervals(t, 2.45, 3.25)) longest = std::max(longest, d);
  EXPECT_NEAR(0.5, longest, 0.1);
  // The reload: frames go on while the flight loads, without camera stages; then as before.
  EXPECT_EQ(0, t.number(t.rowAt(3.25), "loading"));
  EXPECT_EQ(1, t.number(t.rowAt(3.4), "loading"));
  EXPECT_EQ(1, t.number(t.rowAt(3.65), "loading"));
  EXPECT_EQ(0, t.number(t.rowAt(3.8), "loading"));
  EXPECT_EQ(sim::kModeCockpit, t.number(t.rowAt(3.8), "mode"));
  const std::string log = install.log();
  EXPECT_LT(log.find("Loading the flight"), log.find("Flight loaded")) << log;
  EXPECT_NE(log.find("Aircraft socata_tb9"), log.rfind("Aircraft socata_tb9")) << log;
  for (std::size_t row = 0; row < t.rows(); ++row) ASSERT_EQ(0, t.number(row, "site_faults")) << row;
}

// The variables as a module reads them through the simulator's routines, row by row.
std::vector<std::vector<double>> readVariableRows(const std::string& text) {
  std::vector<std::vector<double>> rows;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) break;  // a row being written
    std::vector<double> row;
    const char* p = text.c_str() + start;
    char* next = nullptr;
    std::strtoul(p, &next, 10);  // the tick count
    while (*next == ',') {
      p = next + 1;
      row.push_back(std::strtod(p, &next));
    }
    if (row.size() == kVariableCount) rows.push_back(row);
    start = end + 1;
  }
  return rows;
}

// A headwind, two turboprops at their own speeds, an angle of attack held on the descent and a
// touchdown at 2 m/s: what a module reads agrees with the flight.
TEST(StandIn, ServesTheFlightsVariablesToModules) {
  StandInInstall install;
  ASSERT_TRUE(install.ready());
  ASSERT_TRUE(install.addModule(L"TestModule.dll", L"TestModule.dll"));
  ASSERT_EQ(0, install.run("0 flight 45.5 13.6 300 0\n"
                           "0 speed 100\n"
                           "0 wind 0 20\n"
                           "0 engines 5 2\n"
                           "0 rpm all 30000 1700\n"
                           "0 rpm 2 20000 1200\n"
                           "0 combustion 2 off\n"
                           "0 alpha 10\n"
                           "1 touchdown 2 1\n"
                           "3 quit\n"))
      << install.log();
  std::vector<std::vector<double>> rows = readVariableRows(install.readText(L"Modules\\TestModule.vars.csv"));
  // Readings before the first frame show the aircraft standing still with one piston engine.
  const auto firstFrame = std::find_if(rows.begin(), rows.end(), [](const std::vector<double>& v) {
    return v[kVarEngineType] == 5;
  });
  if (firstFrame != rows.begin()) {
    EXPECT_EQ(0, rows.front()[kVarEngineType]);
    EXPECT_EQ(2400, rows.front()[kVarEngine1Rpm]);
  }
  rows.erase(rows.begin(), firstFrame);
  ASSERT_GT(rows.size(), 60u);
  const double sinkFpm = -2 / 0.3048 * 60;
  std::size_t contact = 0, descending = 0;
  double peakG = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::vector<double>& v = rows[i];
    EXPECT_NEAR(100, v[kVarGroundVelocity], 1e-6) << i;
    EXPECT_EQ(5, v[kVarEngineType]);
    EXPECT_EQ(2, v[kVarNumberOfEngines]);
    EXPECT_EQ(1700, v[kVarProp1Rpm]);
    EXPECT_EQ(1200, v[kVarProp1Rpm + 1]);
    EXPECT_EQ(20000, v[kVarEngine1Rpm + 1]);
    EXPECT_EQ(1, v[kVarEngine1Combustion]);
    EXPECT_EQ(0, v[kVarEngine1Combustion + 1]);
    EXPECT_EQ(0, v[kVarEngine1Rpm + 2]);
    // Straight on the nose: along the aircraft's forward and up axes as it pitches.
    EXPECT_NEAR(0, v[kVarAircraftWindX], 1e-4) << i;
    EXPECT_NEAR(20, std::hypot(v[kVarAircraftWindY], v[kVarAircraftWindZ]), 1e-4) << i;
    EXPECT_LT(v[kVarAircraftWindZ], -19) << i;
    // The forward part of 120 kt through the air, less the thinner air's share (ground at 2 m).
    const double altitude = v[kVarAltAboveGround] * 0.3048 + 2;
    const double forwardKnots = v[kVarRelativeWindBodyZ] * 0.3048 / kKnotsToMetresPerSecond;
    EXPECT_NEAR(forwardKnots * std::sqrt(std::pow(1 - 2.25577e-5 * altitude, 4.2559)),
                v[kVarAirspeedIndicated], 1e-3) << i;
    EXPECT_GT(v[kVarAirspeedIndicated], 115) << i;
    const double climbKnots = v[kVarVerticalSpeed] * 0.3048 / 60 / kKnotsToMetresPerSecond;
    EXPECT_NEAR(std::hypot(120, climbKnots), v[kVarAirspeedTrue], 1e-4) << i;
    if (v[kVarOnGround] == 0) {
      EXPECT_NEAR(10, v[kVarIncidenceAlpha], 1e-6) << i;
      EXPECT_EQ(0, v[kVarStallWarning]) << i;
      if (std::abs(v[kVarVerticalSpeed] - sinkFpm) < 1e-6) ++descending;
    } else if (contact == 0) {
      contact = i;
      EXPECT_EQ(0, rows[i - 1][kVarOnGround]);
      EXPECT_NEAR(sinkFpm, rows[i - 1][kVarVerticalSpeed], 1e-6);  // the sink rate the wheels meet
    }
    if (v[kVarOnGround] == 1) peakG = std::max(peakG, v[kVarGForce]);
  }
  EXPECT_GT(contact, 0u);
  EXPECT_GT(descending, 20u);
  EXPECT_GT(peakG, 1.5);  // the gear's stroke: at most 1 + 2 / (0.15 x 9.81) = 2.36
  EXPECT_LT(peakG, 2.36);
  EXPECT_NEAR(0, rows.back()[kVarVerticalSpeed], 1e-9);
}

// A loaded aircraft brings its engines from its aircraft.cfg: three jets here.
TEST(StandIn, TakesTheEnginesFromTheLoadedAircraftsConfig) {
  StandInInstall install;
  ASSERT_TRUE(install.ready());
  ASSERT_TRUE(install.addModule(L"TestModule.dll", L"TestModule.dll"));
  {
    std::ofstream cfg(install.folder() / L"Aircraft" / L"hp52_hampden" / L"aircraft.cfg");
    cfg << "[GeneralEngineData]\r\nengine_type = 1 //0=Piston, 1=Jet\r\n"
           "Engine.0 = -14.5, -1.4, 0.6\r\nEngine.1 = -14.5, 1.4, 0.6\r\nEngine.2 = -14.5, 0, 0.6\r\n";
  }
  ASSERT_EQ(0, install.run("0 aircraft hp52_hampden\n1 quit\n")) << install.log();
  EXPECT_TRUE(contains(install.log(), "Engines: 3 of type 1")) << install.log();
  const std::vector<std::vector<double>> rows = readVariableRows(install.readText(L"Modules\\TestModule.vars.csv"));
  ASSERT_FALSE(rows.empty());
  const std::vector<double>& v = rows.back();
  EXPECT_EQ(1, v[kVarEngineType]);
  EXPECT_EQ(3, v[kVarNumberOfEngines]);
  EXPECT_EQ(2400, v[kVarEngine1Rpm + 2]);
  EXPECT_EQ(0, v[kVarProp1Rpm]);
  // Standing on its wheels: 1 g, no warning, in the trace as served.
  const TraceTable& t = install.trace();
  ASSERT_GT(t.rows(), 0u);
  EXPECT_NEAR(1, t.number(t.rows() - 1, "g"), 1e-3);
  EXPECT_EQ(0, t.number(t.rows() - 1, "stall_warn"));
}

TEST(StandIn, RefusesABadScenarioBeforeStarting) {
  StandInInstall install;
  ASSERT_TRUE(install.ready());
  EXPECT_EQ(2, install.run("0 speed 100\n1 speed fast\n"));
  EXPECT_TRUE(contains(install.log(), "Scenario line 2")) << install.log();
  EXPECT_EQ(0u, install.trace().rows());
}

}  // namespace
}  // namespace zelto::testbed
