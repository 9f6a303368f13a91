// One end-to-end flight: the stand-in fs9.exe in a throw-away folder, ZeltoFS9.dll and the launch
// marker in its Modules folder, settings.dat in a data folder of the run's own, Zelto.exe started
// by the module (or by the test, as a user would, when the module is absent), and the user's
// keyboard and mouse sent live with SendInput once Zelto reports the flight settled. Times are
// the stand-in's simulated seconds, read from its trace; every process ends with the object.
#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "common/flat_earth.h"
#include "tests/module/remote_block_win32.h"
#include "tests/support/zelto_window_win32.h"
#include "tests/testbed/standin_harness_win32.h"

namespace zelto::e2e {

struct FlightSetup {
  bool withModule = true;      // ZeltoFS9.dll and the launch marker in Modules\ (Zelto autolaunched)
  SettingsFlags settings;      // written to settings.dat before the start
  std::string scenario;        // the stand-in's own timed commands, if any
};

// The settings of a test flight: logs on, nothing that asks or goes online.
SettingsFlags flightSettings();

// A key as SendInput sends it.
struct Key {
  WORD virtualKey;
  bool extended;
};
inline constexpr Key kShift{VK_SHIFT, false};
inline constexpr Key kLeftArrow{VK_LEFT, true};
inline constexpr Key kUpArrow{VK_UP, true};

// When a held input began and ended, in the stand-in's simulated seconds.
struct Hold {
  double pressedAt;
  double releasedAt;
  double pressedClock = 0;  // the press on the performance counter, in seconds (trace column clock)
};

// The performance counter now, in seconds.
double clockSeconds();

class Flight {
 public:
  explicit Flight(const FlightSetup& setup);
  ~Flight();
  Flight(const Flight&) = delete;
  Flight& operator=(const Flight&) = delete;

  // Starts fs9.exe and finds (or starts) Zelto.exe; then waits for "Flight up and settled",
  // brings the stand-in to the front and puts the pointer over its picture. False with `failure`
  // set when any of it did not happen in time.
  bool start(std::string& failure);

  // The newest trace row's time; -1 before the first row.
  double traceTime() const;
  // Pumps this thread's messages until the trace reaches `seconds`, calling `eachPoll` between
  // looks (false when the trace stalls).
  bool waitUntilTraceTime(double seconds, const std::function<void()>& eachPoll = {});
  bool waitTraceSeconds(double seconds) { return waitUntilTraceTime(traceTime() + seconds); }
  // The whole trace as it stands.
  testbed::TraceTable trace() const;
  // The trace time at which "Flight up and settled" was seen in Zelto's log.
  double settledAt() const { return settledAt_; }

  // Input, as the user's devices send it.
  // Presses the keys in order, holds them for `seconds` of trace time, releases them in reverse.
  Hold holdKeys(std::initializer_list<Key> keys, double seconds, const std::function<void()>& eachPoll = {});
  void sendKey(Key key, bool down);
  void middleButton(bool down);
  void moveMouse(int dx, int dy);
  void turnWheel(int delta);
  // Picks a View menu entry of the stand-in (sim::kMenuItem*), as the user's click does.
  void pickView(unsigned menuItem);
  bool bringSimulatorToFront();
  // Switches a setting on Zelto's settings page with clicks posted to its window.
  void pickSetting(Setting setting);
  // The user brings Zelto's window to the front and clicks the control its layout file names
  // ("page.1", "camera.1", ...) with the mouse; false when the window or the control is not there.
  bool clickInZelto(const std::string& control, int times = 1);
  // Presses and releases a key.
  void tapKey(Key key);
  HWND simulatorWindow() const { return simulatorWindow_; }

  // The stand-in's current view object, read from its process (for values the trace lacks).
  bool readView(std::uint32_t offset, void* out, std::size_t size);
  // The module's aircraft sample in the shared view block, copied whole under its sequence lock;
  // false before the first sample or when no whole copy could be had.
  bool readAircraftSample(GeoPosition& position);

  // Zelto's log lines, without their time and thread prefixes; the whole text for messages.
  std::vector<std::string> logLines() const;
  std::string logText() const;
  bool waitForLogLine(const std::string& line, DWORD timeoutMs);
  std::size_t countLogLines(const std::string& prefix) const;

  bool zeltoRunning() const;
  // Closes the stand-in's window (deinit, exit 0); its exit code, -1 on time-out.
  int closeSimulator();
  // WM_CLOSE to Zelto's main window; its exit code, or -1 when it did not end in time.
  int closeZelto();

  const std::filesystem::path& dataFolder() const { return dataFolder_; }
  const testbed::StandInInstall& install() const { return install_; }
  testbed::StandInInstall& install() { return install_; }
  HWND zeltoWindow() const;
  // Where a control of Zelto's window stands (test::WindowLayout names), in screen pixels.
  std::optional<POINT> zeltoControl(const std::string& name) const;
  // Ends Zelto and starts it again as the user does (same data folder).
  bool restartZeltoAsUser();
  // Writes into the shared view block in the stand-in (offset from the block's start).
  bool writeBlock(std::uint32_t offset, const void* data, std::size_t size);

 private:
  bool findZelto(DWORD timeoutMs);
  bool locateBlock();
  bool startZeltoAsUser();
  void endZelto();
  void keepRecords() const;

  FlightSetup setup_;
  testbed::StandInInstall install_;
  std::filesystem::path dataFolder_;
  std::optional<test::WindowLayout> layout_;
  HANDLE zelto_ = nullptr;
  DWORD zeltoId_ = 0;
  HWND simulatorWindow_ = nullptr;
  double settledAt_ = -1;
  std::optional<module::test::RemoteBlock> remote_;
};

// Runs this thread's messages for `ms` milliseconds (the test's own windows stay responsive).
void pumpMessages(DWORD ms);

}  // namespace zelto::e2e
