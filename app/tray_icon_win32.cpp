/*
 * Adds and removes one notification-area icon for a window, and remembers the window so that
 * removal needs no arguments.
 */
#include "app/tray_icon_win32.h"

#include <shellapi.h>

namespace zelto {
namespace {

constexpr UINT kIconId = 1;

}  // namespace

bool TrayIcon::add(HWND window, HICON icon, const std::wstring& tip, UINT callbackMessage) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  // A fixed id, so remove deletes the same icon that add created.
  data.uID = kIconId;
  data.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE;
  data.uCallbackMessage = callbackMessage;
  data.hIcon = icon;
  // Copies at most the buffer's size, terminator included, so a longer tip is cut short.
  lstrcpynW(data.szTip, tip.c_str(), static_cast<int>(std::size(data.szTip)));
  window_ = window;
  shown_ = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
  return shown_;
}

void TrayIcon::remove() {
  if (!shown_) return;
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window_;
  data.uID = kIconId;
  Shell_NotifyIconW(NIM_DELETE, &data);
  shown_ = false;
}

}  // namespace zelto
