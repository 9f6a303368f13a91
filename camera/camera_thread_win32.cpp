// The camera thread: a 10 ms wait on the stop event under a 1 ms timer resolution, so that the
// camera runs about 100 ticks a second; dt comes from the performance counter.
#include <windows.h>

#include <process.h>

#include "app/safe_library_win32.h"
#include "camera/camera_thread.h"
#include "common/performance_counter_win32.h"

namespace zelto::camera {

namespace {

constexpr DWORD kTickIntervalMs = 10;
constexpr UINT kTimerResolutionMs = 1;

// The system timer's resolution, raised for the thread's life. winmm.dll is not one of the
// system's known DLLs, so it is loaded from the system folder only; without it the waits are
// merely coarser. It stays loaded, as for the click sound: its timer and sound threads may
// outlive the call that started them.
class TimerResolution {
 public:
  TimerResolution() {
    HMODULE winmm = residentSystemLibrary(L"winmm.dll");
    if (!winmm) return;
    PeriodFunction begin = nullptr;
    set_ = resolveFunction(winmm, "timeBeginPeriod", begin) && resolveFunction(winmm, "timeEndPeriod", end_) &&
           begin(kTimerResolutionMs) == 0;  // TIMERR_NOERROR
  }
  ~TimerResolution() {
    if (set_) end_(kTimerResolutionMs);
  }
  TimerResolution(const TimerResolution&) = delete;
  TimerResolution& operator=(const TimerResolution&) = delete;

 private:
  using PeriodFunction = UINT(WINAPI*)(UINT);
  PeriodFunction end_ = nullptr;
  bool set_ = false;
};

}  // namespace

struct CameraThread::Platform {
  HANDLE stopEvent = nullptr;
  HANDLE thread = nullptr;
  TickTarget* target = nullptr;

  static unsigned __stdcall body(void* argument) {
    static_cast<Platform*>(argument)->run();
    return 0;
  }

  void run() {
    const TimerResolution resolution;
    TickClock clock(counterNow(), secondsPerCounterTick());
    while (WaitForSingleObject(stopEvent, kTickIntervalMs) == WAIT_TIMEOUT) {
      const std::int64_t now = counterNow();
      const TickClock::Step step = clock.advance(now);
      target->tick(now, step.onceASecond, false, step.dt);
    }
    const std::int64_t now = counterNow();
    target->tick(now, false, true, clock.finalStep(now));
    target->finish();
  }
};

CameraThread::CameraThread() = default;
CameraThread::~CameraThread() { stop(); }

bool CameraThread::start(TickTarget& target) {
  if (platform_) return true;
  auto platform = std::make_unique<Platform>();
  platform->target = &target;
  platform->stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!platform->stopEvent) return false;
  const std::uintptr_t thread =
      _beginthreadex(nullptr, 0, &Platform::body, platform.get(), 0, nullptr);
  if (thread == 0) {
    CloseHandle(platform->stopEvent);
    return false;
  }
  platform->thread = reinterpret_cast<HANDLE>(thread);
  platform_ = std::move(platform);
  return true;
}

void CameraThread::stop() {
  if (!platform_) return;
  SetEvent(platform_->stopEvent);
  WaitForSingleObject(platform_->thread, INFINITE);
  CloseHandle(platform_->thread);
  CloseHandle(platform_->stopEvent);
  platform_.reset();
}

bool CameraThread::running() const { return platform_ != nullptr; }

}  // namespace zelto::camera
