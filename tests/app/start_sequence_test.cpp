// Start-up's order, its stop at the first failure, and what is taken down afterwards.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/start_sequence.h"
#include "app/status_line.h"

namespace zelto {
namespace {

// Tests the start-up sequence through RecordingParts, a StartParts that records each start and
// stop call by name and fails only the step set in failing, with system error 1450. startParts
// must try the steps in a fixed order and stop at the first failure. stopParts takes down the
// hooks, then the controller thread, then the camera thread. Further tests cover step-name lookup,
// the autolaunch switch and the status line's text id.
class RecordingParts final : public StartParts {
 public:
  std::optional<StartStep> failing;
  std::vector<std::string> calls;

  bool start(StartStep step, std::uint32_t& systemError) override {
    calls.push_back("start " + std::string(startStepName(step)));
    // When failing is empty, no step compares equal to it, so every start succeeds.
    if (step != failing) return true;
    systemError = 1450;
    return false;
  }
  void uninstallHooks() override { calls.push_back("uninstall hooks"); }
  void stopControllerThread() override { calls.push_back("stop controller"); }
  void stopCameraThread() override { calls.push_back("stop camera"); }
};

TEST(StartSequence, StartsInOrderAndStopsHooksThenControllerThenCamera) {
  RecordingParts parts;
  EXPECT_FALSE(startParts(parts));
  stopParts(parts);
  EXPECT_EQ((std::vector<std::string>{"start main-window", "start cursor-hider", "start hooks",
                                      "start controller-thread", "start camera-thread", "uninstall hooks",
                                      "stop controller", "stop camera"}),
            parts.calls);
}

TEST(StartSequence, StopsAtTheFirstFailureWithItsMessageAndError) {
  struct Case {
    StartStep failing;
    unsigned messageId;
    std::size_t stepsTried;
  } cases[] = {
      {StartStep::MainWindow, 202, 1},       {StartStep::CursorHider, 205, 2},
      {StartStep::Hooks, 203, 3},            {StartStep::ControllerThread, 206, 4},
      {StartStep::CameraThread, 204, 5},
  };
  for (const Case& c : cases) {
    RecordingParts parts;
    parts.failing = c.failing;
    std::optional<StartFailure> failure = startParts(parts);
    ASSERT_TRUE(failure);
    EXPECT_EQ(c.failing, failure->step);
    EXPECT_EQ(1450u, failure->systemError);
    EXPECT_EQ(c.messageId, startFailureMessageId(failure->step));
    // The count includes the failing step itself, so nothing after it is started: Hooks, third in
    // order, leaves three calls.
    EXPECT_EQ(c.stepsTried, parts.calls.size()) << startStepName(c.failing);
  }
}

TEST(StartSequence, StepNamesRoundTrip) {
  for (StartStep step : kStartSteps) EXPECT_EQ(step, startStepNamed(startStepName(step)));
  EXPECT_FALSE(startStepNamed("camera"));
}

TEST(StartSequence, AutolaunchCountsAnywhereInTheCommandLineInItsOwnCase) {
  struct Case {
    const wchar_t* commandLine;
    bool bySimulator;
  } cases[] = {
      {L"", false},
      {L"/autolaunch", true},
      {L"\"C:\\Zelto\\Zelto.exe\" /autolaunch", true},
      {L"-x /autolaunchnow", true},
      {L"--flag=foo/autolaunch", true},
      {L"/AUTOLAUNCH", false},
      {L"/auto launch", false},
  };
  // The match is a case-sensitive substring: /autolaunchnow and foo/autolaunch count, while
  // /AUTOLAUNCH and a split word do not.
  for (const Case& c : cases) EXPECT_EQ(c.bySimulator, startedBySimulator(c.commandLine));
}

TEST(StatusLine, ShowsModuleOkOnlyWhileTheSimulatorIsUpAndTheModuleActive) {
  struct Case {
    std::uint32_t simState, moduleState;
    unsigned textId;
  } cases[] = {
      {3, 4, 300}, {4, 4, 300}, {2, 4, 0}, {0, 4, 0}, {4, 0, 0}, {4, 1, 0}, {4, 3, 0}, {3, 2, 0},
  };
  // Text 300 needs a simulator state of 3 or 4 and a module state of 4; any other pair, such as
  // 2/4 or 3/2, gives 0.
  for (const Case& c : cases)
    EXPECT_EQ(c.textId, statusLineTextId({c.simState, c.moduleState})) << c.simState << "/" << c.moduleState;
}

}  // namespace
}  // namespace zelto
