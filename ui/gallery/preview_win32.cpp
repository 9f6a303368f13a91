/*
 * Runs one layer in a window for preview and test programs. runPreview starts GDI+, reads the
 * switches and shows the layer in a PreviewWindow; destroying that window posts the quit message
 * that ends the loop. With --ready-file, messages are pumped for 300 ms first so the window has
 * painted, and then the client rectangle is written. With --exit-after, a thread timer posts the
 * quit message instead.
 */
#include "ui/gallery/preview_win32.h"

#include <objidl.h>
#include <gdiplus.h>
#include <shellapi.h>

#include <cstdio>

namespace zelto::ui {
namespace {

class PreviewWindow : public WidgetWindow {
 protected:
  // Ending the message loop here is what makes showUntilClosed return once the window closes.
  void destroyed() override { PostQuitMessage(0); }
};

struct Switches {
  std::wstring readyFile;
  DWORD exitAfter = 0;
  std::vector<std::wstring> rest;
};

// argv[0], the program, is skipped. A switch given without a following value is passed through in
// rest.
Switches readSwitches() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  Switches s;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg == L"--ready-file" && i + 1 < argc) s.readyFile = argv[++i];
    else if (arg == L"--exit-after" && i + 1 < argc) s.exitAfter = std::wcstoul(argv[++i], nullptr, 10);
    else s.rest.push_back(arg);
  }
  // The strings were copied into wstrings above, so the array can be freed here.
  LocalFree(argv);
  return s;
}

void writeReadyFile(const std::wstring& path, HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  // Writes to a .tmp file and renames it, so a reader polling the path never sees a half-written
  // file.
  FILE* file = _wfopen((path + L".tmp").c_str(), L"w");
  if (!file) return;
  // Client coordinates start at 0, so right and bottom are the width and the height.
  std::fprintf(file, "%ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
  std::fclose(file);
  MoveFileExW((path + L".tmp").c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

void CALLBACK quitTimer(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); }

void pumpFor(DWORD ms) {
  const ULONGLONG end = GetTickCount64() + ms;
  while (GetTickCount64() < end) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // Sleeps until input arrives or 10 ms pass, so the wait does not spin the CPU.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

int showUntilClosed(const std::wstring& title, Size designSize, Layer& layer, const Switches& switches) {
  PreviewWindow window;
  if (!window.create(title, designSize, layer)) return 1;
  ShowWindow(window.handle(), SW_SHOW);
  UpdateWindow(window.handle());
  SetForegroundWindow(window.handle());
  // A zero value means no timer. The timer has no window, so its WM_TIMER is dispatched by the
  // thread's message loop.
  if (switches.exitAfter) SetTimer(nullptr, 0, switches.exitAfter, quitTimer);
  if (!switches.readyFile.empty()) {
    pumpFor(300);
    writeReadyFile(switches.readyFile, window.handle());
  }
  MSG message;
  // GetMessageW returns 0 on WM_QUIT and -1 on error; either one ends the loop.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

}  // namespace

// Parses the command line again on every call.
std::vector<std::wstring> previewArguments() { return readSwitches().rest; }

int runPreview(const std::wstring& title, Size designSize, Layer& layer) {
  ULONG_PTR gdiplusToken = 0;
  Gdiplus::GdiplusStartupInput input;
  if (Gdiplus::GdiplusStartup(&gdiplusToken, &input, nullptr) != Gdiplus::Ok) return 2;
  const int code = showUntilClosed(title, designSize, layer, readSwitches());
  // Called only after the window and its message loop are gone.
  Gdiplus::GdiplusShutdown(gdiplusToken);
  return code;
}

}  // namespace zelto::ui
