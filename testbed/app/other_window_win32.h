// Another process's window that a scenario can bring to the front ("focus other") and that hands
// the focus back ("focus sim"). The helper program (otherwindow.exe beside fs9.exe) is started on
// first use; it ends when asked, or by itself when fs9.exe ends.
#pragma once

#include <windows.h>

#include <string>

namespace zelto::testbed {

inline constexpr wchar_t kOtherWindowProgram[] = L"otherwindow.exe";
inline constexpr wchar_t kOtherWindowClass[] = L"TestbedOtherWindow";
// Posted to the helper's window: wParam = the window that should come to the front.
inline constexpr UINT kOtherWindowActivate = WM_APP + 1;

class OtherWindow {
 public:
  OtherWindow() = default;
  ~OtherWindow() { stop(); }
  OtherWindow(const OtherWindow&) = delete;
  OtherWindow& operator=(const OtherWindow&) = delete;

  // Starts the helper without showing it in front, so that a later "focus other" is immediate.
  bool prepare(const std::wstring& programFolder);
  // Starts the helper if needed and asks it to come to the front.
  bool bringToFront(const std::wstring& programFolder);
  // Asks the helper, which holds the foreground, to hand it to `window`.
  bool giveFocusTo(HWND window);
  void stop();

 private:
  bool start(const std::wstring& programFolder);

  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
};

}  // namespace zelto::testbed
