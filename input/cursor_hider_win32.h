// A practically invisible 3 x 3 topmost window put under the pointer during mouse look: while
// the pointer rests over it, it shows no cursor.
#pragma once

#include <windows.h>

#include "input/input_exchange.h"

namespace zelto::input {

class CursorHider {
 public:
  CursorHider() = default;
  CursorHider(const CursorHider&) = delete;
  CursorHider& operator=(const CursorHider&) = delete;
  ~CursorHider() { destroy(); }

  // Registers the class "Zelto.CursorHider" and creates the window. 0 or the system error.
  DWORD create(HINSTANCE instance, InputExchange& exchange);
  void destroy();
  HWND window() const { return window_; }

 private:
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void hide(HWND window);

  InputExchange* exchange_ = nullptr;
  HINSTANCE instance_ = nullptr;
  ATOM class_ = 0;
  HWND window_ = nullptr;
};

}  // namespace zelto::input
