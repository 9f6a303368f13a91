// The camera thread: wakes about every 10 ms and runs one tick of its target, with the time
// step measured on the performance counter (TickClock keeps the time portably).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

namespace zelto::camera {

// What the camera thread drives.
class TickTarget {
 public:
  // One tick at counter value `nowCounter`. `final` is the last tick before the thread stops.
  virtual void tick(std::int64_t nowCounter, bool onceASecond, bool final, double dt) = 0;
  // After the final tick: let go of everything held in the simulator.
  virtual void finish() = 0;

 protected:
  ~TickTarget() = default;
};

inline constexpr double kMaxTickSeconds = 0.1;  // a stall or a suspended machine counts this long

// Turns counter readings into the ticks' time steps and once-a-second flags. The first tick
// counts as a once-a-second tick.
class TickClock {
 public:
  struct Step {
    double dt;
    bool onceASecond;
  };

  TickClock(std::int64_t startCounter, double secondsPerCount)
      : last_(startCounter), secondsPerCount_(secondsPerCount) {}

  Step advance(std::int64_t nowCounter) {
    const double dt =
        std::clamp(static_cast<double>(nowCounter - last_) * secondsPerCount_, 0.0, kMaxTickSeconds);
    last_ = nowCounter;
    accumulator_ += dt;
    const bool onceASecond = accumulator_ >= 1.0;
    if (onceASecond) accumulator_ = 0;
    return {dt, onceASecond};
  }

  // The time step up to `nowCounter` for the final tick, without touching the accumulator.
  double finalStep(std::int64_t nowCounter) const {
    return std::clamp(static_cast<double>(nowCounter - last_) * secondsPerCount_, 0.0, kMaxTickSeconds);
  }

 private:
  std::int64_t last_;
  double secondsPerCount_;
  double accumulator_ = 1.0;
};

// Runs a TickTarget on a thread of its own: Win32 in the program (camera_thread_win32.cpp), a
// standard-library twin for native tests (camera_thread_posix.cpp).
class CameraThread {
 public:
  CameraThread();
  CameraThread(const CameraThread&) = delete;
  CameraThread& operator=(const CameraThread&) = delete;
  ~CameraThread();  // stops a thread still running

  // True when the thread runs (already or now); false when it cannot be started.
  bool start(TickTarget& target);
  // Signals the thread and waits until it has run its final tick, finished and ended.
  void stop();
  bool running() const;

 private:
  struct Platform;
  std::unique_ptr<Platform> platform_;
};

}  // namespace zelto::camera
