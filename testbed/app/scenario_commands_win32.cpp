// What each scenario command does to the stand-in, and the view menu's picks.
#include "common/path.h"
#include "common/sim_layout.h"
#include "common/utf8.h"
#include "testbed/app/input_injection_win32.h"
#include "testbed/app/standin_win32.h"
#include "testbed/core/aircraft_engines.h"
#include "testbed/core/standin_layout.h"
#include "testbed/core/view_object.h"

namespace zelto::testbed {
namespace {

// The Views menu's entries in their order; "Next View" moves on along it.
struct ViewMenuEntry {
  // A view mode as ViewObject stores it; nextViewMode and commandOf look it up here.
  std::uint32_t mode;
  // The menu resource's item identifier; commandOf adds kRunTimeMenuIdOffset to get the command
  // the window receives.
  unsigned resourceId;
};
// Order matters: nextViewMode cycles cockpit, tower, spot and wraps back to cockpit.
constexpr ViewMenuEntry kViewMenuEntries[] = {
    {sim::kModeCockpit, sim::kMenuItemInterior},
    {sim::kModeTower, sim::kMenuItemStatic},
    {sim::kModeSpot, sim::kMenuItemExterior},
};

// A key of an aircraft.cfg through the system's private-profile reader, as the simulator reads it.
std::optional<std::string> profileValue(const std::wstring& path, const char* section, const char* key) {
  // GetPrivateProfileStringW copies this default when the key is missing, so a result equal to it
  // is reported as absent rather than as a value.
  constexpr wchar_t kAbsent[] = L"\x1";
  // Longer values are cut to this buffer by the API, so at most 511 characters reach the caller.
  wchar_t value[512];
  GetPrivateProfileStringW(fromUtf8(section).value_or(L"").c_str(), fromUtf8(key).value_or(L"").c_str(),
                           kAbsent, value, static_cast<DWORD>(std::size(value)), path.c_str());
  // Compared as a view because the API's result is null-terminated and shorter than the buffer.
  if (std::wstring_view(value) == kAbsent) return std::nullopt;
  return toUtf8(value);
}

std::uint32_t nextViewMode(std::uint32_t mode) {
  for (std::size_t i = 0; i < std::size(kViewMenuEntries); ++i) {
    // Wraps at the end: from spot, (2 + 1) % 3 gives entry 0, cockpit.
    if (kViewMenuEntries[i].mode == mode) return kViewMenuEntries[(i + 1) % std::size(kViewMenuEntries)].mode;
  }
  // A mode missing from the menu, such as a 2D cockpit, moves on to the cockpit view.
  return sim::kModeCockpit;
}

// The command identifier of `mode`'s entry in menu 0 (Views) or 1 (Window).
unsigned commandOf(std::uint32_t mode, int menu) {
  // Window menu commands are numbered by mode from a base, so every mode has one without a table
  // lookup.
  if (menu == 1) return kWindowMenuIdBase + mode;
  for (const ViewMenuEntry& e : kViewMenuEntries) {
    if (e.mode == mode) return e.resourceId + kRunTimeMenuIdOffset;
  }
  // 0 when the mode has no Views entry; pickThroughKeyboard then finds no matching item.
  return 0;
}

// Keys tapped as the user's keyboard sends them.
bool tap(unsigned virtualKey, bool extended, int times = 1) {
  bool sent = true;
  // `sent` goes last in the && so every press and release is still sent after an earlier failure,
  // while the result still reports that failure.
  for (int i = 0; i < times; ++i) sent = sendKey(virtualKey, true, extended) && sendKey(virtualKey, false, extended) && sent;
  return sent;
}

// Gives the word for the log's "Slew %s" line.
const char* onOff(bool on) { return on ? "on" : "off"; }

}  // namespace

// The view the user works in: the undocked one once it was made current.
std::uint8_t* StandIn::currentView() const {
  // Falls back to the main view when the undocked one is closed, even if it was made current.
  return undockedCurrent_ && undocked_ != nullptr ? undocked_ : view_;
}

void StandIn::selectView(std::uint32_t mode) {
  // Acts on the view the user works in, so with the undocked view current the main view's mode is
  // left alone.
  ViewObject view(currentView());
  view.setMode(mode);
  view.setEyeOffset({});  // a new view starts at its base eye point
  log_.line("View mode %u", mode);
}

// As the user's pick does. Posted or sent: the menu bar and the menu are initialised (the menu
// opens), then the command comes. Keys: Alt opens the menu bar, the arrows walk to the entry,
// Enter picks it, all through the system's own menu loop.
void StandIn::pickMenuEntry(const ScenarioCommand& c) {
  // values[0] picks the way in (2 keys, 1 sent, anything else posted); values[1] the menu, 0 Views
  // or 1 Window.
  const int menu = static_cast<int>(c.values[1]);
  const unsigned commandId = commandOf(c.mode, menu);
  HWND window = window_.handle();
  if (c.values[0] == 2) {
    if (!pickThroughKeyboard(menu, commandId)) log_.line("Line %d: the menu keys could not be sent", c.line);
    return;
  }
  // The menu-opening messages go only to a menu the window has; the command itself is sent either
  // way.
  if (window_.viewMenu(menu) != nullptr) {
    // Sent, not posted, so the window's menu setup has finished before the command is sent or
    // posted below.
    SendMessageW(window, WM_INITMENU, reinterpret_cast<WPARAM>(GetMenu(window)), 0);
    SendMessageW(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(window_.viewMenu(menu)),
                 MAKELPARAM(window_.viewMenuPosition(menu), FALSE));
  }
  if (c.values[0] == 1) {
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(commandId, 0), 0);
  } else {
    // Posted: the command waits in the queue and is handled by the loop's next PeekMessage pass,
    // not inside this call.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(commandId, 0), 0);
  }
}

bool StandIn::pickThroughKeyboard(int menu, unsigned commandId) {
  HMENU popup = window_.viewMenu(menu);
  if (popup == nullptr) return false;
  // Counting from -1 leaves the number of further Down presses after the first. With entries A,
  // separator, B, picking B gives 0 at A, separator skipped, 1 at B.
  int steps = -1;  // Down opens the menu on its first entry; separators are passed over
  for (int i = 0; i < GetMenuItemCount(popup); ++i) {
    const UINT id = GetMenuItemID(popup, i);
    // Separators report identifier 0 and are not stopped on by the keyboard, so they add no step.
    if (id != 0) ++steps;
    if (id == commandId) break;
  }
  // Alt selects the menu bar on its first menu, Right moves position times along it, Down opens
  // the popup, further Downs walk to the entry and Enter picks it.
  return tap(VK_MENU, false) && tap(VK_RIGHT, true, static_cast<int>(window_.viewMenuPosition(menu))) &&
         tap(VK_DOWN, true) && tap(VK_DOWN, true, steps) && tap(VK_RETURN, false);
}

void StandIn::onMenuCommand(unsigned commandId) {
  // Every command is logged before the checks, including ones that pick no view.
  log_.line("Menu command 0x%x \"%s\"", commandId, toUtf8(window_.itemText(commandId)).c_str());
  // Before the stages gave a main view, and after shutDown cleared it, a command changes nothing.
  if (view_ == nullptr) return;
  const std::uint32_t pick = window_.pickOf(commandId);
  // "Next View" moves on from the current view's present mode along the menu's order.
  if (pick == MainWindow::kNextViewPick) {
    selectView(nextViewMode(ViewObject(currentView()).mode()));
  } else if (pick != 0) {
    selectView(pick);
  }
}

void StandIn::setUndocked(bool open, std::uint32_t mode) {
  // Opening asks WINDOW.DLL's controls for a new view object; closing only drops the pointer.
  undocked_ = open ? controls_.openUndockedView(mode) : nullptr;
  // A closed undocked view cannot stay current, so the main view becomes current again.
  if (!open && undockedCurrent_) makeCurrent(false);
  log_.line(open ? "Undocked view opened in mode %u" : "Undocked view closed", mode);
}

void StandIn::makeCurrent(bool undocked) {
  // Making the undocked view current needs one that is open; the current choice is then left as it
  // was.
  if (undocked && undocked_ == nullptr) {
    log_.line("No undocked view to make current");
    return;
  }
  undockedCurrent_ = undocked;
  // While a flight loads the controls hold no current view; finishLoadingIfDue hands it over when
  // loading ends.
  if (loadingUntil_ < 0) controls_.setCurrentView(currentView());
  log_.line("Current view: %s", undocked ? "undocked" : "main");
}

void StandIn::loadAircraft(const std::string& folder) {
  // On failure aircraftFolder_ keeps the earlier aircraft, so a later flight reload brings that
  // one back.
  if (!aircraft_.load(joinPath(folder_, sim::kAircraftFolder), folder)) {
    log_.line("Aircraft %s not loaded", folder.c_str());
    return;
  }
  aircraftFolder_ = folder;
  log_.line("Aircraft %s", folder.c_str());
  fitEngines(folder);
}

// The loaded aircraft's engines, from its aircraft.cfg; without one the engines stay as they are.
void StandIn::fitEngines(const std::string& folder) {
  const std::wstring cfg =
      joinPath(joinPath(joinPath(folder_, sim::kAircraftFolder), fromUtf8(folder).value_or(L"")), L"aircraft.cfg");
  // Without the file the engines keep their type and count.
  if (GetFileAttributesW(cfg.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  const EngineFit fit = enginesFromConfig(
      [&](const char* section, const char* key) { return profileValue(cfg, section, key); });
  // Engines that the lookup finds no Engine.N entry for are not counted.
  flight_.engines().fit(fit.type, fit.count);
  log_.line("Engines: %d of type %d", fit.count, fit.type);
}

// A flight loads: no aircraft and no current view until it is done; the views start afresh
// (eye offsets, angles and zoom back to their defaults, the modes kept).
void StandIn::startLoading(double seconds) {
  // The folder is kept in aircraftFolder_, so finishLoadingIfDue loads the same aircraft again.
  aircraft_.unload();
  controls_.setCurrentView(nullptr);
  // Measured on simulated time, so a Stall does not use up the load; loadingUntil_ >= 0 marks a
  // load in progress for makeCurrent, frame, writeTrace and render.
  loadingUntil_ = simSeconds_ + seconds;
  log_.line("Loading the flight");
}

void StandIn::finishLoadingIfDue() {
  // Nothing happens until a load is pending and its time has come, for example 2 s after a Reload
  // 2 at 10 s, from 12 s on.
  if (loadingUntil_ < 0 || simSeconds_ < loadingUntil_) return;
  loadingUntil_ = -1;
  for (std::uint8_t* bytes : {view_, undocked_}) {
    if (bytes == nullptr) continue;
    ViewObject view(bytes);
    // initialise resets the view's fields, so mode and record number are saved first and written
    // back; the zoom record is what initialise is given.
    const std::uint32_t mode = view.mode(), record = view.recordNumber(), zoomRecord = view.zoomRecord();
    view.initialise(zoomRecord);
    view.setMode(mode);
    view.setRecordNumber(record);
  }
  // Brings back the aircraft startLoading unloaded; none when the scenario unloaded it meanwhile.
  if (!aircraftFolder_.empty()) loadAircraft(aircraftFolder_);
  controls_.setCurrentView(currentView());
  log_.line("Flight loaded");
}

void StandIn::execute(const ScenarioCommand& c) {
  // Taken once before the switch, so Eye, Zoom and Record act on the view current when the command
  // starts.
  ViewObject view(currentView());
  FlightControls& controls = flight_.controls();
  const double* v = c.values;
  // Only the input and focus commands set this; the rest keep true and never log the error line
  // below.
  bool sent = true;
  switch (c.kind) {
    case CommandKind::View: selectView(c.mode); break;
    case CommandKind::Menu: pickMenuEntry(c); break;
    case CommandKind::Flight: flight_.place({v[0], v[1], v[2]}, v[3]); break;
    case CommandKind::Speed: flight_.setSpeed(v[0], v[1]); break;
    case CommandKind::Climb: flight_.setClimb(v[0], v[1]); break;
    case CommandKind::Turn: controls.turnDegPerSecond = v[0]; break;
    case CommandKind::Pitch: flight_.setPitch(v[0]); break;
    case CommandKind::Bank: controls.bankDeg = v[0]; break;
    case CommandKind::Ground: flight_.setOnGround(c.on); break;
    case CommandKind::Slew:
      flight_.setSlew(c.on);
      log_.line("Slew %s", onOff(c.on));
      break;
    case CommandKind::Surface: flight_.setSurfaceType(static_cast<int>(v[0])); break;
    case CommandKind::Aircraft: loadAircraft(c.text); break;
    case CommandKind::Unload:
      aircraft_.unload();
      aircraftFolder_.clear();
      log_.line("Aircraft unloaded");
      break;
    // values[0] is the virtual key; `on` presses it, off releases it.
    case CommandKind::Key: sent = sendKey(static_cast<unsigned>(v[0]), c.on, c.extended); break;
    case CommandKind::MouseButton: sent = sendMouseButton(c.button, c.on); break;
    case CommandKind::MouseMove: sent = sendMouseMove(static_cast<int>(v[0]), static_cast<int>(v[1])); break;
    case CommandKind::Wheel: sent = sendWheel(static_cast<int>(v[0])); break;
    case CommandKind::Eye:
      view.setEyeOffset({static_cast<std::int16_t>(v[0]), static_cast<std::int16_t>(v[1]),
                         static_cast<std::int16_t>(v[2])});
      break;
    case CommandKind::Zoom: view.setZoom(static_cast<std::uint16_t>(v[0])); break;
    case CommandKind::Record: view.setRecordNumber(static_cast<std::uint32_t>(v[0])); break;
    case CommandKind::Focus:
      // Other starts the helper if needed and raises it; Sim asks the helper to hand the
      // foreground back to this window.
      sent = c.focus == FocusTarget::Other ? other_.bringToFront(folder_)
                                           : other_.giveFocusTo(window_.handle());
      break;
    case CommandKind::Unknown:
      // Only when SIM1.DLL exports DeclareUnknownVariable; the log line is written either way.
      if (declareUnknown_ != nullptr) declareUnknown_(c.text.c_str());
      log_.line("Variable %s declared unknown", c.text.c_str());
      break;
    case CommandKind::Cursor:
      window_.setPictureCursorHidden(!c.on);
      log_.line("Cursor %s", c.on ? "arrow" : "hidden");
      break;
    case CommandKind::Quit:
      log_.line("Quit");
      quit_ = true;
      break;
    case CommandKind::Undocked: setUndocked(c.on, c.mode); break;
    case CommandKind::Current: makeCurrent(c.on); break;
    case CommandKind::Fps:
      framesPerSecond_ = v[0];
      log_.line("%.0f frames a second", v[0]);
      break;
    case CommandKind::Stall:
      log_.line("Stalled for %.2f s", v[0]);
      // Blocks the UI thread: no messages or frames run, so the next frame's dt covers the whole
      // stall, capped at kMaxCatchUpSeconds.
      Sleep(static_cast<DWORD>(v[0] * 1000));  // no frames and no messages meanwhile
      break;
    case CommandKind::Reload: startLoading(v[0]); break;
    case CommandKind::Wind: flight_.air().setWind(v[0], v[1]); break;
    case CommandKind::Gusts: flight_.air().setGusts(v[0], static_cast<std::uint32_t>(v[1])); break;
    case CommandKind::Engines:
      // Sets type and count directly, unlike fitEngines, which reads them from aircraft.cfg.
      flight_.engines().type = static_cast<int>(v[0]);
      flight_.engines().count = static_cast<int>(v[1]);
      break;
    case CommandKind::Rpm: flight_.engines().setRpm(static_cast<int>(v[0]), v[1], v[2]); break;
    case CommandKind::Combustion: flight_.engines().setCombustion(static_cast<int>(v[0]), c.on); break;
    case CommandKind::Alpha: flight_.holdAlpha(v[0], v[1]); break;
    case CommandKind::StallWarning:
      flight_.setStallWarning(static_cast<StallWarningMode>(c.mode), v[0]);
      break;
    case CommandKind::Touchdown:
      flight_.touchDownIn(v[0], v[1]);
      log_.line("Touchdown at %.2f m/s in %.2f s", v[0], v[1]);
      break;
    case CommandKind::ZoomFactor:
      controls_.setZoomFactor(static_cast<float>(v[0]));
      log_.line("Zoom factor %g", v[0]);
      break;
    case CommandKind::ZoomValues:
      controls_.setZoomValues(static_cast<std::int32_t>(v[0]), static_cast<std::int32_t>(v[1]));
      log_.line("Zoom values %d %d", static_cast<int>(v[0]), static_cast<int>(v[1]));
      break;
  }
  // GetLastError is read here, after the switch, and may report a call other than the failed send.
  if (!sent) log_.line("Line %d: the input could not be sent (error %lu)", c.line, GetLastError());
}

}  // namespace zelto::testbed
