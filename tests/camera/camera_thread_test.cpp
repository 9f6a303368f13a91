// The camera thread's contract, run against the Win32 thread under Wine and its standard-library
// twin natively. Counts and flags only: nothing here measures time.
#include "camera/camera_thread.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "camera/camera_engine.h"
#include "tests/camera/fake_ports.h"

namespace zelto::camera {
namespace {

// One recorded tick, with the thread it ran on, so the test can check that every tick ran on a
// single worker thread.
struct TickRecord {
  bool onceASecond;
  bool final;
  double dt;
  std::thread::id thread;
};

// tick and finish run on the camera thread while the test polls count, so every access takes the
// mutex.
class RecordingTarget final : public TickTarget {
 public:
  void tick(std::int64_t, bool onceASecond, bool final, double dt) override {
    std::lock_guard<std::mutex> lock(mutex);
    ticks.push_back({onceASecond, final, dt, std::this_thread::get_id()});
  }
  void finish() override {
    std::lock_guard<std::mutex> lock(mutex);
    // Taking the tick count here lets the test check that finish came after the final tick.
    finishedAfter = static_cast<int>(ticks.size());
    ++finishCalls;
  }
  int count() {
    std::lock_guard<std::mutex> lock(mutex);
    return static_cast<int>(ticks.size());
  }

  std::mutex mutex;
  std::vector<TickRecord> ticks;
  int finishCalls = 0;
  // Stays -1 if finish is never called.
  int finishedAfter = -1;
};

// Waits (without a time assertion) until `done` holds; gives up after a generous bound.
template <class F>
bool eventually(F done) {
  // 2000 polls of 5 ms give up after about 10 s, so a broken thread fails the assertion instead of
  // hanging the test.
  for (int i = 0; i < 2000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

TEST(CameraThreadTest, TicksUntilStoppedThenRunsOneFinalTick) {
  RecordingTarget target;
  CameraThread thread;
  ASSERT_TRUE(thread.start(target));
  EXPECT_TRUE(thread.running());
  ASSERT_TRUE(eventually([&] { return target.count() >= 20; }));
  thread.stop();
  EXPECT_FALSE(thread.running());

  // Read after stop, when no more ticks are expected.
  const std::vector<TickRecord> ticks = target.ticks;
  // The 20 waited-for ticks plus the final tick from stop.
  ASSERT_GE(ticks.size(), 21u);
  EXPECT_TRUE(ticks.front().onceASecond) << "the first tick counts as a once-a-second tick";
  EXPECT_FALSE(ticks.front().final);
  EXPECT_TRUE(ticks.back().final);
  EXPECT_FALSE(ticks.back().onceASecond);
  for (std::size_t i = 0; i + 1 < ticks.size(); ++i) EXPECT_FALSE(ticks[i].final) << i;
  for (const TickRecord& t : ticks) {
    EXPECT_GE(t.dt, 0.0);
    EXPECT_LE(t.dt, kMaxTickSeconds);
    EXPECT_EQ(t.thread, ticks.front().thread);
  }
  EXPECT_NE(ticks.front().thread, std::this_thread::get_id());
  EXPECT_EQ(target.finishCalls, 1);
  EXPECT_EQ(target.finishedAfter, static_cast<int>(ticks.size())) << "finish follows the final tick";
  EXPECT_EQ(target.count(), static_cast<int>(ticks.size())) << "nothing runs after stop";
}

TEST(CameraThreadTest, StartingTwiceRunsOneThreadAndStopIsIdempotent) {
  RecordingTarget target;
  CameraThread thread;
  ASSERT_TRUE(thread.start(target));
  // A second start while running still returns true; the checks below show it starts no second
  // thread.
  ASSERT_TRUE(thread.start(target));
  ASSERT_TRUE(eventually([&] { return target.count() >= 5; }));
  thread.stop();
  thread.stop();
  int finals = 0;
  for (const TickRecord& t : target.ticks) {
    finals += t.final;
    EXPECT_EQ(t.thread, target.ticks.front().thread);
  }
  EXPECT_EQ(finals, 1);
  EXPECT_EQ(target.finishCalls, 1);
}

TEST(CameraThreadTest, TheEngineKeepsTheLinkFromItsThreadAndClosesItAtTheEnd) {
  testing::FakeSimulator sim;
  // Detached, so the engine's first tick has to connect.
  sim.attached = false;
  testing::FakeInput input;
  CameraEngine engine(sim, input);
  ASSERT_TRUE(engine.start());
  ASSERT_TRUE(eventually([&] { return sim.ensureCalls >= 5; }));
  engine.stop();
  EXPECT_GE(sim.connectCalls, 1) << "the first tick may connect";
  // Fewer connects than ensure calls shows that, once connected, the link is kept rather than
  // reopened each tick.
  EXPECT_LT(sim.connectCalls, sim.ensureCalls);
  EXPECT_EQ(sim.closeCalls, 1);
  const int calls = sim.ensureCalls;
  // With no ensure calls during 30 ms after stop, the thread is seen to be gone.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(sim.ensureCalls, calls);
}

TEST(TickClockTest, ClampsTheStepAndCountsSeconds) {
  // The first argument is the starting count and the second is seconds per count. For example,
  // 1010 - 1000 = 10 counts * 0.001 = 0.01 s.
  TickClock clock(1000, 0.001);  // a counter in milliseconds
  const TickClock::Step first = clock.advance(1010);
  EXPECT_TRUE(first.onceASecond);
  EXPECT_DOUBLE_EQ(first.dt, 0.01);
  EXPECT_EQ(clock.advance(1000).dt, 0) << "a counter going back gives 0";
  // 9000 - 1000 = 8000 counts, or 8 s, is clamped to kMaxTickSeconds.
  EXPECT_EQ(clock.advance(9000).dt, kMaxTickSeconds) << "a stall counts as 0.1 s";

  TickClock steady(0, 0.001);
  int seconds = 0;
  std::int64_t now = 0;
  // 1000 steps of 10 ms make 10 s. That gives 10 or 11 once-a-second flags, since the first
  // advance counts as one.
  for (int i = 0; i < 1000; ++i) {
    now += 10;
    seconds += steady.advance(now).onceASecond;
  }
  EXPECT_GE(seconds, 10);
  EXPECT_LE(seconds, 11);
  // finalStep uses the same scale: 20 counts * 0.001 = 0.02 s.
  EXPECT_DOUBLE_EQ(steady.finalStep(now + 20), 0.02);
}

}  // namespace
}  // namespace zelto::camera
