// The stand-in's main window: class "FS98MAIN", a menu bar whose View menu is menu 102 of
// language.dll, a back buffer the frame draws its wireframe into, and counters of the keyboard
// and mouse messages that reach it (so that tests can tell whether input got through).
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "testbed/core/wireframe.h"

namespace zelto::testbed {

class MainWindow {
 public:
  struct Handlers {
    std::function<void(unsigned commandId)> menuCommand;
    std::function<void()> closeRequested;
    std::function<void()> timer;  // keeps frames coming while a menu or a move loop runs
  };

  MainWindow() = default;
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates and shows the window; the menu bar comes from `languageLibrary` (may fail: no menu).
  bool create(HINSTANCE instance, const std::wstring& languageLibrary, Handlers handlers);
  void destroy();

  HWND handle() const { return window_; }
  // The menus holding view items: 0 the Views menu, 1 the Window menu (null when missing), their
  // positions on the menu bar, and the view mode a command identifier of either picks (0: none;
  // 1 for "Next View").
  HMENU viewMenu(int which = 0) const { return which == 0 ? viewMenu_ : windowMenu_; }
  UINT viewMenuPosition(int which = 0) const { return which == 0 ? viewMenuPosition_ : windowMenuPosition_; }
  static constexpr std::uint32_t kNextViewPick = 1;
  std::uint32_t pickOf(unsigned commandId) const;
  // The item's text as the menu shows it now.
  std::wstring itemText(unsigned commandId) const;

  // Draws the lines and the text into the back buffer and shows it.
  void present(const std::vector<ScreenLine>& lines, const std::wstring& text);
  Viewport viewport() const { return {width_, height_}; }

  // Hides the pointer for this window's thread (its ShowCursor count drops below zero), as a
  // simulator flying in its picture does, or shows the arrow again.
  void setPictureCursorHidden(bool hidden);

  std::uint32_t keyMessages() const { return keyMessages_; }
  std::uint32_t mouseMessages() const { return mouseMessages_; }

 private:
  static LRESULT CALLBACK windowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void loadMenu(const std::wstring& languageLibrary);
  void resizeBuffer();
  void blit(HDC dc);

  HWND window_ = nullptr;
  HMENU menuBar_ = nullptr;
  HMENU viewMenu_ = nullptr;
  UINT viewMenuPosition_ = 0;
  HMENU windowMenu_ = nullptr;
  UINT windowMenuPosition_ = 0;
  HDC bufferDc_ = nullptr;
  HBITMAP buffer_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  int width_ = 0, height_ = 0;
  Handlers handlers_;
  std::uint32_t keyMessages_ = 0;
  std::uint32_t mouseMessages_ = 0;
  bool cursorHidden_ = false;
};

}  // namespace zelto::testbed
