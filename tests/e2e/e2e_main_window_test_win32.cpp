// Zelto's main window with the stand-in: the missing-module rule (the module absent, incompatible
// modules beside it, a module that worked once and then went), the question when closing while
// the simulator runs, and a setting and head-tracking choices made with the mouse and still there
// after a restart.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/view_block.h"
#include "common/whole_file.h"
#include "headtrack/head_settings.h"
#include "tests/headtrack/udp_sender_win32.h"
#include "resources/strings.h"
#include "tests/e2e/e2e_flight_win32.h"
#include "tests/support/zelto_window_win32.h"

namespace zelto::e2e {
namespace {

namespace fs = std::filesystem;

// Each test process gets its own message-trace file in the temporary folder, named after its
// process id, so test runs started side by side never read each other's shown messages.
fs::path traceFile() {
  return fs::temp_directory_path() / ("zelto-e2e-messages-" + std::to_string(GetCurrentProcessId()) + ".txt");
}

// Pumps this thread's messages until Zelto has ended or `ms` have passed.
bool waitForZeltoEnd(Flight& flight, DWORD ms) {
  // The deadline is on the 64-bit tick count. The result is read after the loop, so an end that
  // comes during the last pump still counts as success.
  const ULONGLONG end = GetTickCount64() + ms;
  while (flight.zeltoRunning() && GetTickCount64() < end) pumpMessages(50);
  return !flight.zeltoRunning();
}

// A left click as the user's mouse sends it, at a point of the screen.
void clickAt(POINT at) {
  // No MOUSEEVENTF_MOVE or ABSOLUTE flag is set and dx/dy stay zero, so both events act where
  // SetCursorPos just put the cursor. The 300 ms pump lets Zelto handle the click before the next
  // one.
  SetCursorPos(at.x, at.y);
  INPUT input[2] = {};
  input[0].type = input[1].type = INPUT_MOUSE;
  input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, input, sizeof(INPUT));
  pumpMessages(300);
}

// Each case starts a fresh flight. The "incompatible" case installs copies of TestModule.dll under
// the listed names, and its expected text and log line name both of them.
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
    // Zelto must still be running while its error message is unanswered. Once it is answered,
    // Zelto must end within 10 s, and exactly one message may have been shown in all.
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
  // XOR with all ones flips every bit of kViewBlockMagic. The block's first word at offset 0 then
  // holds a value that differs from the magic, which Zelto logs as another Zelto's module.
  const std::uint32_t foreignMagic = kViewBlockMagic ^ 0xFFFFFFFFu;
  ASSERT_TRUE(flight.writeBlock(0, &foreignMagic, sizeof foreignMagic));
  ASSERT_TRUE(flight.waitForLogLine("FS flying, ZeltoFS9.dll another Zelto's", 5000)) << flight.logText();
  // The 4.5 s pump leaves time for the missing-module rule to act if it were going to. None of its
  // signs may appear: no message, no closing, no log line.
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
  // The first close request is answered No and the second Yes. After No, the log line plus 500 ms
  // show that the window stayed. After Yes, the loop ends and Zelto must end, with two questions
  // shown in all.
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
  // The click toggles the flag, so the expected state is the inverse of the flight's setting. The
  // log line to wait for says "on" or "off" to match.
  const bool wanted = !flightSettings()[Setting::InvertPanX];
  ASSERT_TRUE(flight.waitForLogLine(std::string("Setting 'invert pan X' ") + (wanted ? "on" : "off"), 5000))
      << flight.logText();

  ASSERT_TRUE(flight.restartZeltoAsUser());
  // This waits up to 400 × 50 ms = 20 s for the restarted Zelto's window to appear.
  for (int i = 0; i < 400 && !flight.zeltoWindow(); ++i) pumpMessages(50);
  ASSERT_TRUE(flight.zeltoWindow()) << "Zelto started again";
  EXPECT_EQ(0, flight.closeZelto());
  // Loading starts from the defaults. The comparison is against the flight's settings with only
  // InvertPanX changed, so any other flag that changed would fail the test.
  SettingsFlags saved = defaultSettings();
  ASSERT_EQ(SettingsLoad::Read, loadSettings((flight.dataFolder() / L"settings.dat").wstring(), saved));
  SettingsFlags expected = flightSettings();
  expected[Setting::InvertPanX] = wanted;
  EXPECT_EQ(expected, saved) << "the switched setting, and only it, kept through the restart";
}

// The search restarts one character after each hit, so overlapping matches count: "aa" in "aaa"
// gives 2.
std::size_t occurrences(const std::string& text, const std::string& line) {
  std::size_t count = 0;
  for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
  return count;
}

// Over a damaged headtrack.txt, which is kept aside rather than overwritten.
TEST(MainWindowEndToEnd, HeadTrackingTurnedOnWithTheMouseListensIsKeptAndListensAgainAfterARestart) {
  Flight flight({true, flightSettings(), {}});
  // "on=maybe" cannot be parsed, so Zelto starts with head tracking off. Turning it on must then
  // move the file aside as headtrack.txt.damaged with its bytes unchanged.
  const std::string damaged = "Zelto head tracking 1\r\non=maybe\r\n";
  fs::create_directories(flight.dataFolder());
  std::ofstream(flight.dataFolder() / L"headtrack.txt", std::ios::binary) << damaged;
  std::string failure;
  ASSERT_TRUE(flight.start(failure)) << failure;
  EXPECT_TRUE(flight.waitForLogLine("headtrack.txt unreadable: head tracking off", 1000)) << flight.logText();
  HWND window = flight.zeltoWindow();
  ASSERT_TRUE(window);
  const std::optional<POINT> page = flight.zeltoControl("page.3");
  const std::optional<POINT> on = flight.zeltoControl("headtrack.on");
  const std::optional<POINT> invertYaw = flight.zeltoControl("headtrack.invert." + std::to_string(headtrack::kAxisYaw));
  ASSERT_TRUE(page && on && invertYaw);
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(window);
  pumpMessages(300);
  clickAt(*page);
  clickAt(*on);
  ASSERT_TRUE(flight.waitForLogLine("Head tracking on", 5000)) << flight.logText();
  EXPECT_TRUE(flight.waitForLogLine("headtrack.txt damaged: kept as headtrack.txt.damaged", 1000));
  std::vector<std::uint8_t> kept;
  ASSERT_EQ(FileReadStatus::Read,
            readWholeFile((flight.dataFolder() / L"headtrack.txt.damaged").wstring(), 4096, kept));
  EXPECT_EQ(damaged, std::string(kept.begin(), kept.end()));
  ASSERT_TRUE(flight.waitForLogLine("Head tracking listens on 127.0.0.1:4242", 5000)) << flight.logText();
  clickAt(*invertYaw);
  ASSERT_TRUE(flight.waitForLogLine("Head tracking 'invert yaw' on", 5000)) << flight.logText();

  headtrack::UdpSender tracker(4242);
  // The six doubles are x, y, z, yaw, pitch and roll, here 5 degrees of yaw. A datagram is sent
  // every 50 ms, up to 20 of them, until the log shows that the receiver heard the tracker.
  const double head[6] = {0, 0, 0, 5, 0, 0};
  for (int i = 0; i < 20 && flight.logText().find("Head tracker on 127.0.0.1:4242") == std::string::npos; ++i) {
    tracker.send(head, sizeof head);
    pumpMessages(50);
  }
  EXPECT_TRUE(flight.waitForLogLine("Head tracker on 127.0.0.1:4242", 3000)) << "the receiver hears the tracker";

  ASSERT_TRUE(flight.restartZeltoAsUser());
  for (int i = 0; i < 400 && !flight.zeltoWindow(); ++i) pumpMessages(50);
  ASSERT_TRUE(flight.zeltoWindow()) << "Zelto started again";
  // Polling runs for up to 5 s until the second "listens" line appears. Exactly two such lines
  // show one listen per run: once before the restart and once from the saved headtrack.txt.
  for (int i = 0; i < 100 && occurrences(flight.logText(), "Head tracking listens on 127.0.0.1:4242") < 2; ++i)
    pumpMessages(50);
  EXPECT_EQ(2u, occurrences(flight.logText(), "Head tracking listens on 127.0.0.1:4242"))
      << "listening again from headtrack.txt\n" << flight.logText();
  EXPECT_EQ(0, flight.closeZelto());
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(FileReadStatus::Read, readWholeFile((flight.dataFolder() / L"headtrack.txt").wstring(), 4096, bytes));
  // The saved file must parse. It must equal the default settings with only "on" and "invert yaw"
  // set, which are the two choices clicked.
  headtrack::HeadTrackSettings saved;
  ASSERT_TRUE(headtrack::parseHeadTrackSettings(bytes, saved));
  headtrack::HeadTrackSettings expected;
  expected.on = true;
  expected.inverted[headtrack::kAxisYaw] = true;
  EXPECT_EQ(expected, saved) << "the two choices, and only they, kept through the restart";
}

}  // namespace
}  // namespace zelto::e2e
