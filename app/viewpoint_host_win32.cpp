/*
 * Ties the viewpoint store and its operations to the camera engine, the input hooks, the
 * controller thread and the user's dialogs. start builds the store, the operations and the page
 * models in that order, since each later object holds the earlier ones. Until start has run,
 * statusTick, runCommand and goToViewpoint do nothing. Each status tick follows the aircraft and
 * the airports, updates the operations' surroundings and writes pending store changes. It then
 * publishes bindings, effect levels and selection, each only when it differs from what was last
 * handed over.
 */
#include "app/viewpoint_host_win32.h"

#include "app/app_folders.h"
#include "app/fault_injection.h"
#include "resources/strings.h"
#include "viewpoints/effect_levels_record.h"

namespace zelto {
namespace {

constexpr unsigned kTitleText = 103;
constexpr std::uint32_t kSimulatorFlying = 4;
constexpr std::uint32_t kModuleActive = 4;

}  // namespace

void ViewpointHost::Dialogs::show(const std::wstring& text) {
  // The text is traced whichever of the two then shows it.
  traceShownMessage(0, text);
  if (inWindow) return inWindow->show(text);
  MessageBoxW(window, text.c_str(), std::wstring(stringText(kTitleText)).c_str(), MB_ICONINFORMATION);
}

bool ViewpointHost::Dialogs::askYesNo(const std::wstring& question) {
  traceShownMessage(2, question);
  if (inWindow) return inWindow->askYesNo(question);
  return MessageBoxW(window, question.c_str(), std::wstring(stringText(kTitleText)).c_str(),
                     MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void ViewpointHost::useWindowDialogs(ui::WidgetHost& host, ui::CaptureInput& capture) {
  // From here on, the ask calls that used to read as cancelled reach the in-window dialogs.
  dialogs_.inWindow.emplace(host, dialogs_.files, capture);
}

ViewpointHost::ViewpointHost(camera::CameraEngine& camera, input::HookState& hooks,
                             input::ControllerInput& controllers)
    : engine_(camera), hooks_(hooks), controllers_(controllers), camera_(camera), airports_(camera_, camera.runwayList()) {}

void ViewpointHost::start(HWND window, const std::optional<std::wstring>& dataFolder) {
  dialogs_.window = window;
  dialogs_.files.setOwner(window);
  dataFolder_ = dataFolder.value_or(std::wstring());
  store_.emplace(dataFolder.value_or(std::wstring()), createFolder, camera_, dialogs_);
  store_->loadStatic();
  // The lambda captures this. The host cannot be copied, so the pointer keeps naming this host.
  operations_.emplace(*store_, camera_, dialogs_, [this] { return hooks_.table().lists(); });
  operations_->setAirportCameras(&airports_);
  cameraModel_.emplace(*store_);
  effectsModel_.emplace(*store_, [this] { return engine_.readStatus(); }, [this] { publishEffectLevels(); });
  pageSource_.emplace(*store_, *operations_, airports_, camera_);
  publishBindings();
}

// A new aircraft, or none, loads its viewpoints; the first tick without one loads nothing.
void ViewpointHost::followAircraft() {
  const std::optional<camera::IdentifiedAircraft> aircraft = engine_.readAircraft();
  const std::wstring name = aircraft ? aircraft->identity.name : std::wstring();
  // aircraftShown_ starts with no value, so a first tick without an aircraft returns here. After
  // an aircraft leaves, aircraftShown_ holds an empty name, which matches the empty name of later
  // ticks without one. For example: none, none loads nothing; A loads A; none then loads nullopt;
  // a further none loads nothing.
  if (aircraftShown_ == name || (!aircraftShown_ && !aircraft)) return;
  aircraftShown_ = name;
  if (aircraft) {
    store_->loadAircraft(aircraft->identity);
  } else {
    store_->loadAircraft(std::nullopt);
  }
  operations_->refresh();
}

void ViewpointHost::statusTick(const LinkReport& link) {
  if (!operations_) return;
  followAircraft();
  ViewpointSurroundings surroundings;
  surroundings.flying = link.simState == kSimulatorFlying;
  surroundings.moduleActive = link.moduleState == kModuleActive;
  const AircraftPosition position = engine_.readAircraftPosition();
  // Without a valid position, the surroundings keep their own default for aircraftPosition.
  if (position.valid) surroundings.aircraftPosition = position.position;
  followAirports(surroundings);
  operations_->setSurroundings(surroundings);
  store_->flush();
  publishBindings();
  publishEffectLevels();
  publishSelection();
}

void ViewpointHost::followAirports(const ViewpointSurroundings& surroundings) {
  airportReading_.start(engine_.readSimulatorFolder(), dataFolder_);
  airports_.refreshAround(airportReading_.database(), surroundings.aircraftPosition, surroundings.flying,
                          surroundings.moduleActive);
  pageSource_->setAirportReading(airportReading_.state(), airportReading_.progress().percent());
}

void ViewpointHost::runCommand(std::uint32_t command) {
  if (!operations_) return;
  operations_->runCommand(command);
  // Published at once, so any binding change from the command reaches the hooks and controllers
  // without waiting for the next tick.
  publishBindings();
}

void ViewpointHost::goToViewpoint(std::uint32_t viewpointId) {
  if (operations_) operations_->goToViewpointById(viewpointId);
}

void ViewpointHost::stop() {
  dialogs_.window = nullptr;  // the window is going: a last message stands on its own
  dialogs_.files.setOwner(nullptr);
  // With the in-window dialogs gone, later asks read as cancelled and later messages use message
  // boxes.
  dialogs_.inWindow.reset();
  if (store_) store_->unloadAircraft();
}

// The levels the user set reach the camera; unchanged ones are not handed over again.
void ViewpointHost::publishEffectLevels() {
  const camera::EffectLevelsRecord record = effectLevelsRecord(*store_, engine_.readStatus());
  // The first call always hands a record over, because none is stored yet.
  if (levelsPublished_ && sameEffectLevelsRecord(*levelsPublished_, record)) return;
  engine_.setEffectLevels(record);
  levelsPublished_ = record;
}

void ViewpointHost::publishSelection() {
  camera::ViewpointSelection selection = operations_->selection();
  if (selectionPublished_ == selection) return;
  engine_.setViewpointSelection(selection);
  selectionPublished_ = std::move(selection);
}

input::ControllerBindings ViewpointHost::controllerBindings(const input::BindingLists& lists) const {
  // Pairs the given lists with the buttons last published, not with the operations' current ones.
  return {lists, buttonsPublished_};
}

void ViewpointHost::publishBindings() {
  std::vector<input::ViewpointKeyBinding> keys = operations_->keyBindings();
  std::vector<input::ViewpointButtonBinding> buttons = operations_->buttonBindings();
  // The buttons are handed over together with the hooks table's current lists.
  if (keys != keysPublished_) {
    keysPublished_ = std::move(keys);
    hooks_.table().setViewpointBindings(keysPublished_);
  }
  if (buttons != buttonsPublished_) {
    buttonsPublished_ = std::move(buttons);
    controllers_.updateBindings({hooks_.table().lists(), buttonsPublished_});
  }
}

}  // namespace zelto
