// The camera thread on the standard library, for native tests: the same loop as the Win32 one,
// with the steady clock in nanoseconds as its counter.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "camera/camera_thread.h"

namespace zelto::camera {

namespace {

// The wait's timeout between ticks; each tick's own run time comes on top of it, so ticks are at
// least this far apart.
constexpr auto kTickInterval = std::chrono::milliseconds(10);
// Counter values are nanoseconds, so a counter difference times this gives seconds for TickClock.
constexpr double kSecondsPerCount = 1e-9;

// Reads the steady clock's time since its epoch in nanoseconds; only differences between readings
// are used.
std::int64_t counterNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

struct CameraThread::Platform {
  std::mutex mutex;
  std::condition_variable wake;
  bool stopRequested = false;
  std::thread thread;

  void run(TickTarget& target) {
    TickClock clock(counterNow(), kSecondsPerCount);
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate is checked before waiting and on each wake: once stopRequested is set, the
    // wait returns true and the loop ends, otherwise a timeout returns false and one tick runs.
    while (!wake.wait_for(lock, kTickInterval, [this] { return stopRequested; })) {
      // The mutex is released during the tick so that stop() can set the flag meanwhile; the flag
      // is then seen at the next wait.
      lock.unlock();
      const std::int64_t now = counterNow();
      const TickClock::Step step = clock.advance(now);
      target.tick(now, step.onceASecond, false, step.dt);
      lock.lock();
    }
    lock.unlock();
    const std::int64_t now = counterNow();
    // The final tick takes finalStep, so it never counts as a once-a-second tick and leaves the
    // accumulator alone.
    target.tick(now, false, true, clock.finalStep(now));
    target.finish();
  }
};

CameraThread::CameraThread() = default;
CameraThread::~CameraThread() { stop(); }

bool CameraThread::start(TickTarget& target) {
  // A second start while running changes nothing and ignores the new target.
  if (platform_) return true;
  platform_ = std::make_unique<Platform>();
  // The thread holds a raw pointer to Platform; stop() joins before resetting platform_, so the
  // pointer outlives the thread.
  platform_->thread = std::thread([p = platform_.get(), &target] { p->run(target); });
  return true;
}

void CameraThread::stop() {
  if (!platform_) return;
  {
    std::lock_guard<std::mutex> lock(platform_->mutex);
    platform_->stopRequested = true;
  }
  platform_->wake.notify_all();
  platform_->thread.join();
  platform_.reset();
}

bool CameraThread::running() const { return platform_ != nullptr; }

}  // namespace zelto::camera
