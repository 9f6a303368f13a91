/*
 * Maps each start step to its short name and failure message, runs the parts' start calls in step
 * order, and stops the started parts.
 */
#include "app/start_sequence.h"

namespace zelto {
namespace {

struct StepInfo {
  StartStep step;
  std::string_view name;
  unsigned messageId;
};

// Must stay in StartStep order, because infoOf indexes it by the enum's value.
constexpr StepInfo kStepInfo[] = {
    {StartStep::MainWindow, "main-window", 202},
    {StartStep::CursorHider, "cursor-hider", 205},
    {StartStep::Hooks, "hooks", 203},
    {StartStep::ControllerThread, "controller-thread", 206},
    {StartStep::CameraThread, "camera-thread", 204},
};

const StepInfo& infoOf(StartStep step) { return kStepInfo[static_cast<int>(step)]; }

}  // namespace

unsigned startFailureMessageId(StartStep step) { return infoOf(step).messageId; }

std::string_view startStepName(StartStep step) { return infoOf(step).name; }

std::optional<StartStep> startStepNamed(std::string_view name) {
  // An exact, case-sensitive match; an unknown name gives nullopt.
  for (const StepInfo& info : kStepInfo)
    if (info.name == name) return info.step;
  return std::nullopt;
}

std::optional<StartFailure> startParts(StartParts& parts) {
  for (StartStep step : kStartSteps) {
    // Reset for each step, so a failure reports only what that step's start left in it.
    std::uint32_t error = 0;
    if (!parts.start(step, error)) return StartFailure{step, error};
  }
  return std::nullopt;
}

void stopParts(StartParts& parts) {
  parts.uninstallHooks();
  parts.stopControllerThread();
  parts.stopCameraThread();
}

bool startedBySimulator(std::wstring_view commandLine) {
  return commandLine.find(L"/autolaunch") != std::wstring_view::npos;
}

}  // namespace zelto
