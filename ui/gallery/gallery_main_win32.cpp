// widget_gallery.exe: the gallery page in a widget window.
//   --ready-file PATH   once painted, writes the client area's screen rectangle "x y w h" there
//   --exit-after MS     closes itself after that many milliseconds
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

#include "ui/gallery/gallery_page.h"
#include "ui/widget_window_win32.h"

namespace {

using zelto::ui::WidgetWindow;

class GalleryWindow : public WidgetWindow {
 protected:
  void destroyed() override { PostQuitMessage(0); }
};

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

void CALLBACK quitTimer(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); }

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

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::wstring readyFile;
  DWORD exitAfter = 0;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::wstring(argv[i]) == L"--ready-file") readyFile = argv[++i];
    else if (std::wstring(argv[i]) == L"--exit-after") exitAfter = std::wcstoul(argv[++i], nullptr, 10);
  }
  LocalFree(argv);

  ULONG_PTR gdiplusToken = 0;
  Gdiplus::GdiplusStartupInput input;
  if (Gdiplus::GdiplusStartup(&gdiplusToken, &input, nullptr) != Gdiplus::Ok) return 2;
  int code = 0;
  {
    zelto::ui::gallery::GalleryPage page;
    GalleryWindow window;
    if (!window.create(L"Zelto widget gallery", zelto::ui::gallery::kGalleryDesignSize, page)) {
      code = 1;
    } else {
      ShowWindow(window.handle(), SW_SHOW);
      UpdateWindow(window.handle());
      SetForegroundWindow(window.handle());
      if (exitAfter) SetTimer(nullptr, 0, exitAfter, quitTimer);
      if (!readyFile.empty()) {
        pumpFor(300);
        writeReadyFile(readyFile, window.handle());
      }
      MSG message;
      while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      code = static_cast<int>(message.wParam);
    }
  }
  Gdiplus::GdiplusShutdown(gdiplusToken);
  return code;
}
