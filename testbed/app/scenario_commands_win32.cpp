// What each scenario command does to the stand-in, and the view menu's picks.
#include "common/path.h"
#include "common/sim_layout.h"
#include "testbed/app/input_injection_win32.h"
#include "testbed/app/standin_win32.h"
#include "testbed/core/standin_layout.h"
#include "testbed/core/view_object.h"

namespace zelto::testbed {
namespace {

struct ViewMenuEntry {
  std::uint32_t mode;
  unsigned commandId;
};
constexpr ViewMenuEntry kViewMenuEntries[] = {
    {sim::kModeCockpit, sim::kMenuItemInterior},
    {sim::kModeTower, sim::kMenuItemStatic},
    {sim::kModeSpot, sim::kMenuItemExterior},
};

// The view that "Next View" moves on to.
std::uint32_t nextViewMode(std::uint32_t mode) {
  for (std::size_t i = 0; i < std::size(kViewMenuEntries); ++i) {
    if (kViewMenuEntries[i].mode == mode) return kViewMenuEntries[(i + 1) % std::size(kViewMenuEntries)].mode;
  }
  return sim::kModeCockpit;
}

const char* onOff(bool on) { return on ? "on" : "off"; }

}  // namespace

void StandIn::selectView(std::uint32_t mode) {
  ViewObject view(view_);
  view.setMode(mode);
  view.setEyeOffset({});  // a new view starts at its base eye point
  log_.line("View mode %u", mode);
}

// As the user's pick does: the menu bar and the View menu are initialised (the menu opens), then
// the command is posted to the window.
void StandIn::pickMenuEntry(std::uint32_t mode) {
  unsigned commandId = 0;
  for (const ViewMenuEntry& e : kViewMenuEntries) {
    if (e.mode == mode) commandId = e.commandId;
  }
  HWND window = window_.handle();
  if (window_.viewMenu() != nullptr) {
    SendMessageW(window, WM_INITMENU, reinterpret_cast<WPARAM>(GetMenu(window)), 0);
    SendMessageW(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(window_.viewMenu()),
                 MAKELPARAM(window_.viewMenuPosition(), FALSE));
  }
  PostMessageW(window, WM_COMMAND, MAKEWPARAM(commandId, 0), 0);
}

void StandIn::onMenuCommand(unsigned commandId) {
  log_.line("Menu command 0x%x", commandId);
  if (view_ == nullptr) return;
  if (commandId == kMenuItemNextView) {
    selectView(nextViewMode(ViewObject(view_).mode()));
    return;
  }
  for (const ViewMenuEntry& e : kViewMenuEntries) {
    if (e.commandId == commandId) selectView(e.mode);
  }
}

void StandIn::execute(const ScenarioCommand& c) {
  ViewObject view(view_);
  FlightControls& controls = flight_.controls();
  const double* v = c.values;
  bool sent = true;
  switch (c.kind) {
    case CommandKind::View: selectView(c.mode); break;
    case CommandKind::Menu: pickMenuEntry(c.mode); break;
    case CommandKind::Flight: flight_.place({v[0], v[1], v[2]}, v[3]); break;
    case CommandKind::Speed: controls.speedKnots = v[0]; break;
    case CommandKind::Climb: controls.climbFpm = v[0]; break;
    case CommandKind::Turn: controls.turnDegPerSecond = v[0]; break;
    case CommandKind::Pitch: controls.pitchDeg = v[0]; break;
    case CommandKind::Bank: controls.bankDeg = v[0]; break;
    case CommandKind::Ground: flight_.setOnGround(c.on); break;
    case CommandKind::Slew:
      flight_.setSlew(c.on);
      log_.line("Slew %s", onOff(c.on));
      break;
    case CommandKind::Surface: flight_.setSurfaceType(static_cast<int>(v[0])); break;
    case CommandKind::Aircraft:
      if (!aircraft_.load(joinPath(folder_, sim::kAircraftFolder), c.text)) {
        log_.line("Aircraft %s not loaded", c.text.c_str());
      } else {
        log_.line("Aircraft %s", c.text.c_str());
      }
      break;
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
      sent = c.focus == FocusTarget::Other ? other_.bringToFront(folder_)
                                           : other_.giveFocusTo(window_.handle());
      break;
    case CommandKind::Unknown:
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
  }
  if (!sent) log_.line("Line %d: the input could not be sent (error %lu)", c.line, GetLastError());
}

}  // namespace zelto::testbed
