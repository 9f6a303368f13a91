/*
 * Builds and runs the main window. create() loads the settings, pages, bindings and head tracking
 * in a fixed order, then starts the status timer; each tick refreshes the pages, keeps the launch
 * marker up and applies the missing-module rule. messageHook routes timers, tray clicks, input
 * commands and update results to their handlers. Changes from the settings page are logged,
 * applied and, when a data folder exists, saved. Every close passes through closeRequested, which
 * holds requests back during a modal run and asks first while the simulator runs.
 */
#include "app/main_window_win32.h"

#include <mmsystem.h>

#include "app/app_folders.h"
#include "app/fault_injection.h"
#include "app/log.h"
#include "app/safe_library_win32.h"
#include "common/path.h"
#include "common/whole_file.h"
#include "module/incompatible_modules.h"
#include "resources/strings.h"

namespace zelto {
namespace {

constexpr unsigned kTitleText = 103;
constexpr unsigned kCloseQuestionText = 4222;
constexpr unsigned kSettingsUnreadableText = 4223;
constexpr unsigned kKeysBindUnreadableText = 968;
constexpr unsigned kSettingsNotSavedText = 4224;
constexpr unsigned kHeadTrackNotSavedText = 4256;
constexpr std::size_t kHeadTrackFileLimit = 4096;
constexpr int kLargeIconResource = 107;
constexpr int kSmallIconResource = 108;
constexpr std::uint32_t kSimulatorNotRunning = 0;
// Command messages whose id is at or above this count are consumed without running anything.
constexpr WPARAM kCommandIdCount = 23;
constexpr int kClickSoundResource = 174;

HICON loadIcon(HINSTANCE instance, int resource, int sizeMetric) {
  // The system metric's width is used for both sides. A failed load gives null, which setIcons and
  // the destructor check.
  const int size = GetSystemMetrics(sizeMetric);
  return static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(resource), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

std::wstring text(unsigned id) { return std::wstring(stringText(id)); }

bool isFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

MainWindow::MainWindow(HINSTANCE instance, camera::CameraEngine& camera, input::InputExchange& exchange,
                       input::HookState& hooks, input::ControllerInput& controllers, LinkReportSource& link,
                       HeadTracking& headTracking)
    : instance_(instance),
      camera_(camera),
      exchange_(exchange),
      hooks_(hooks),
      controllers_(controllers),
      link_(link),
      headTracking_(headTracking),
      viewpoints_(camera, hooks, controllers),
      capture_(hooks, controllers),
      keybinds_(hooks, controllers,
                {[this] { return viewpoints_.viewpointTriggers(); },
                 [this](const input::BindingLists& lists) { return viewpoints_.controllerBindings(lists); }}) {}

MainWindow::~MainWindow() {
  // Destroying the window here runs windowDestroying through WM_DESTROY while every member is
  // still alive. The icons are destroyed only after the window no longer uses them.
  if (handle()) DestroyWindow(handle());
  detachLayers();  // the layer is a member: it goes before the toolkit's window does
  if (largeIcon_) DestroyIcon(largeIcon_);
  if (smallIcon_) DestroyIcon(smallIcon_);
}

bool MainWindow::create(int showCommand, DWORD& systemError) {
  // Cleared first, so a failure that sets no error reports 0 rather than an earlier code.
  SetLastError(0);
  if (!WidgetWindow::create(text(kTitleText), ui::kMainWindowDesignSize, layer_)) {
    systemError = GetLastError();
    return false;
  }
  setIcons();
  capture_.setWindow(handle());
  taskbarCreatedMessage_ = RegisterWindowMessageW(L"TaskbarCreated");
  // The handle is published in the input exchange as 32 bits and reset to 0 in windowDestroying.
  exchange_.mainWindow.store(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle())));
  programPath_ = programPath();
  buildPages();

  // This also decides dataFolder_, on which everything below that reads or saves a file depends.
  const SettingsLoad loaded = loadSettingsFile();
  // Defaults that stand in for the user's settings do not decide the launch marker.
  if (loaded == SettingsLoad::Unreadable || !dataFolder_) launchMarker_.hold();
  if (settingsFlags_[Setting::StartOnTop])
    SetWindowPos(handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  applySettings();
  settingsPage_->showSettings(settingsFlags_);
  ShowWindow(handle(), showCommand);
  viewpoints_.useWindowDialogs(*this, capture_);
  // The store is started before the pages over it, the bindings (which need its controller
  // bindings) and the key bindings page (which needs the loaded bindings).
  viewpoints_.start(handle(), dataFolder_);
  buildStorePages();
  const input::KeysBindStatus bindings = loadBindings();
  buildKeybindsPage();
  loadHeadTracking();
  settingsPage_->showHeadTracking(headTrack_);
  headTracking_.apply(headTrack_);
  layer_.showPage(injectedStartPage().value_or(ui::PageId::Viewpoints));

  // The first tick runs at once, so the pages and status line show the link's state before the
  // first 250 ms have passed.
  statusTick();
  SetTimer(handle(), kStatusTimer, kStatusTickMs, nullptr);
  // Written only after every page exists and the window is shown, so the layout is the final one.
  writeLayoutFile();
  // Warnings come after the window is up and ticking, each as its own modal message.
  if (loaded == SettingsLoad::Unreadable) {
    logf("settings.dat unreadable: the defaults");
    showMessage(ui::MessageKind::Warning, text(kSettingsUnreadableText));
  }
  if (bindings == input::KeysBindStatus::Unreadable) {
    logf("keys.bind unreadable: the default bindings");
    showMessage(ui::MessageKind::Warning, text(kKeysBindUnreadableText));
  }
  if (settingsFlags_[Setting::CheckForUpdates]) startUpdateCheck();
  return true;
}

void MainWindow::startUpdateCheck() {
  // The result comes back to this window as kUpdateCheckedMessage.
  const DWORD error = updateCheck_.start(handle(), kUpdateCheckedMessage, programPath_);
  if (error) logf("The update check could not start (error %lu)", static_cast<unsigned long>(error));
}

// Test build: the page to show first, instead of the viewpoints.
std::optional<ui::PageId> MainWindow::injectedStartPage() {
  const std::optional<int> page = zelto::injectedStartPage();
  // A missing or out-of-range page falls back to the viewpoints.
  if (!page || *page < 0 || *page >= ui::kPageIdCount) return std::nullopt;
  return static_cast<ui::PageId>(*page);
}

// Test build: where the controls that tests click stand.
void MainWindow::writeLayoutFile() const {
  const std::optional<std::wstring> file = injectedLayoutFile();
  if (!file) return;
  std::string lines;
  const auto line = [&](const std::string& name, const ui::Rect& r) {
    lines += name + " " + std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
             std::to_string(r.height) + "\n";
  };
  RECT client{};
  GetClientRect(handle(), &client);
  POINT origin{0, 0};
  ClientToScreen(handle(), &origin);
  // The client area's left and top are 0, so its right and bottom are its size, and the origin
  // places it on the screen.
  line("client", {origin.x, origin.y, client.right, client.bottom});  // on the screen
  for (int i = 0; i < ui::kPageIdCount; ++i) {
    const auto id = static_cast<ui::PageId>(i);
    // Only pages that were added are listed, each under its PageId index.
    if (layer_.page(id)) line("page." + std::to_string(i), layer_.selector()->segmentRect(layer_.segmentOf(id)));
  }
  for (std::size_t i = 0; i < kSettingCount; ++i)
    line("setting." + std::to_string(i), settingsPage_->settingSwitch(static_cast<Setting>(i)).bounds());
  ui::HeadTrackingGroup& head = settingsPage_->headTracking();
  line("headtrack.on", head.onSwitch().bounds());
  line("headtrack.exterior", head.exteriorSwitch().bounds());
  line("headtrack.port", head.portField().bounds());
  for (int axis = 0; axis < headtrack::kAxisCount; ++axis) {
    line("headtrack.follow." + std::to_string(axis), head.followBox(axis).bounds());
    line("headtrack.invert." + std::to_string(axis), head.invertBox(axis).bounds());
  }
  // The page pointer sits in the loop condition, so a page that was never built writes no lines.
  for (int i = 0; cameraPage_ && i < kCameraParameterCount; ++i)
    line("camera." + std::to_string(i), cameraPage_->row(static_cast<CameraParameter>(i)).slider().bounds());
  for (int i = 0; keybindsPage_ && i < ui::kKeybindRowCount; ++i)
    line("keybinds.row." + std::to_string(i), keybindsPage_->table().rowRect(i));
  for (int i = 0; effectsPage_ && i < kEffectCount; ++i)
    line("effect." + std::to_string(i), effectsPage_->row(static_cast<Effect>(i)).slider().bounds());
  if (viewportsPage_) {
    ui::PresetPanel& presets = viewportsPage_->presets();
    for (ViewKind kind : {ViewKind::Interior, ViewKind::Exterior, ViewKind::Static})
      line("viewpoints.add." + std::to_string(viewKindIndex(kind)), presets.addButton(kind).bounds());
    line("viewpoints.export", presets.exportButton().bounds());
    line("viewpoints.import", presets.importButton().bounds());
  }
  writeFileAtomically(*file, std::vector<std::uint8_t>(lines.begin(), lines.end()));
}

void MainWindow::setIcons() {
  largeIcon_ = loadIcon(instance_, kLargeIconResource, SM_CXICON);
  smallIcon_ = loadIcon(instance_, kSmallIconResource, SM_CXSMICON);
  if (largeIcon_) SendMessageW(handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(largeIcon_));
  if (smallIcon_) SendMessageW(handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
}

// The pages, each in its place in the selector; a page not built yet is not offered.
void MainWindow::buildPages() {
  // Only the settings page is added here; the other pages follow once their stores and bindings
  // exist.
  settingsPage_ = static_cast<ui::SettingsPage*>(
      &layer_.addPage(ui::PageId::Settings, std::make_unique<ui::SettingsPage>(static_cast<ui::SettingsPageOwner&>(*this))));
}

void MainWindow::buildStorePages() {
  if (ui::ViewportsModel* model = viewpoints_.viewportsPageModel())
    viewportsPage_ = static_cast<ui::ViewportsPage*>(
        &layer_.addPage(ui::PageId::Viewpoints, std::make_unique<ui::ViewportsPage>(*model)));
  if (ui::CameraPageModel* model = viewpoints_.cameraPageModel())
    cameraPage_ = static_cast<ui::CameraPage*>(&layer_.addPage(ui::PageId::Camera, std::make_unique<ui::CameraPage>(*model)));
  if (ui::EffectsPageModel* model = viewpoints_.effectsPageModel())
    effectsPage_ =
        static_cast<ui::EffectsPage*>(&layer_.addPage(ui::PageId::Effects, std::make_unique<ui::EffectsPage>(*model)));
}

void MainWindow::buildKeybindsPage() {
  // Without a data folder the page works on no file.
  keybinds_.setKeysBindPath(dataFolder_ ? std::optional<std::wstring>(joinPath(*dataFolder_, L"keys.bind"))
                                        : std::nullopt);
  keybindsPage_ = static_cast<ui::KeybindsPage*>(&layer_.addPage(
      ui::PageId::KeyBindings,
      std::make_unique<ui::KeybindsPage>(keybinds_, static_cast<ui::KeyBindingsOwner&>(*this), capture_)));
  // The editor needs the page's dialogs, so it is made after the page. The KeyBindingsOwner
  // overrides dereference it, so they need this step to have run.
  keybindsEditor_.emplace(keybinds_, keybindsPage_->dialogs());
}

SettingsLoad MainWindow::loadSettingsFile() {
  dataFolder_ = dataFolder();
  // Defaults go in first, so a missing folder or file leaves the defaults in force; with no
  // folder, Missing is returned.
  settingsFlags_ = defaultSettings();
  if (!dataFolder_) return SettingsLoad::Missing;
  return loadSettings(joinPath(*dataFolder_, L"settings.dat"), settingsFlags_);
}

// The hooks' table and the controller thread's snapshot, from keys.bind or the defaults.
input::KeysBindStatus MainWindow::loadBindings() {
  input::BindingLists lists = input::BindingLists::defaults();
  input::KeysBindStatus status = input::KeysBindStatus::Missing;
  // The defaults stay when keys.bind is missing or unreadable; either way the hooks' table and the
  // controller snapshot are set below.
  if (dataFolder_) status = input::loadKeysBind(joinPath(*dataFolder_, L"keys.bind"), lists);
  hooks_.table().setLists(lists);
  controllers_.updateBindings(viewpoints_.controllerBindings(lists));
  return status;
}

void MainWindow::applySettings() {
  // Pushes the flags to logging, the hooks and the camera. It runs at start-up and after each
  // change.
  switchLogging(settingsFlags_[Setting::WriteLogs]);
  hooks_.setInputSettings({settingsFlags_[Setting::ZoomWithWheel], settingsFlags_[Setting::InvertPanX],
                           settingsFlags_[Setting::InvertPanY], settingsFlags_[Setting::HideCursorWhenPanning]});
  camera_.setCameraOptions({settingsFlags_[Setting::NeedFsFocus], settingsFlags_[Setting::StopWhileSlewing]});
}

void MainWindow::settingsChanged(const SettingsFlags& next) {
  // Logged before the flags are replaced, since the lines compare the old flags with the new ones.
  for (const std::string& line : settingChangeLines(settingsFlags_, next)) logf("%s", line.c_str());
  settingsFlags_ = next;
  applySettings();
  settingsPage_->showSettings(settingsFlags_);
  launchMarker_.release();  // the flags in force are now the user's
  if (!dataFolder_) return;  // without a data folder the settings last for this run only
  // A failed save only warns: the new flags stay in force for this run.
  if (!saveSettings(joinPath(*dataFolder_, L"settings.dat"), settingsFlags_)) {
    logf("settings.dat could not be saved");
    showMessage(ui::MessageKind::Warning, text(kSettingsNotSavedText));
  }
}

std::wstring MainWindow::headTrackPath() const {
  // The name array's terminating null is left out. This needs dataFolder_, which every caller
  // checks first.
  return joinPath(*dataFolder_, std::wstring(std::begin(headtrack::kHeadTrackFileName),
                                             std::end(headtrack::kHeadTrackFileName) - 1));
}

void MainWindow::loadHeadTracking() {
  // Reset first, so a missing or damaged file leaves head tracking off.
  headTrack_ = {};
  if (!dataFolder_) return;
  std::vector<std::uint8_t> bytes;
  const FileReadStatus status = readWholeFile(headTrackPath(), kHeadTrackFileLimit, bytes);
  if (status == FileReadStatus::Missing) return;  // never set up: off
  if (status == FileReadStatus::Read && headtrack::parseHeadTrackSettings(bytes, headTrack_)) return;
  // A read error or a file that fails to parse marks it damaged, so the first save moves it aside
  // instead of overwriting it.
  headTrackDamaged_ = true;
  logf("%s unreadable: head tracking off", headtrack::kHeadTrackFileName);
}

void MainWindow::headTrackingChanged(const headtrack::HeadTrackSettings& next) {
  for (const std::string& line : headtrack::headTrackChangeLines(headTrack_, next)) logf("%s", line.c_str());
  headTrack_ = next;
  headTracking_.apply(headTrack_);
  settingsPage_->showHeadTracking(headTrack_);
  if (dataFolder_) saveHeadTracking();  // without a data folder the choices last for this run only
}

// A damaged file is kept beside the new one as "headtrack.txt.damaged" rather than overwritten.
void MainWindow::saveHeadTracking() {
  const std::wstring path = headTrackPath();
  if (headTrackDamaged_) {
    const std::wstring aside = path + L".damaged";
    // An earlier ".damaged" file is replaced. If the move fails, the save stops, the damaged file
    // stays in place and the flag stays set, so the next save tries again.
    if (!MoveFileExW(path.c_str(), aside.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      logf("%s could not be saved: the damaged file could not be kept aside (error %lu)",
           headtrack::kHeadTrackFileName, static_cast<unsigned long>(GetLastError()));
      showMessage(ui::MessageKind::Warning, text(kHeadTrackNotSavedText));
      return;
    }
    logf("%s damaged: kept as %s.damaged", headtrack::kHeadTrackFileName, headtrack::kHeadTrackFileName);
    headTrackDamaged_ = false;
  }
  // A failed write only warns: the in-memory choices stay applied.
  if (!writeFileAtomically(path, headtrack::encodeHeadTrackSettings(headTrack_))) {
    logf("%s could not be saved", headtrack::kHeadTrackFileName);
    showMessage(ui::MessageKind::Warning, text(kHeadTrackNotSavedText));
  }
}

void MainWindow::switchLogging(bool on) {
  if (on && !isLogOpen()) {
    // The log opens only when a logs folder is known; otherwise logging stays off.
    if (std::optional<std::wstring> folder = logsFolder()) openLog(*folder);
  } else if (!on && isLogOpen()) {
    // Written before closing, so the line ends up in the log.
    logf("Log closed");
    closeLog();
  }
}

void MainWindow::showError(const std::wstring& message) { showMessage(ui::MessageKind::Error, message); }

ui::DialogResult MainWindow::showMessage(ui::MessageKind kind, const std::wstring& message) {
  // Every message is traced before it is shown; the dialog's result is returned to the caller.
  traceShownMessage(static_cast<int>(kind), message);
  ui::MessageDialog dialog(kind, message, text(kTitleText));
  return dialog.run(*this);
}

void MainWindow::statusTick() {
  const LinkReport link = link_.linkReport();
  viewpoints_.statusTick(link);
  if (viewportsPage_) viewportsPage_->refresh();
  // The whole viewports page was just refreshed, so a viewpoint timer still waiting finds nothing
  // to do.
  viewpointRefresh_.shown();
  if (cameraPage_) cameraPage_->refresh();
  if (effectsPage_) effectsPage_->refresh();
  // The key bindings page is refreshed only while it is the page shown.
  if (keybindsPage_ && layer_.currentPage() == ui::PageId::KeyBindings) keybindsPage_->refresh();
  layer_.setStatusText(text(statusLineTextId(link)));
  launchMarker_.tick(link_.simulatorFolder(), settingsFlags_[Setting::LaunchWithFs], programPath_);
  applyMissingModuleRule(link);
}

void MainWindow::viewpointsChanged() {
  if (viewpointRefresh_.request()) SetTimer(handle(), kViewpointRefreshTimer, kViewpointRefreshMs, nullptr);
}

void MainWindow::viewpointRefreshDue() {
  KillTimer(handle(), kViewpointRefreshTimer);
  if (viewpointRefresh_.fire() && viewportsPage_) viewportsPage_->refresh();
}

void MainWindow::applyMissingModuleRule(const LinkReport& link) {
  // GetTickCount wraps, and the rule measures time by unsigned difference.
  if (!missingModule_.tick(link, GetTickCount())) return;
  std::wstring modules = link_.simulatorFolder();
  // With the simulator's folder unknown, the list stays empty and the notice falls back to message
  // 301.
  if (!modules.empty()) modules = joinPath(modules, L"Modules") + L"\\";
  const MissingModuleNotice notice =
      missingModuleNotice(modules.empty() ? std::wstring() : module::presentIncompatibleModules(modules, isFile));
  logf("%s", notice.logLine.c_str());
  showMessage(ui::MessageKind::Error, notice.text);
  // Posted after the message is dismissed; closeRequested then sees the fired rule and closes
  // without asking.
  PostMessageW(handle(), WM_CLOSE, 0, 0);
}

void MainWindow::restore() {
  tray_.remove();
  ShowWindow(handle(), SW_RESTORE);
  SetForegroundWindow(handle());
}

void MainWindow::minimiseToTray() {
  // The window is hidden only when the tray icon was added, so it can always be brought back.
  if (tray_.add(handle(), smallIcon_, text(kTitleText), kTrayMessage)) {
    ShowWindow(handle(), SW_HIDE);
    logf("Minimised to the tray");
  } else {
    logf("No tray icon: Zelto stays minimised on the taskbar");
  }
}

// PlaySoundW from winmm.dll, loaded from the system folder when first needed; it stays loaded,
// since an asynchronous sound plays on a thread of its own.
void MainWindow::playClick() {
  using PlaySoundFunction = BOOL(WINAPI*)(LPCWSTR, HMODULE, DWORD);
  // Resolved once on first use. When winmm.dll or the function cannot be found it stays null, and
  // no sound plays.
  static const PlaySoundFunction playSound = [] {
    PlaySoundFunction function = nullptr;
    if (HMODULE winmm = residentSystemLibrary(L"winmm.dll")) resolveFunction(winmm, "PlaySoundW", function);
    return function;
  }();
  if (playSound) playSound(MAKEINTRESOURCEW(kClickSoundResource), instance_, SND_RESOURCE | SND_ASYNC | SND_NODEFAULT);
}

int MainWindow::runModal(ui::Layer& layer) {
  const int result = WidgetWindow::runModal(layer);
  // Once a modal run returns to the main layer, a close held back during it is posted again.
  if (closeWaiting_ && topLayer() == &layer_ && handle()) {
    closeWaiting_ = false;
    PostMessageW(handle(), WM_CLOSE, 0, 0);
  }
  return result;
}

bool MainWindow::closeRequested() {
  // True holds the close back; false lets it proceed.
  if (topLayer() != &layer_) {  // not under a dialog: its caller still needs the window
    closeWaiting_ = true;
    return true;
  }
  const CloseState state{closeConfirmed_, missingModule_.fired(), settingsFlags_[Setting::AskBeforeClosing],
                         link_.linkReport().simState != kSimulatorNotRunning};
  if (closesWithoutAsking(state)) return false;
  restore();
  // The window is restored first so the question is seen. A "yes" stays in closeConfirmed_, so a
  // later request closes without asking again.
  closeConfirmed_ = showMessage(ui::MessageKind::Question, text(kCloseQuestionText)) == ui::DialogResult::Yes;
  logf("Closing while FS runs: %s", closeConfirmed_ ? "yes" : "no");
  return !closeConfirmed_;
}

void MainWindow::windowDestroying() {
  // The timers stop before the store does, so no tick reaches a stopped store. The exchange is
  // cleared last.
  KillTimer(handle(), kStatusTimer);
  KillTimer(handle(), kViewpointRefreshTimer);
  tray_.remove();
  viewpoints_.stop();
  exchange_.mainWindow.store(0);
}

// Ends the message loop, so the program's run ends with the window.
void MainWindow::destroyed() { PostQuitMessage(0); }

bool MainWindow::messageHook(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  // A failed registration gives 0, so message 0 is never mistaken for it.
  if (message == taskbarCreatedMessage_ && taskbarCreatedMessage_ != 0) {
    if (tray_.shown()) tray_.add(handle(), smallIcon_, text(kTitleText), kTrayMessage);  // Explorer restarted
    return true;
  }
  switch (message) {
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED && settingsFlags_[Setting::MinimiseToTray]) minimiseToTray();
      return false;  // the toolkit sees every size change
    case kClickMessage:
      if (settingsFlags_[Setting::ClickWhenPanning]) playClick();
      return true;
    case kTrayMessage:
      // A left click, a left double click or a right click brings the window back.
      if (lParam == WM_LBUTTONUP || lParam == WM_LBUTTONDBLCLK || lParam == WM_RBUTTONUP) restore();
      return true;
    case kUpdateCheckedMessage:
      runUpdateFlow(updateCheck_.result(), *this);
      return true;
    case WM_TIMER:
      // Timers with other ids go on to the toolkit.
      if (wParam == kStatusTimer) statusTick();
      else if (wParam == kViewpointRefreshTimer) viewpointRefreshDue();
      else return false;
      return true;
    case input::kCommandMessage:
      if (wParam >= kCommandIdCount) return true;
      // The page refresh is deferred, so a burst of commands shows once.
      viewpoints_.runCommand(static_cast<std::uint32_t>(wParam));
      viewpointsChanged();
      return true;
    case input::kViewpointMessage:
      // The viewpoint's id comes in wParam; its refresh is deferred like a command's.
      viewpoints_.goToViewpoint(static_cast<std::uint32_t>(wParam));
      viewpointsChanged();
      return true;
    case WM_DESTROY:
      windowDestroying();
      return false;  // the toolkit's own clean-up follows
    default:
      return false;
  }
}

}  // namespace zelto
