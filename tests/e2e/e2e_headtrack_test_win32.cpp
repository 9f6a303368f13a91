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
#include "tests/headtrack/udp_sender_win32.h"

namespace zelto::e2e {
namespace {

constexpr std::uint16_t kPort = 47420;

// The engines stopped and the aircraft at rest: the cockpit's picture moves only with the head.
constexpr char kScenario[] = "0 engines 2 0\n";

class Tracker : public headtrack::UdpSender {
 public:
  Tracker() : UdpSender(kPort) {}
  void sendBytes(const void* bytes, int size) { send(bytes, size); }
  // x, y, z centimetres; yaw, pitch, roll degrees.
  void send(const double (&head)[6]) { UdpSender::send(head, sizeof head); }
  using UdpSender::send;
  // Plays `seconds` of head motion at 120 Hz, `at(u)` giving the head at the fraction u.
  template <class Motion>
  double play(double seconds, Motion at) {
    const double start = clockSeconds();
    double firstSent = 0;
    for (int i = 0;; ++i) {
      const double due = start + i / 120.0;
      while (clockSeconds() < due) Sleep(1);
      const double u = std::min(1.0, (due - start) / seconds);
      double head[6];
      at(u, head);
      send(head);
      if (i == 0) firstSent = clockSeconds();
      if (u >= 1) return firstSent;
    }
  }
};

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

  Tracker tracker;
  const double before = clockSeconds();
  // A look to the left at an even 40 degrees a second, held.
  const double turnStart = tracker.play(1.0, [](double u, double (&h)[6]) {
    const double v[6] = {0, 0, 0, -40 * u, 0, 0};
    std::memcpy(h, v, sizeof v);
  });
  const double turned = clockSeconds();
  tracker.play(0.3, [](double, double (&h)[6]) {
    const double v[6] = {0, 0, 0, -40, 0, 0};
    std::memcpy(h, v, sizeof v);
  });
  // Datagrams that are not a head: too short, not finite, out of reach.
  const double held = clockSeconds();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double notFinite[6] = {0, 0, 0, nan, 0, 0}, outOfReach[6] = {0, 0, 0, 0, 500, 0};
  for (int i = 0; i < 30; ++i) {
    tracker.sendBytes("head", 4);
    tracker.send(notFinite);
    tracker.send(outOfReach);
    Sleep(8);
  }
  tracker.play(0.2, [](double, double (&h)[6]) {
    const double v[6] = {0, 0, 0, -40, 0, 0};
    std::memcpy(h, v, sizeof v);
  });
  const double afterGarbage = clockSeconds();
  // A lean forward of 10 cm, then a roll of 15 degrees to the right.
  tracker.play(0.5, [](double u, double (&h)[6]) {
    const double v[6] = {0, 0, 10 * u, -40, 0, 0};
    std::memcpy(h, v, sizeof v);
  });
  tracker.play(0.5, [](double u, double (&h)[6]) {
    const double v[6] = {0, 0, 10, -40, 0, 15 * u};
    std::memcpy(h, v, sizeof v);
  });
  const double leaned = clockSeconds();
  // The tracker stops: held, then back to the centre within two seconds.
  flight.waitTraceSeconds(3.0);
  const double back = clockSeconds();
  flight.closeSimulator();
  flight.closeZelto();

  const testbed::TraceTable t = flight.trace();
  const double heading0 = at(t, "sight_heading", before), bank0 = at(t, "sight_bank", before);
  const double eyeZ0 = at(t, "eye_z", before);
  EXPECT_NEAR(-40, headingChange(heading0, at(t, "sight_heading", turned + 0.25)), 1.0);
  EXPECT_NEAR(at(t, "sight_heading", held), at(t, "sight_heading", afterGarbage), 1e-3)
      << "datagrams that are not a head moved the picture";
  EXPECT_NEAR(10 * 2.56, at(t, "eye_z", leaned) - eyeZ0, 2) << "a lean forward moves the eye forward";
  EXPECT_NEAR(15, at(t, "sight_bank", leaned) - bank0, 1.0) << "a roll to the right banks the picture right";
  EXPECT_NEAR(0, headingChange(heading0, at(t, "sight_heading", back)), 0.05);
  EXPECT_NEAR(bank0, at(t, "sight_bank", back), 0.05);
  EXPECT_NEAR(eyeZ0, at(t, "eye_z", back), 1);

  // The turn, frame by frame: as even as the head's. The packet-to-picture latency: from the
  // first datagram of the turn to the first frame that moved.
  std::size_t first = 0;
  while (first < t.rows() && t.number(first, "clock") < turnStart) ++first;
  const double from = t.number(first, "t") + 0.2, to = t.number(first, "t") + 0.9;
  const TurnRate turn = turnRate(t, from, to);
  EXPECT_NEAR(-40, turn.mean, 4);
  // The variation is 2 % or less on a quiet machine (bench/RESULTS.md); a loaded one delays the
  // sender's datagrams now and then, so here most frames must simply turn at the head's rate
  // (a picture that lurches from datagram to datagram has few).
  EXPECT_GT(shareOfFramesAtRate(t, from, to, -40, 0.25), 0.5);
  std::size_t moved = first;
  while (moved < t.rows() && std::fabs(headingChange(heading0, t.number(moved, "sight_heading"))) < 1e-3) ++moved;
  ASSERT_LT(moved, t.rows());
  const double latency = t.number(moved, "clock") - turnStart;
  std::printf("head turn: %.2f deg/s, variation %.2f %%, packet to picture %.1f ms\n", turn.mean,
              100 * turn.variation, 1000 * latency);
  RecordProperty("head_turn_variation", std::to_string(turn.variation));
  RecordProperty("head_packet_to_picture_ms", std::to_string(1000 * latency));
  EXPECT_NE(std::string::npos, flight.logText().find("Head tracker on 127.0.0.1:" + std::to_string(kPort)));
}

}  // namespace
}  // namespace zelto::e2e
