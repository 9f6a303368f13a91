// fs9.exe, the stand-in, with ZeltoFS9.dll in its Modules folder, and a test writer in this
// process that publishes poses into the block as the program would: the stand-in's own frame
// runs through the patched sites, and its trace shows the pose steering the view.
#include <windows.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/performance_counter_win32.h"
#include "common/sim_layout.h"
#include "common/sim_variables.h"
#include "simlink/process_memory_win32.h"
#include "simlink/view_block_link.h"
#include "tests/module/remote_block_win32.h"
#include "tests/testbed/standin_harness_win32.h"

namespace zelto::module::test {
namespace {

constexpr std::int16_t kCockpitEyeX = 100;
constexpr float kShakeUnits = 8;

// Who writes the pose into the block: the program's own link, or the test's plain writer.
enum class Writer { ProgramLink, Test };

// Publishes a pose for whatever view the stand-in shows, every 10 ms, `ageSeconds` old: the
// tower 50 m above the runway threshold, the spot view placed from outside, and in the cockpit
// the eye offset written directly (as the program does) with a pose on it and a shake.
class PoseWriter {
 public:
  PoseWriter(RemoteBlock& block, HANDLE process, double ageSeconds, Writer writer)
      : block_(block), memory_(process), age_(ageSeconds), writer_(writer) {
    link_.setProcess(&memory_);
    link_.setBlockAddress(block.blockAddress());
    thread_ = std::thread([this] { run(); });
  }
  ~PoseWriter() {
    stop_ = true;
    thread_.join();
  }
  int published() const { return published_; }
  std::uint64_t availableMask() const { return availableMask_; }
  // Each new value of the block's menu view command, in order (read once the writer stopped).
  const std::vector<std::uint32_t>& menuWords() const { return menuWords_; }

 private:
  void run() {
    while (!stop_) {
      const std::uint32_t view = block_.currentView();
      std::uint32_t mode = 0;
      if (view != 0 && block_.read(view + sim::view::kMode, &mode, 4)) {
        PoseRecord pose{};
        pose.flags = 3;
        pose.zoom = 64;
        pose.simZoom = 64;
        if (mode == sim::kModeTower) {
          pose.origin[0] = 45.4750;
          pose.origin[1] = 13.6130;
          pose.origin[2] = 2.0;
          pose.position[1] = 256 * 50.0;
        } else if (mode == sim::kModeCockpit) {
          const std::int16_t eye[3] = {kCockpitEyeX, 0, 0};
          block_.write(view + sim::view::kEyeOffset, eye, sizeof(eye));
          pose.position[0] = kCockpitEyeX;
          pose.oscillators[0].frequency = 0.01f;
          pose.oscillators[0].phase = 1.5707964f;  // the sine at its top
          pose.oscillators[0].sinOffset[0] = kShakeUnits;
        }
        pose.timestamp = counterSecondsAgo(age_);
        if (publish(pose)) ++published_;
        // The module sets the mask once; after the stand-in has released the module at its
        // quit, the block's address may read as other memory, so only a set mask is kept.
        std::uint64_t mask = 0;
        if (block_.read(block_.blockAddress() + block_offset::kAvailableMask, &mask, 8) && mask != 0) {
          availableMask_ = mask;
        }
        std::uint32_t menu = 0;
        if (block_.read(block_.blockAddress() + block_offset::kMenuViewCommand, &menu, 4) && menu != 0 &&
            (menuWords_.empty() || menuWords_.back() != menu)) {
          menuWords_.push_back(menu);
        }
      }
      Sleep(10);
    }
  }
  bool publish(const PoseRecord& pose) {
    if (writer_ == Writer::Test) return block_.publishPose(pose);
    return (link_.isReady() || link_.readHeader() == LinkState::Ready) && link_.writePose(pose);
  }

  RemoteBlock& block_;
  Win32ProcessMemory memory_;
  ViewBlockLink link_;
  double age_;
  Writer writer_;
  std::atomic<bool> stop_{false};
  std::atomic<int> published_{0};
  std::atomic<std::uint64_t> availableMask_{0};
  std::vector<std::uint32_t> menuWords_;
  std::thread thread_;
};

constexpr char kTowerSpotCockpit[] =
    "0 unknown SURFACE CONDITION\n0 view tower\n1.5 view spot\n3 view cockpit\n4.5 quit\n";

// Runs the stand-in through a scenario (by default tower, spot and cockpit) with poses of the
// given age.
struct SteeredRun {
  testbed::StandInInstall install;
  testbed::TraceTable trace;
  std::uint64_t availableMask = 0;
  std::vector<std::uint32_t> menuWords;
  bool ran = false;
  explicit SteeredRun(double poseAgeSeconds, const char* scenario = kTowerSpotCockpit,
                      Writer writerKind = Writer::Test) {
    if (!install.ready() || !install.addModule(L"ZeltoFS9.dll", L"ZeltoFS9.dll")) return;
    if (!install.start(scenario)) return;
    RemoteBlock block(install.process(), install.processId());
    std::uint32_t status = 0;
    for (int i = 0; i < 500 && !(block.locate() && block.moduleStatus(status) && status != 0); ++i) {
      Sleep(20);
    }
    EXPECT_EQ(1u, status);
    {
      PoseWriter writer(block, install.process(), poseAgeSeconds, writerKind);
      EXPECT_EQ(0, install.wait(60000));
      EXPECT_GT(writer.published(), 50);
      availableMask = writer.availableMask();
      menuWords = writer.menuWords();
    }
    ran = trace.load(install.folder() / L"trace.csv") && trace.rows() > 0;
  }
  double at(double seconds, const char* column) const {
    return trace.number(trace.rowAt(seconds), column);
  }
  // The module's hooks kept what the stand-in's code after each patched site relies on.
  void expectNoSiteFaults() const {
    for (std::size_t row = 0; row < trace.rows(); ++row) {
      ASSERT_EQ(0, trace.number(row, "site_faults")) << "t " << trace.number(row, "t");
    }
    EXPECT_EQ(std::string::npos, install.log().find("Code site fault")) << install.log();
  }
  double spotDistance(double seconds) const {
    return std::hypot(at(seconds, "cam_e"), at(seconds, "cam_n"));
  }
  // The undocked view's camera from the aircraft, metres.
  double undockedDistance(double seconds) const {
    return std::hypot(at(seconds, "u_cam_e"), at(seconds, "u_cam_n"));
  }
};

// The pose comes through the program's own link (ViewBlockLink), as Zelto writes it.
TEST(ModuleInStandIn, AFreshPoseSteersTowerSpotAndCockpit) {
  SteeredRun run(0.0, kTowerSpotCockpit, Writer::ProgramLink);
  ASSERT_TRUE(run.ran) << run.install.log();
  EXPECT_NEAR(52.0, run.at(1.2, "alt"), 0.5);
  EXPECT_NEAR(45.4750, run.at(1.2, "lat"), 1e-6);
  EXPECT_LT(run.spotDistance(2.7), 3.0);  // at the eye point, not 30 m behind it
  // Cockpit: the pose's eye point with its shake, (100 - 90 + 8) / 256 m.
  EXPECT_NEAR((kCockpitEyeX - 90 + kShakeUnits) / 256.0, run.at(4.2, "eye_m_x"), 0.2 / 256);
  EXPECT_EQ("Interior (Zelto)", run.trace.text(run.trace.rowAt(4.2), "view_name"));
  // Every variable resolved but the one the scenario made unknown.
  EXPECT_EQ(((std::uint64_t(1) << kVariableCount) - 1) & ~(std::uint64_t(1) << kVarSurfaceCondition),
            run.availableMask);
  run.expectNoSiteFaults();
}

TEST(ModuleInStandIn, APoseTooOldLeavesTheStandInsOwnCamera) {
  SteeredRun run(0.3);
  ASSERT_TRUE(run.ran) << run.install.log();
  EXPECT_NEAR(22.0, run.at(1.2, "alt"), 0.5);  // the tower's own eye point
  EXPECT_GT(run.spotDistance(2.7), 25.0);
  EXPECT_NEAR((kCockpitEyeX - 90) / 256.0, run.at(4.2, "eye_m_x"), 1e-4);  // the trace keeps 4 places
  EXPECT_EQ("Virtual Cockpit", run.trace.text(run.trace.rowAt(4.2), "view_name"));
  run.expectNoSiteFaults();
}

// The hooks act on the current view object only: an undocked view beside it keeps the
// simulator's own tower, spot camera and eye point, until it is made the current one. The
// aircraft stands on the threshold, so camera distances are from the aircraft.
TEST(ModuleInStandIn, AnUndockedViewIsLeftToTheSimulatorUntilItIsCurrent) {
  SteeredRun run(0.0,
                 "0 view tower\n0 undocked tower\n"
                 "1.2 view spot\n1.2 undocked spot\n"
                 "2.4 current undocked\n"
                 "3.6 quit\n");
  ASSERT_TRUE(run.ran) << run.install.log();
  EXPECT_NEAR(52.0, run.at(1.0, "alt"), 0.5);    // the main tower where the pose says
  EXPECT_NEAR(22.0, run.at(1.0, "u_alt"), 0.5);  // the undocked one at the simulator's tower
  EXPECT_LT(run.spotDistance(2.2), 3.0);         // main spot: placed from outside
  EXPECT_GT(run.undockedDistance(2.2), 25.0);    // undocked spot: the simulator's own
  EXPECT_LT(run.undockedDistance(3.4), 3.0);     // now current: placed from outside
  EXPECT_GT(run.spotDistance(3.4), 25.0);        // and the main one is left alone
  run.expectNoSiteFaults();
}

// The module relabels the simulator's view entries in both its menus, the one built from the menu
// resource and the one that shows the string resources' texts, under the identifiers the
// simulator gave them at run time, and records every pick: sent, posted and through the
// keyboard's menu loop.
TEST(ModuleInStandIn, PicksInEitherMenuAreRecordedHoweverTheyCome) {
  SteeredRun run(0.0,
                 "0 view cockpit\n"
                 "1.0 menu exterior sent\n"
                 "1.5 menu static window\n"
                 "2.0 menu interior keys\n"
                 "2.6 menu exterior keys window\n"
                 "3.3 quit\n");
  ASSERT_TRUE(run.ran) << run.install.log();
  const std::string log = run.install.log();
  for (const char* line : {"Menu command 0x4103 \"Exterior (Zelto)\"", "Menu command 0x4303 \"&Static (Zelto)\"",
                           "Menu command 0x4101 \"Interior (Zelto)\"", "Menu command 0x4304 \"&Exterior (Zelto)\""}) {
    EXPECT_NE(std::string::npos, log.find(line)) << line << "\n" << log;
  }
  const std::uint32_t codes[] = {4, 3, 2, 4};
  ASSERT_EQ(std::size(codes), run.menuWords.size()) << log;
  for (std::size_t i = 0; i < std::size(codes); ++i) {
    EXPECT_EQ(codes[i], run.menuWords[i] & 0xFF) << i;
    EXPECT_EQ(i + 1, run.menuWords[i] >> 8) << i;
  }
}

// The zoom rule's multiplier comes from the view's zoom record and the zoom factor variable:
// m = -(-256 / 200 x 1.25) = 1.6. The simulator's raw zoom is 64 x 1.6 rounded = 102; the
// module hands the renderer the pose's 64 x 1.6 = 102.4.
TEST(ModuleInStandIn, ZoomTakesTheSimulatorsMultiplierAndFactor) {
  SteeredRun run(0.0, "0 zoomvalues -256 200\n0 zoomfactor 1.25\n0 view spot\n2.5 quit\n");
  ASSERT_TRUE(run.ran) << run.install.log();
  EXPECT_NEAR(102.4, run.at(2.2, "zoom_used"), 1e-3);
  SteeredRun stale(0.3, "0 zoomvalues -256 200\n0 zoomfactor 1.25\n0 view spot\n2.5 quit\n");
  ASSERT_TRUE(stale.ran) << stale.install.log();
  EXPECT_NEAR(102.0, stale.at(2.2, "zoom_used"), 1e-3);
}

}  // namespace
}  // namespace zelto::module::test
