#include "app/main_window_win32.h"

#include "app/app_folders.h"
#include "app/log.h"
#include "common/path.h"
#include "resources/strings.h"

namespace zelto {
namespace {

constexpr wchar_t kWindowClass[] = L"Zelto.MainWindow";
constexpr unsigned kTitleText = 103;
constexpr unsigned kSettingsUnreadableText = 4223;
constexpr unsigned kKeysBindUnreadableText = 968;
constexpr unsigned kSettingsNotSavedText = 4224;
constexpr wchar_t kSettingsMenuTitle[] = L"&Settings";
constexpr int kLargeIconResource = 107;
constexpr int kSmallIconResource = 108;
constexpr int kClientWidth = 480;
constexpr int kClientHeight = 320;
constexpr int kStatusLineHeight = 24;

HICON loadIcon(HINSTANCE instance, int resource, int sizeMetric) {
  const int size = GetSystemMetrics(sizeMetric);
  HICON icon = static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(resource), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
  return icon ? icon : LoadIconW(nullptr, IDI_APPLICATION);
}

std::wstring text(unsigned id) { return std::wstring(stringText(id)); }

}  // namespace

MainWindow::MainWindow(HINSTANCE instance, camera::CameraEngine& camera, input::InputExchange& exchange,
                       input::HookState& hooks, input::ControllerInput& controllers, LinkReportSource& link)
    : instance_(instance),
      camera_(camera),
      exchange_(exchange),
      hooks_(hooks),
      controllers_(controllers),
      link_(link),
      viewpoints_(camera, hooks, controllers) {}

MainWindow::~MainWindow() {
  if (window_) DestroyWindow(window_);
  if (windowClass_) UnregisterClassW(kWindowClass, instance_);
}

bool MainWindow::create(int showCommand, DWORD& systemError) {
  WNDCLASSEXW windowClass{sizeof windowClass};
  windowClass.lpfnWndProc = windowProcedure;
  windowClass.hInstance = instance_;
  windowClass.hIcon = loadIcon(instance_, kLargeIconResource, SM_CXICON);
  windowClass.hIconSm = loadIcon(instance_, kSmallIconResource, SM_CXSMICON);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  windowClass_ = RegisterClassExW(&windowClass);
  if (!windowClass_) {
    systemError = GetLastError();
    return false;
  }
  const DWORD style = WS_OVERLAPPEDWINDOW;
  RECT frame{0, 0, kClientWidth, kClientHeight};
  HMENU menu = buildSettingsMenu();
  AdjustWindowRect(&frame, style, menu != nullptr);
  window_ = CreateWindowExW(0, kWindowClass, text(kTitleText).c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                            frame.right - frame.left, frame.bottom - frame.top, nullptr, menu, instance_,
                            this);
  if (!window_) {
    systemError = GetLastError();
    if (menu) DestroyMenu(menu);
    return false;
  }
  exchange_.mainWindow.store(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window_)));
  programPath_ = programPath();

  const SettingsLoad loaded = loadSettingsFile();
  // Defaults that stand in for the user's settings do not decide the launch marker.
  if (loaded == SettingsLoad::Unreadable || !dataFolder_) launchMarker_.hold();
  if (settingsFlags_[Setting::StartOnTop])
    SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  applySettings();
  checkSettingsMenu();
  ShowWindow(window_, showCommand);
  viewpoints_.start(window_, dataFolder_);
  const input::KeysBindStatus bindings = loadBindings();

  statusTick();
  SetTimer(window_, kStatusTimer, kStatusTickMs, nullptr);
  if (loaded == SettingsLoad::Unreadable) {
    logf("settings.dat unreadable: the defaults");
    showMessage(kSettingsUnreadableText, MB_ICONWARNING);
  }
  if (bindings == input::KeysBindStatus::Unreadable) {
    logf("keys.bind unreadable: the default bindings");
    showMessage(kKeysBindUnreadableText, MB_ICONWARNING);
  }
  return true;
}

SettingsLoad MainWindow::loadSettingsFile() {
  dataFolder_ = dataFolder();
  settingsFlags_ = defaultSettings();
  if (!dataFolder_) return SettingsLoad::Missing;
  return loadSettings(joinPath(*dataFolder_, L"settings.dat"), settingsFlags_);
}

// The hooks' table and the controller thread's snapshot, from keys.bind or the defaults.
input::KeysBindStatus MainWindow::loadBindings() {
  input::BindingLists lists = input::BindingLists::defaults();
  input::KeysBindStatus status = input::KeysBindStatus::Missing;
  if (dataFolder_) status = input::loadKeysBind(joinPath(*dataFolder_, L"keys.bind"), lists);
  hooks_.table().setLists(lists);
  controllers_.updateBindings(viewpoints_.controllerBindings(lists));
  return status;
}

void MainWindow::applySettings() {
  switchLogging(settingsFlags_[Setting::WriteLogs]);
  hooks_.setInputSettings({settingsFlags_[Setting::ZoomWithWheel], settingsFlags_[Setting::InvertPanX],
                           settingsFlags_[Setting::InvertPanY], settingsFlags_[Setting::HideCursorWhenPanning]});
  camera_.setCameraOptions({settingsFlags_[Setting::NeedFsFocus], settingsFlags_[Setting::StopWhileSlewing]});
}

void MainWindow::changeSettings(const SettingsFlags& next) {
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    if (next.on[i] != settingsFlags_.on[i])
      logf("Setting '%s' %s", settingInfo(static_cast<Setting>(i)).name, next.on[i] ? "on" : "off");
  }
  settingsFlags_ = next;
  applySettings();
  checkSettingsMenu();
  launchMarker_.release();  // the flags in force are now the user's
  if (!dataFolder_) return;  // without a data folder the settings last for this run only
  if (!saveSettings(joinPath(*dataFolder_, L"settings.dat"), settingsFlags_)) {
    logf("settings.dat could not be saved");
    showMessage(kSettingsNotSavedText, MB_ICONWARNING);
  }
}

HMENU MainWindow::buildSettingsMenu() const {
  HMENU bar = CreateMenu();
  HMENU settings = CreatePopupMenu();
  if (!bar || !settings) {
    if (bar) DestroyMenu(bar);
    if (settings) DestroyMenu(settings);
    return nullptr;  // the window works without its menu
  }
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    const SettingInfo& info = settingInfo(static_cast<Setting>(i));
    AppendMenuW(settings, MF_STRING, kSettingMenuItemFirst + i, text(info.labelId).c_str());
  }
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(settings), kSettingsMenuTitle);
  return bar;
}

void MainWindow::checkSettingsMenu() {
  HMENU menu = GetMenu(window_);
  if (!menu) return;
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    CheckMenuItem(menu, kSettingMenuItemFirst + i,
                  MF_BYCOMMAND | (settingsFlags_.on[i] ? MF_CHECKED : MF_UNCHECKED));
  }
}

void MainWindow::switchLogging(bool on) {
  if (on && !isLogOpen()) {
    if (std::optional<std::wstring> folder = logsFolder()) openLog(*folder);
  } else if (!on && isLogOpen()) {
    logf("Log closed");
    closeLog();
  }
}

void MainWindow::showError(const std::wstring& message) {
  MessageBoxW(window_, message.c_str(), text(kTitleText).c_str(), MB_ICONERROR);
}

void MainWindow::showMessage(unsigned textId, UINT icon) {
  MessageBoxW(window_, text(textId).c_str(), text(kTitleText).c_str(), icon);
}

void MainWindow::statusTick() {
  const LinkReport link = link_.linkReport();
  viewpoints_.statusTick(link);
  const std::wstring status = text(statusLineTextId(link));
  if (status != statusText_) {
    statusText_ = status;
    InvalidateRect(window_, nullptr, TRUE);
  }
  launchMarker_.tick(link_.simulatorFolder(), settingsFlags_[Setting::LaunchWithFs], programPath_);
}

void MainWindow::paint() {
  PAINTSTRUCT paintInfo;
  HDC dc = BeginPaint(window_, &paintInfo);
  RECT client;
  GetClientRect(window_, &client);
  RECT line{client.left + 8, client.bottom - kStatusLineHeight, client.right - 8, client.bottom};
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  DrawTextW(dc, statusText_.c_str(), static_cast<int>(statusText_.size()), &line,
            DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(dc, oldFont);
  EndPaint(window_, &paintInfo);
}

LRESULT CALLBACK MainWindow::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  return self->onMessage(message, wParam, lParam);
}

LRESULT MainWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam == kStatusTimer) statusTick();
      return 0;
    case WM_PAINT:
      paint();
      return 0;
    case WM_COMMAND: {
      const UINT id = LOWORD(wParam);
      if (id >= kSettingMenuItemFirst && id < kSettingMenuItemFirst + kSettingCount) {
        SettingsFlags next = settingsFlags_;
        next.on[id - kSettingMenuItemFirst] = !next.on[id - kSettingMenuItemFirst];
        changeSettings(next);
        return 0;
      }
      break;
    }
    case input::kCommandMessage:
      viewpoints_.runCommand(static_cast<std::uint32_t>(wParam));
      return 0;
    case input::kViewpointMessage:
      viewpoints_.goToViewpoint(static_cast<std::uint32_t>(wParam));
      return 0;
    case WM_DESTROY: {
      KillTimer(window_, kStatusTimer);
      viewpoints_.stop();
      exchange_.mainWindow.store(0);
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      window_ = nullptr;
      PostQuitMessage(0);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace zelto
