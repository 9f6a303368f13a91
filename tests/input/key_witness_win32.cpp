// Another application in front of the simulator: it takes the foreground and reports each key
// it receives to the window named on its command line (WM_APP+50, wParam = virtual key); its
// own window goes first with WM_APP+51 (wParam = its window). It closes on WM_CLOSE or when
// the window it reports to is gone.
#include <windows.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr UINT kKeyReport = WM_APP + 50;
constexpr UINT kReady = WM_APP + 51;
HWND g_report = nullptr;

LRESULT CALLBACK witnessProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      PostMessageW(g_report, kKeyReport, wParam, 0);
      return 0;
    case WM_TIMER:
      if (!IsWindow(g_report)) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  g_report = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::strtoul(argv[1], nullptr, 10)));
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{sizeof windowClass};
  windowClass.lpfnWndProc = witnessProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = L"ZeltoKeyWitness";
  if (!RegisterClassExW(&windowClass)) return 3;
  const HWND window = CreateWindowExW(0, L"ZeltoKeyWitness", L"Witness", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                      650, 450, 300, 200, nullptr, nullptr, instance, nullptr);
  if (!window) return 4;
  SetForegroundWindow(window);
  SetTimer(window, 1, 200, nullptr);
  PostMessageW(g_report, kReady, reinterpret_cast<WPARAM>(window), 0);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
