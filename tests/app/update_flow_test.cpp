// The update flow over a scripted window: each answer and each failure on the way from a finished
// check to Updater.exe, with what is logged, shown and closed.
#include <gtest/gtest.h>

#include <deque>

#include "app/update_flow.h"
#include "common/utf8.h"
#include "resources/strings.h"

namespace zelto {
namespace {

// Drives runUpdateFlow through ScriptedWindow, a port that records every call as an event string
// and answers yes/no questions from a scripted queue. The tests compare the whole event list,
// which checks both the order of logging, prompts and closing and that no extra step happens. A
// question beyond the script throws from answers.at(0), and any answers left over fail the empty
// check.
struct ScriptedWindow : UpdateFlowPort {
  std::deque<bool> answers;
  // These fields set the script: whether Updater.exe is found, whether the simulator runs, whether
  // closing it works, and the error startUpdater returns, with 0 meaning success.
  bool updater = true;
  bool simulator = false;
  bool simulatorCloses = true;
  std::uint32_t startError = 0;
  std::vector<std::string> events;

  void log(const std::string& line) override { events.push_back("log " + line); }
  void restoreWindow() override { events.push_back("restore"); }
  bool askYesNo(const std::wstring& question) override {
    events.push_back("ask " + toUtf8(question));
    const bool answer = answers.at(0);
    answers.pop_front();
    return answer;
  }
  void showInformation(const std::wstring& text) override { events.push_back("information " + toUtf8(text)); }
  void showError(const std::wstring& text) override { events.push_back("error " + toUtf8(text)); }
  bool updaterPresent() override { return updater; }
  bool simulatorRunning() override { return simulator; }
  bool closeSimulator() override {
    events.push_back("close FS");
    return simulatorCloses;
  }
  std::uint32_t startUpdater() override {
    events.push_back("start Updater.exe");
    return startError;
  }
  void closeWindow() override { events.push_back("close Zelto"); }
};

std::string text(unsigned id) { return toUtf8(stringText(id)); }

UpdateResult newer() { return {0, true, {1, 2, 0, 0}, {1, 0, 0, 0}}; }

// Statuses 1, 2, 3 and 7 each give a single log line, with 7 worded like 2; a status of 0 without
// the flag logs only the version. Nothing is asked or shown.
TEST(UpdateFlow, AFailedOrUselessCheckIsOnlyLogged) {
  const struct {
    UpdateResult result;
    std::string line;
  } cases[] = {
      {{1, false, {}, {}}, "Update check: not set up in this build"},
      {{2, false, {}, {}}, "Update check: the server is unreachable"},
      {{3, false, {}, {}}, "Update check: the manifest is not trusted"},
      {{7, false, {}, {}}, "Update check: the server is unreachable"},
      {{0, false, {1, 0, 0, 0}, {1, 0, 0, 0}}, "Update check: Zelto 1.0.0.0"},
  };
  for (const auto& c : cases) {
    ScriptedWindow window;
    runUpdateFlow(c.result, window);
    EXPECT_EQ(window.events, std::vector<std::string>{"log " + c.line});
  }
}

TEST(UpdateFlow, EachAnswerAndFailureOnTheWayToTheUpdater) {
  const std::string offered = "log Update check: Zelto 1.2.0.0 is newer";
  const std::string question = "ask " + toUtf8(formatString(4300, L"1.2.0.0", L"1.0.0.0"));
  // After the offer, a missing Updater.exe gives error 4304 without asking about FS. With FS
  // running, 4301 asks to close it: a no closes Zelto with 4302, and a failed close shows 4303 and
  // closes Zelto. With FS not running, Updater.exe starts at once, and a start error such as 5
  // shows 4305 and leaves Zelto open.
  const struct {
    const char* name;
    std::deque<bool> answers;
    bool updater, simulator, simulatorCloses;
    std::uint32_t startError;
    std::vector<std::string> events;
  } cases[] = {
      {"declined", {false}, true, false, true, 0, {offered, "restore", question, "log Update declined"}},
      {"Updater.exe missing", {true}, false, true, true, 0,
       {offered, "restore", question, "log Updater.exe missing", "error " + text(4304)}},
      {"FS left running", {true, false}, true, true, true, 0,
       {offered, "restore", question, "ask " + text(4301),
        "log Update: FS left running, so Zelto closes without updating", "information " + text(4302),
        "close Zelto"}},
      {"FS would not close", {true, true}, true, true, false, 0,
       {offered, "restore", question, "ask " + text(4301), "log Update: closing FS", "close FS",
        "log Update: FS would not close", "error " + text(4303), "close Zelto"}},
      {"FS closed, Updater.exe started", {true, true}, true, true, true, 0,
       {offered, "restore", question, "ask " + text(4301), "log Update: closing FS", "close FS",
        "start Updater.exe", "log Updater.exe started: Zelto closes", "close Zelto"}},
      {"Updater.exe would not start: Zelto keeps running", {true}, true, false, true, 5,
       {offered, "restore", question, "start Updater.exe", "log Updater.exe could not be started (error 5)",
        "error " + toUtf8(formatString(4305, 5ul))}},
  };
  for (const auto& c : cases) {
    ScriptedWindow window;
    window.answers = c.answers;
    window.updater = c.updater;
    window.simulator = c.simulator;
    window.simulatorCloses = c.simulatorCloses;
    window.startError = c.startError;
    runUpdateFlow(newer(), window);
    EXPECT_EQ(window.events, c.events) << c.name;
    EXPECT_TRUE(window.answers.empty()) << c.name << ": a question too few";
  }
}

// The quoting keeps the path with its spaces as one argument, followed by /fromzelto and the
// process id.
TEST(UpdaterCommandLine, QuotedPathThenTheSwitchAndTheProcessId) {
  EXPECT_EQ(updaterCommandLine(L"C:\\Program Files\\Zelto\\Updater.exe", 4242),
            L"\"C:\\Program Files\\Zelto\\Updater.exe\" /fromzelto 4242");
}

}  // namespace
}  // namespace zelto
