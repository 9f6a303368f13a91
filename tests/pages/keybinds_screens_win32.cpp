// keybinds_screens.exe: the key bindings page and each of its dialogs in a widget window, one
// after the other, for screenshots.
//   --ready-file PATH   for view i: once painted, writes the client area's screen rectangle
//                       "x y w h" to PATH.i, then waits (up to a minute) for PATH.i.done
// The views: the page (scrolled to the axes), Set a key, Add an axis, Axis settings. The page shows a few bindings
// beyond the defaults, a viewpoint sharing a key and a connected pad; no file is written.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <shellapi.h>

#include <cstdio>
#include <memory>
#include <string>

#include "tests/pages/fake_capture_input.h"
#include "tests/pages/fake_keybinds.h"
#include "ui/pages/axis_settings_dialog.h"
#include "ui/pages/keybinds_page.h"
#include "ui/widget_window_win32.h"

namespace {

using namespace zelto;
using namespace zelto::ui;

constexpr Size kWindowDesignSize{2000, 1800};
constexpr Rect kPageDesignRect{15, 15, 1970, 1770};

// The page under an optional dialog that covers the window.
class ScreensLayer : public Layer {
 public:
  ScreensLayer(KeybindsModel& model, CaptureInput& input) : page_(add<KeybindsPage>(model, input)) {}
  KeybindsPage& page() { return page_; }
  void showDialog(std::unique_ptr<ModalDialog> dialog) {
    if (dialog_) dialog_->setVisible(false);
    dialog_ = dialog.get();
    adopt(std::move(dialog));
    boundsChanged();
    invalidate();
  }

 protected:
  void boundsChanged() override {
    page_.setBounds(scale().px(kPageDesignRect).offset(bounds().x, bounds().y));
    if (dialog_) dialog_->setBounds(bounds());
  }

 private:
  KeybindsPage& page_;
  ModalDialog* dialog_ = nullptr;
};

class ScreensWindow : public WidgetWindow {
 protected:
  void destroyed() override { PostQuitMessage(0); }
};

void pumpFor(DWORD ms) {
  const ULONGLONG end = GetTickCount64() + ms;
  while (GetTickCount64() < end) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

void writeReadyFile(const std::wstring& path, HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  FILE* file = _wfopen((path + L".tmp").c_str(), L"w");
  if (!file) return;
  std::fprintf(file, "%ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
  std::fclose(file);
  MoveFileExW((path + L".tmp").c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// Shows the view until the script has taken its picture.
bool presentView(const std::wstring& readyFile, int index, ScreensWindow& screens) {
  const HWND window = screens.handle();
  pumpFor(300);
  screens.mouseLeftWindow();  // the pointer rests wherever Xvfb put it: no row is hovered
  screens.repaintBuffer();
  InvalidateRect(window, nullptr, FALSE);
  pumpFor(200);
  const std::wstring ready = readyFile + L"." + std::to_wstring(index);
  writeReadyFile(ready, window);
  const std::wstring done = ready + L".done";
  for (int i = 0; i < 600; ++i) {
    if (GetFileAttributesW(done.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    pumpFor(100);
  }
  return false;
}

void fillDemo(testing::FakeKeybindsModel& model, testing::FakeCaptureInput& input) {
  model.lists.addKey(input::kPanLeft, {'J', 0});
  model.lists.addKey(input::kNextViewpoint, {input::kKeyWheelUp, 0});
  model.lists.addButton(input::kNextViewpoint, {0, 0, 0, 5, 0});
  model.lists.addButton(input::kMouseLook, {0, 0, 0, 9, input::kModShift});
  input::AxisBinding throttle{0, 0, 0, 2, 0, 10, 0, input::kAxisSlider | input::kAxisIdlesLow};
  model.lists.addAxis(input::kAxisZoom, throttle);
  model.lists.addAxis(input::kAxisForwardBack, {0, 0, 0, 1, 0, 10, 0, 0});
  model.viewpoints = {{L"Captain's seat", input::KeyBinding{'J', 0}, std::nullopt}};
  model.devices = {testing::pad()};
  model.devices[0].axisValue[2] = 0.4;  // the left trigger partly pressed
  input.devices = model.devices;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::wstring readyFile;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::wstring(argv[i]) == L"--ready-file") readyFile = argv[++i];
  LocalFree(argv);

  ULONG_PTR gdiplusToken = 0;
  Gdiplus::GdiplusStartupInput startup;
  if (Gdiplus::GdiplusStartup(&gdiplusToken, &startup, nullptr) != Gdiplus::Ok) return 2;
  int code = 0;
  {
    testing::FakeKeybindsModel model;
    testing::FakeCaptureInput input;
    fillDemo(model, input);
    ScreensLayer layer(model, input);
    layer.page().refresh();
    ScreensWindow window;
    SetCursorPos(0, 0);  // no row under the pointer
    if (!window.create(L"Zelto key bindings", kWindowDesignSize, layer)) {
      code = 1;
    } else {
      ShowWindow(window.handle(), SW_SHOW);
      UpdateWindow(window.handle());
      layer.page().table().setSelected(kKeybindRowCount - 1);  // the axes, at the table's end
      layer.page().refresh();
      const input::AxisBinding throttle = model.lists.axes[input::kAxisZoom].front();
      int view = 0;
      bool shown = presentView(readyFile, view++, window);
      layer.showDialog(std::make_unique<KeyCaptureDialog>(L"Pan left", input));
      shown = shown && presentView(readyFile, view++, window);
      layer.showDialog(std::make_unique<AxisCaptureDialog>(input::kAxisZoom, input));
      shown = shown && presentView(readyFile, view++, window);
      layer.showDialog(
          std::make_unique<AxisSettingsDialog>(input::kAxisZoom, throttle, L"Xbox controller: Left trigger", input));
      shown = shown && presentView(readyFile, view++, window);
      code = shown ? 0 : 3;
      DestroyWindow(window.handle());
    }
  }
  Gdiplus::GdiplusShutdown(gdiplusToken);
  return code;
}
