// Zelto's main window with the stand-in: the missing-module rule (the module absent, incompatible
// modules beside it, a module that worked once and then went), the question when closing while
// the simulator runs, and a setting switched with the mouse and still there after a restart.
#include <windows.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "common/view_block.h"
#include "resources/strings.h"
#include "tests/e2e/e2e_flight_win32.h"
#include "tests/support/zelto_window_win32.h"

namespace zelto::e2e {
namespace {

namespace fs = std::filesystem;

fs::path traceFile() {
  return fs::temp_directory_path() / ("zelto-e2e-messages-" + std::to_string(GetCurrentProcessId()) + ".txt");
}

// Pumps this thread's messages until Zelto has ended or `ms` have passed.
bool waitForZeltoEnd(Flight& flight, DWORD ms) {
  const ULONGLONG end = GetTickCount64() + ms;
  while (flight.zeltoRunning() && GetTickCount64() < end) pumpMessages(50);
  return !flight.zeltoRunning();
}

// A left click as the user's mouse sends it, at a point of the screen.
void clickAt(POINT at) {
  SetCursorPos(at.x, at.y);
  INPUT input[2] = {};
  input[0].type = input[1].type = INPUT_MOUSE;
  input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, input, sizeof(INPUT));
  pumpMessages(300);
}

TEST(MainWindowEndToEnd, FlyingWithoutTheModuleClosesZeltoAfterSayingWhy) {
  const struct {
    const char* name;
    std::vector<const wchar_t*> incompatible;  // copies of a plain module under these names
    std::wstring text;
    std::string logLine;
  } cases[] = {
      {"no module", {}, std::wstring(stringText(301)),
       "FS runs without ZeltoFS9.dll (or with another Zelto's): Zelto closes"},
      {"incompatible modules", {L"ActiveCamera2004.dll", L"F1_view.dll"},
       formatString(302, L"F1_view.dll, ActiveCamera2004.dll"),
       "FS runs without ZeltoFS9.dll, beside F1_view.dll, ActiveCamera2004.dll: Zelto closes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::MessageTrace messages(traceFile());
    Flight flight({false, flightSettings(), {}});
    for (const wchar_t* name : c.incompatible) ASSERT_TRUE(flight.install().addModule(L"TestModule.dll", name));
    std::string failure;
    ASSERT_TRUE(flight.start(failure)) << failure;
    const std::optional<test::ShownMessage> shown = messages.next();
    ASSERT_TRUE(shown) << flight.logText();
    EXPECT_EQ(3, shown->kind) << "an error";
    EXPECT_EQ(c.text, shown->text);
    EXPECT_EQ(1u, flight.countLogLines(c.logLine)) << flight.logText();
    EXPECT_TRUE(flight.zeltoRunning()) << "Zelto waits for the user to read why";
    test::answerMessage(flight.zeltoWindow());
    EXPECT_TRUE(waitForZeltoEnd(flight, 10000));
    EXPECT_EQ(1u, messages.all().size());
  }
}

// The module answers, then its block reads as another Zelto's: the program stays.
TEST(MainWindowEndToEnd, AModuleThatWorkedOnceIsNeverHeldMissing) {
  test::MessageTrace messages(traceFile());
  Flight flight({true, flightSettings(), {}});
  std::string failure;
  ASSERT_TRUE(flight.start(failure)) << failure;
  ASSERT_TRUE(flight.waitForLogLine("FS flying, ZeltoFS9.dll active", 5000)) << flight.logText();
  const std::uint32_t foreignMagic = kViewBlockMagic ^ 0xFFFFFFFFu;
  ASSERT_TRUE(flight.writeBlock(0, &foreignMagic, sizeof foreignMagic));
  ASSERT_TRUE(flight.waitForLogLine("FS flying, ZeltoFS9.dll another Zelto's", 5000)) << flight.logText();
  pumpMessages(4500);
  EXPECT_TRUE(flight.zeltoRunning());
  EXPECT_TRUE(messages.all().empty());
  EXPECT_EQ(0u, flight.countLogLines("FS runs without ZeltoFS9.dll")) << flight.logText();
}

TEST(MainWindowEndToEnd, ClosingWhileTheSimulatorRunsAsksEachTimeAndNoKeepsTheWindow) {
  test::MessageTrace messages(traceFile());
  SettingsFlags settings = flightSettings();
  settings[Setting::AskBeforeClosing] = true;
  Flight flight({true, settings, {}});
  std::string failure;
  ASSERT_TRUE(flight.start(failure)) << failure;
  HWND window = flight.zeltoWindow();
  ASSERT_TRUE(window);
  for (bool answer : {false, true}) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    const std::optional<test::ShownMessage> shown = messages.next();
    ASSERT_TRUE(shown);
    EXPECT_EQ(2, shown->kind) << "a question";
    EXPECT_EQ(std::wstring(stringText(4222)), shown->text);
    test::answerMessage(window, answer);
    if (!answer) {
      ASSERT_TRUE(flight.waitForLogLine("Closing while FS runs: no", 5000)) << flight.logText();
      pumpMessages(500);
      EXPECT_TRUE(flight.zeltoRunning()) << "No keeps the window";
    }
  }
  EXPECT_TRUE(waitForZeltoEnd(flight, 10000));
  EXPECT_EQ(1u, flight.countLogLines("Closing while FS runs: yes")) << flight.logText();
  EXPECT_EQ(2u, messages.all().size()) << "one question per close request";
}

TEST(MainWindowEndToEnd, ASettingSwitchedWithTheMouseIsThereAfterARestart) {
  Flight flight({true, flightSettings(), {}});
  std::string failure;
  ASSERT_TRUE(flight.start(failure)) << failure;
  HWND window = flight.zeltoWindow();
  ASSERT_TRUE(window);
  const std::optional<POINT> page = flight.zeltoControl("page.3");
  const std::optional<POINT> invertX =
      flight.zeltoControl("setting." + std::to_string(static_cast<int>(Setting::InvertPanX)));
  ASSERT_TRUE(page && invertX);
  // The user brings Zelto's window over the simulator's picture.
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(window);
  pumpMessages(300);
  ASSERT_EQ(window, WindowFromPoint(*page)) << "Zelto's window is in front";
  clickAt(*page);
  clickAt(*invertX);
  const bool wanted = !flightSettings()[Setting::InvertPanX];
  ASSERT_TRUE(flight.waitForLogLine(std::string("Setting 'invert pan X' ") + (wanted ? "on" : "off"), 5000))
      << flight.logText();

  ASSERT_TRUE(flight.restartZeltoAsUser());
  for (int i = 0; i < 400 && !flight.zeltoWindow(); ++i) pumpMessages(50);
  ASSERT_TRUE(flight.zeltoWindow()) << "Zelto started again";
  EXPECT_EQ(0, flight.closeZelto());
  SettingsFlags saved = defaultSettings();
  ASSERT_EQ(SettingsLoad::Read, loadSettings((flight.dataFolder() / L"settings.dat").wstring(), saved));
  SettingsFlags expected = flightSettings();
  expected[Setting::InvertPanX] = wanted;
  EXPECT_EQ(expected, saved) << "the switched setting, and only it, kept through the restart";
}

}  // namespace
}  // namespace zelto::e2e
