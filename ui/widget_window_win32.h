// WidgetWindow: one native top-level window holding a stack of widget layers. It owns the back
// buffer (painted whole when dirty, copied to the screen in one blit), the twelve fonts, the
// images, the toolkit's animation timer and the native edit fields of TextInput, and turns its
// messages into the portable routing of WidgetHostCore.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/font_set_win32.h"
#include "ui/gdi_painter_win32.h"
#include "ui/image_store_win32.h"
#include "ui/non_copyable.h"
#include "ui/widget_host_core.h"

namespace zelto::ui {

inline constexpr UINT_PTR kAnimationTimerId = 32000;
inline constexpr UINT kFirstLayerMessage = WM_APP + 16;  // ... WM_APP + 31, to the top layer
inline constexpr int kLayerMessageCount = 16;

// The screen's factor, computed from the primary screen when the first window asks for it.
double screenScaleFactor();

class WidgetWindow : public NonCopyable, public WidgetHostCore {
 public:
  // `scaleFactor`: the screen's own unless a measurement asks for another.
  explicit WidgetWindow(double scaleFactor = screenScaleFactor());
  ~WidgetWindow() override;

  // Creates the window with a client area of `designSize` units at the screen's factor,
  // centred in the work area, showing `firstLayer`. False when the class, the window, its
  // fonts or its back buffer cannot be made.
  bool create(const std::wstring& title, Size designSize, Layer& firstLayer);
  HWND handle() const { return window_; }
  const FontSet& fonts() const { return fonts_; }
  // Paints the layer stack into the back buffer now, dirty or not (for measurements).
  void repaintBuffer();

  std::unique_ptr<TextField> createTextField(TextFieldOwner& owner) override;

 protected:
  // Called before the toolkit handles a message; true when consumed (with `result`).
  virtual bool messageHook(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // Asked on the close request; true when handled (base: no, the window is destroyed).
  virtual bool closeRequested() { return false; }
  // After the native window is gone.
  virtual void destroyed() {}

  // WidgetHostCore
  void repaintWindow() override;
  void setNativeCapture(bool captured) override;
  void trackMouseLeave() override;
  void setAnimationTimer(bool running) override;
  bool pumpOneMessage() override;
  void repostQuit() override;
  bool mouseButtonHeld() const override;

 private:
  class EditField;
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK editProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  bool handleInput(UINT message, WPARAM wParam, LPARAM lParam);
  bool makeBackBuffer(Size size);
  void releaseBackBuffer();
  void blitTo(HDC target);
  void editNotified(HWND edit, int code);
  void releaseAll();

  HWND window_ = nullptr;
  FontSet fonts_;
  ImageStore images_;
  BackBuffer buffer_;
  HBITMAP bufferBitmap_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  HBRUSH editBrush_ = nullptr;
  ULONGLONG lastTick_ = 0;
  int quitCode_ = 0;
  std::vector<EditField*> edits_;
};

}  // namespace zelto::ui
