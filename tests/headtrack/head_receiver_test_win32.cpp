// The receiver on a real loopback socket: good datagrams reach the camera's side with their
// values, everything else is counted and dropped, and a flood does not get through.
#include "headtrack/head_receiver_win32.h"
#include "tests/headtrack/udp_sender_win32.h"

#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

namespace zelto::headtrack {
namespace {

std::vector<char> datagram(const double (&v)[6]) {
  std::vector<char> bytes(48);
  std::memcpy(bytes.data(), v, 48);  // x86 is little-endian, as the wire is
  return bytes;
}

struct Sender : UdpSender {
  using UdpSender::UdpSender;
  void send(const std::vector<char>& bytes) { UdpSender::send(bytes.data(), static_cast<int>(bytes.size())); }
};

struct Received {
  std::mutex lock;
  std::vector<StampedHeadSample> samples;
  std::size_t size() {
    std::lock_guard<std::mutex> hold(lock);
    return samples.size();
  }
};

bool waitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 200 && !done(); ++i) Sleep(10);
  return done();
}

constexpr std::uint16_t kPort = 47242;

TEST(HeadReceiver, TakesGoodDatagramsAndCountsEverythingElse) {
  Received received;
  HeadReceiver receiver([&](const StampedHeadSample& s) {
    std::lock_guard<std::mutex> hold(received.lock);
    received.samples.push_back(s);
  });
  unsigned long error = 0;
  ASSERT_TRUE(receiver.start(kPort, false, error)) << error;
  Sender sender(kPort);

  sender.send(datagram({1, -2, 3, 30, -10, 5}));
  ASSERT_TRUE(waitFor([&] { return received.size() == 1; }));
  EXPECT_EQ((HeadSample{1, -2, 3, 30, -10, 5}), received.samples[0].sample);
  EXPECT_GT(received.samples[0].seconds, 0);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  sender.send(std::vector<char>(47));
  sender.send(std::vector<char>(600));  // larger than the receiver's buffer
  sender.send(datagram({0, 0, 0, nan, 0, 0}));
  sender.send(datagram({0, 0, 150, 0, 0, 0}));
  ASSERT_TRUE(waitFor([&] {
    const auto c = receiver.counts();
    return c.wrongSize == 2 && c.notFinite == 1 && c.outOfRange == 1;
  }));

  // A burst far faster than any tracker: most of it is dropped as a flood.
  Sleep(20);
  for (int i = 0; i < 200; ++i) sender.send(datagram({0, 0, 0, 1, 0, 0}));
  ASSERT_TRUE(waitFor([&] { return receiver.counts().taken + receiver.counts().flood == 201; }));
  EXPECT_GT(receiver.counts().flood, 150u);
  // Every head handed on was taken; one the sample clock held back and a newer one overtook was
  // taken without being handed on.
  EXPECT_LE(received.size(), receiver.counts().taken);
  EXPECT_GE(received.size(), 2u);
  receiver.stop();
}

TEST(HeadReceiver, APortInUseIsReportedAndAStoppedReceiverFreesIt) {
  HeadReceiver first([](const StampedHeadSample&) {});
  HeadReceiver second([](const StampedHeadSample&) {});
  unsigned long error = 0;
  ASSERT_TRUE(first.start(kPort + 1, false, error));
  EXPECT_FALSE(second.start(kPort + 1, false, error));
  EXPECT_NE(0u, error);
  first.stop();
  EXPECT_TRUE(second.start(kPort + 1, false, error)) << error;
}

}  // namespace
}  // namespace zelto::headtrack
