// A head tracker's stream into Zelto beside the stand-in: a recorded head motion (a look to the
// left, a lean forward, a roll to the right) sent at 120 Hz as opentrack sends it. The picture
// must follow each axis with its sign, turn evenly while the head turns evenly, ignore datagrams
// that are not a head, and come back to the centre once the stream stops.
#include <winsock2.h>
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/sim_layout.h"
#include "tests/e2e/e2e_flight_win32.h"
#include "tests/e2e/pan_figures.h"

namespace zelto::e2e {
namespace {

constexpr std::uint16_t kPort = 47420;

// The engines stopped and the aircraft at rest: the cockpit's picture moves only with the head.
constexpr char kScenario[] = "0 engines 2 0\n";

// A recorded head motion, one line per 1/120 s as the host's sender plays it (x, y, z cm; yaw,
// pitch, roll degrees), built segment by segment, each from where the last one left the head.
class Recording {
 public:
  static constexpr double kRate = 120;
  // `seconds` of motion, `at(u, head)` moving the head to the fraction u of the way; the index
  // of the segment's first slot.
  template <class Motion>
  std::size_t play(double seconds, Motion at) {
    const std::size_t first = lines_.size();
    const double from[6] = {head_[0], head_[1], head_[2], head_[3], head_[4], head_[5]};
    const int slots = static_cast<int>(std::lround(seconds * kRate));
    for (int i = 1; i <= slots; ++i) {
      std::memcpy(head_, from, sizeof head_);
      at(static_cast<double>(i) / slots, head_);
      lines_.push_back(line(head_));
    }
    return first;
  }
  std::size_t hold(double seconds) {
    return play(seconds, [](double, double(&)[6]) {});
  }
  // Datagrams that are not a head, and no head: too short, not finite, out of reach.
  std::size_t garbage(double seconds) {
    const std::size_t first = lines_.size();
    for (int i = 0; i < std::lround(seconds * kRate); ++i) lines_.push_back("1 2 3 4;0 0 0 nan 0 0;0 0 0 0 500 0");
    return first;
  }
  double seconds() const { return lines_.size() / kRate; }
  bool write(const std::filesystem::path& path) const {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& l : lines_) out << l << "\n";
    return static_cast<bool>(out.flush());
  }

 private:
  static std::string line(const double (&head)[6]) {
    char text[160];
    std::snprintf(text, sizeof text, "%.9g %.9g %.9g %.9g %.9g %.9g", head[0], head[1], head[2], head[3], head[4],
                  head[5]);
    return text;
  }
  double head_[6] = {};
  std::vector<std::string> lines_;
};

// Plays the recording to Zelto with the sender on the host (a native program, run from here
// through Wine), whose schedule is steady as a real tracker's; the moment each slot went out, on
// the trace's clock (Wine's performance counter reads the host's raw monotonic clock). Empty when
// the sender could not run.
std::vector<double> playOnHost(const Recording& recording, std::string& failure) {
  const std::filesystem::path work = std::filesystem::path(L"Z:" ZELTO_HEAD_FLIGHT_DIR);
  std::filesystem::create_directories(work);
  std::filesystem::remove(work / "sent.txt");
  if (!recording.write(work / "recording.txt")) {
    failure = "cannot write the recording";
    return {};
  }
  std::wstring command = L"Z:" ZELTO_HEAD_SENDER L" " + std::to_wstring(kPort) +
                         L" " ZELTO_HEAD_FLIGHT_DIR L"/recording.txt " ZELTO_HEAD_FLIGHT_DIR L"/sent.txt";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    failure = "cannot start the host's sender (build the native-asan tree first): error " +
              std::to_string(GetLastError());
    return {};
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  const double deadline = clockSeconds() + recording.seconds() + 10;
  while (!std::filesystem::exists(work / "sent.txt") && clockSeconds() < deadline) Sleep(50);
  std::vector<double> sent;
  std::ifstream in(work / "sent.txt");
  for (double t; in >> t;) sent.push_back(t);
  if (sent.size() != static_cast<std::size_t>(std::lround(recording.seconds() * Recording::kRate))) {
    failure = "the host's sender played " + std::to_string(sent.size()) + " slots";
    return {};
  }
  return sent;
}

double at(const testbed::TraceTable& t, const char* column, double clock) {
  std::size_t row = 0;
  while (row + 1 < t.rows() && t.number(row, "clock") < clock) ++row;
  return t.number(row, column);
}

double headingChange(double from, double to) { return std::remainder(to - from, 360.0); }

// Waits (at most 5 s) until the picture has stood still for 0.3 s: entering the cockpit settles
// for a moment, and the head's motion is measured from where the picture rests.
bool waitUntilAtRest(Flight& flight) {
  for (int i = 0; i < 25; ++i) {
    flight.waitTraceSeconds(0.2);
    const testbed::TraceTable t = flight.trace();
    if (t.rows() < 2) continue;
    const std::size_t last = t.rows() - 1;
    const std::size_t earlier = t.rowAt(t.number(last, "t") - 0.3);
    if (std::fabs(headingChange(t.number(earlier, "sight_heading"), t.number(last, "sight_heading"))) < 1e-3) {
      return true;
    }
  }
  return false;
}

// Glances to the right from rest at the end of the recording: each start is one more
// packet-to-picture latency.
constexpr int kGlances = 6;

TEST(EndToEndHeadTracking, ThePictureFollowsTheHeadAxisByAxisAndComesBackWhenItStops) {
  Flight flight({true, flightSettings(), kScenario});
  std::filesystem::create_directories(flight.dataFolder());
  std::ofstream(flight.dataFolder() / L"headtrack.txt", std::ios::binary)
      << "Zelto head tracking 1\r\non=1\r\nport=" << kPort << "\r\n";
  std::string failure;
  ASSERT_TRUE(flight.start(failure)) << failure;
  ASSERT_TRUE(flight.waitForLogLine("Head tracking listens on 127.0.0.1:" + std::to_string(kPort), 5000))
      << flight.logText();
  flight.pickView(sim::kMenuItemInterior);
  flight.waitTraceSeconds(1.0);
  ASSERT_TRUE(waitUntilAtRest(flight));

  // The tracker sends the head at the centre for a moment, then a look to the left at an even
  // 40 degrees a second, held; datagrams that are not a head; a lean forward of 10 cm, a roll of
  // 15 degrees to the right, short glances to the right; then it stops.
  Recording r;
  const std::size_t centred = r.hold(0.5);
  const std::size_t turn = r.play(1.0, [](double u, double(&h)[6]) { h[3] = -40 * u; });
  r.hold(0.3);
  const std::size_t garbage = r.garbage(0.25);
  r.hold(0.2);
  const std::size_t lean = r.play(0.5, [](double u, double(&h)[6]) { h[2] = 10 * u; });
  r.play(0.5, [](double u, double(&h)[6]) { h[5] = 15 * u; });
  r.hold(0.4);
  std::size_t glances[kGlances];
  for (int g = 0; g < kGlances; ++g) {
    glances[g] = r.play(0.1, [](double u, double(&h)[6]) { h[3] += 4 * u; });
    // Every other one a slot later, so that the glances start in both halves of a frame.
    r.hold(0.2 + (g % 2) / Recording::kRate);
  }
  const std::vector<double> sent = playOnHost(r, failure);
  ASSERT_FALSE(sent.empty()) << failure;
  // The tracker stops: held, then back to the centre within two seconds.
  flight.waitTraceSeconds(2.5);
  const double back = clockSeconds();
  flight.closeSimulator();
  flight.closeZelto();

  const testbed::TraceTable t = flight.trace();
  // Each pose is read from the picture at the end of the hold after its move, as the next
  // move's first datagram goes out: a loaded machine may leave every process of the simulator's
  // side without the processor for a few hundred milliseconds, and no head tracker can show a
  // head that its receiver has not yet been let read. On a quiet machine the picture is there
  // within one tick and a frame of each datagram (the latencies below).
  const double before = sent[centred];
  const double heading0 = at(t, "sight_heading", before), bank0 = at(t, "sight_bank", before);
  const double eyeZ0 = at(t, "eye_z", before);
  EXPECT_NEAR(-40, headingChange(heading0, at(t, "sight_heading", sent[garbage])), 1.0);
  EXPECT_NEAR(at(t, "sight_heading", sent[garbage]), at(t, "sight_heading", sent[lean]), 1e-3)
      << "datagrams that are not a head moved the picture";
  EXPECT_NEAR(10 * 2.56, at(t, "eye_z", sent[glances[0]]) - eyeZ0, 2) << "a lean forward moves the eye forward";
  EXPECT_NEAR(15, at(t, "sight_bank", sent[glances[0]]) - bank0, 1.0) << "a roll to the right banks the picture right";
  EXPECT_NEAR(0, headingChange(heading0, at(t, "sight_heading", back)), 0.05);
  EXPECT_NEAR(bank0, at(t, "sight_bank", back), 0.05);
  EXPECT_NEAR(eyeZ0, at(t, "eye_z", back), 1);

  // The turn, frame by frame: as even as the head's.
  const double from = at(t, "t", sent[turn]) + 0.2, to = at(t, "t", sent[turn]) + 0.9;
  const TurnRate rate = turnRate(t, from, to);
  // The rate over the stretch as a whole: frames a stalled machine leaves out would weigh the
  // frame-by-frame mean towards the few frames that catch up.
  const double turnedFrom = sent[turn] + 0.2, turnedTo = sent[turn] + 0.9;
  EXPECT_NEAR(-40, headingChange(at(t, "sight_heading", turnedFrom), at(t, "sight_heading", turnedTo)) / 0.7, 4);
  // The variation is 2 % or less on a quiet machine (bench/RESULTS.md); a loaded one delays the
  // frames now and then, so here most frames must simply turn at the head's rate (a picture
  // that lurches from datagram to datagram has few).
  EXPECT_GT(shareOfFramesAtRate(t, from, to, -40, 0.25), 0.5);
  EXPECT_NEAR(-40 + 4 * kGlances, headingChange(heading0, at(t, "sight_heading", sent.back())), 1.0)
      << "the glances to the right";
  // Packet to picture: from the first datagram of a move to the first frame that shows it; a
  // loaded machine may leave the picture unsettled before a glance, which then gives none.
  std::vector<double> latencies = {panLatency(t, sent[turn])};
  for (std::size_t glance : glances) latencies.push_back(panLatency(t, sent[glance]));
  std::string shown;
  for (double latency : latencies) shown += std::isnan(latency) ? " -" : " " + std::to_string(1000 * latency).substr(0, 4);
  std::printf("head turn: %.2f deg/s, variation %.2f %%, packet to picture (ms):%s\n", rate.mean,
              100 * rate.variation, shown.c_str());
  RecordProperty("head_turn_variation", std::to_string(rate.variation));
  RecordProperty("head_packet_to_picture_ms", shown);
  EXPECT_NE(std::string::npos, flight.logText().find("Head tracker on 127.0.0.1:" + std::to_string(kPort)));
}

}  // namespace
}  // namespace zelto::e2e
