// The order in which start-up brings up the program's parts and shutdown takes them down, and
// the message that tells the user which part failed.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zelto {

// In start order.
enum class StartStep { MainWindow, CursorHider, Hooks, ControllerThread, CameraThread };
inline constexpr StartStep kStartSteps[] = {StartStep::MainWindow, StartStep::CursorHider, StartStep::Hooks,
                                            StartStep::ControllerThread, StartStep::CameraThread};

// The string-table message "Zelto could not ... (error %lu)." for a failed step.
unsigned startFailureMessageId(StartStep step);

// A short name for the step ("camera-thread"), for test switches.
std::string_view startStepName(StartStep step);
std::optional<StartStep> startStepNamed(std::string_view name);

// The parts as start-up drives them. Stopping a part that never started does nothing.
class StartParts {
 public:
  // Brings up one part; on failure `systemError` holds the cause.
  virtual bool start(StartStep step, std::uint32_t& systemError) = 0;
  virtual void uninstallHooks() = 0;
  virtual void stopControllerThread() = 0;
  virtual void stopCameraThread() = 0;

 protected:
  ~StartParts() = default;
};

struct StartFailure {
  StartStep step;
  std::uint32_t systemError;
};

// Starts the parts in order and stops at the first failure, which it returns. What started is
// left running either way: the caller reports the failure first, then calls `stopParts`.
std::optional<StartFailure> startParts(StartParts& parts);

// Hooks first, then the controller thread, then the camera thread: neither thread ever sees a
// half-dismantled program.
void stopParts(StartParts& parts);

// Whether the program was started by the simulator's module: "/autolaunch" anywhere in the
// command line, in this letter case.
bool startedBySimulator(std::wstring_view commandLine);

}  // namespace zelto
