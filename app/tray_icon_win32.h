// The window's icon in the notification area, with the window's tooltip and a callback message.
#pragma once

#include <windows.h>

#include <string>

namespace zelto {

class TrayIcon {
 public:
  TrayIcon() = default;
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;
  ~TrayIcon() { remove(); }

  // Adds the icon (again, after Explorer restarted); remembers whether that succeeded.
  bool add(HWND window, HICON icon, const std::wstring& tip, UINT callbackMessage);
  void remove();
  bool shown() const { return shown_; }

 private:
  HWND window_ = nullptr;
  bool shown_ = false;
};

}  // namespace zelto
