#include "testbed/app/main_window_win32.h"

#include <algorithm>

#include "common/sim_layout.h"

namespace zelto::testbed {
namespace {

constexpr UINT_PTR kFrameTimer = 1;
constexpr UINT kFrameTimerMs = 16;
constexpr int kClientWidth = 800;
constexpr int kClientHeight = 600;

COLORREF lineColour(LineKind kind) {
  switch (kind) {
    case LineKind::Horizon: return RGB(120, 170, 255);
    case LineKind::Ground: return RGB(40, 110, 40);
    case LineKind::Runway: return RGB(230, 230, 230);
    case LineKind::Tower: return RGB(255, 140, 60);
    case LineKind::Aircraft: return RGB(255, 230, 0);
  }
  return RGB(255, 255, 255);
}

bool isKeyMessage(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }
bool isMouseMessage(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }

}  // namespace

MainWindow::~MainWindow() { destroy(); }

bool MainWindow::create(HINSTANCE instance, const std::wstring& languageLibrary, Handlers handlers) {
  handlers_ = std::move(handlers);
  WNDCLASSEXW wc{sizeof wc};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = &MainWindow::windowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = sim::kMainWindowClass;
  if (RegisterClassExW(&wc) == 0) return false;
  loadMenu(languageLibrary);
  RECT r{0, 0, kClientWidth, kClientHeight};
  const DWORD style = WS_OVERLAPPEDWINDOW;
  AdjustWindowRect(&r, style, menuBar_ != nullptr);
  window_ = CreateWindowExW(0, sim::kMainWindowClass, L"Flight Simulator (stand-in)", style,
                            CW_USEDEFAULT, CW_USEDEFAULT, r.right - r.left, r.bottom - r.top,
                            nullptr, menuBar_, instance, this);
  if (window_ == nullptr) return false;
  resizeBuffer();
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  UpdateWindow(window_);
  // The pointer starts over the picture, so that scripted clicks and wheel turns land on it.
  POINT centre{width_ / 2, height_ / 2};
  ClientToScreen(window_, &centre);
  SetCursorPos(centre.x, centre.y);
  SetTimer(window_, kFrameTimer, kFrameTimerMs, nullptr);
  return true;
}

void MainWindow::loadMenu(const std::wstring& languageLibrary) {
  HMODULE language = LoadLibraryExW(languageLibrary.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (language == nullptr) return;
  menuBar_ = LoadMenuW(language, MAKEINTRESOURCEW(sim::kViewMenuResource));
  FreeLibrary(language);
  if (menuBar_ == nullptr) return;
  for (int i = 0; i < GetMenuItemCount(menuBar_); ++i) {
    HMENU popup = GetSubMenu(menuBar_, i);
    if (popup != nullptr && GetMenuState(popup, sim::kMenuItemInterior, MF_BYCOMMAND) != UINT(-1)) {
      viewMenu_ = popup;
      viewMenuPosition_ = static_cast<UINT>(i);
    }
  }
}

void MainWindow::destroy() {
  if (bufferDc_ != nullptr) {
    SelectObject(bufferDc_, oldBitmap_);
    DeleteDC(bufferDc_);
    bufferDc_ = nullptr;
  }
  if (buffer_ != nullptr) DeleteObject(buffer_);
  buffer_ = nullptr;
  if (window_ != nullptr) {
    KillTimer(window_, kFrameTimer);
    DestroyWindow(window_);  // destroys the menu bar with it
    window_ = nullptr;
    menuBar_ = nullptr;
    viewMenu_ = nullptr;
  }
}

void MainWindow::resizeBuffer() {
  RECT r;
  GetClientRect(window_, &r);
  const int w = std::max<LONG>(r.right, 1), h = std::max<LONG>(r.bottom, 1);
  if (w == width_ && h == height_ && bufferDc_ != nullptr) return;
  HDC dc = GetDC(window_);
  if (bufferDc_ == nullptr) {
    bufferDc_ = CreateCompatibleDC(dc);
  } else {
    SelectObject(bufferDc_, oldBitmap_);
    DeleteObject(buffer_);
  }
  buffer_ = CreateCompatibleBitmap(dc, w, h);
  oldBitmap_ = SelectObject(bufferDc_, buffer_);
  ReleaseDC(window_, dc);
  width_ = w;
  height_ = h;
}

void MainWindow::present(const std::vector<ScreenLine>& lines, const std::wstring& text) {
  if (window_ == nullptr) return;
  RECT all{0, 0, width_, height_};
  FillRect(bufferDc_, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HGDIOBJ oldPen = SelectObject(bufferDc_, GetStockObject(DC_PEN));
  for (const ScreenLine& l : lines) {
    SetDCPenColor(bufferDc_, lineColour(l.kind));
    MoveToEx(bufferDc_, static_cast<int>(l.x0), static_cast<int>(l.y0), nullptr);
    LineTo(bufferDc_, static_cast<int>(l.x1), static_cast<int>(l.y1));
  }
  SelectObject(bufferDc_, oldPen);
  SetBkMode(bufferDc_, TRANSPARENT);
  SetTextColor(bufferDc_, RGB(255, 255, 255));
  RECT textBox{8, 8, width_ - 8, height_ - 8};
  DrawTextW(bufferDc_, text.c_str(), static_cast<int>(text.size()), &textBox, DT_LEFT | DT_TOP);
  HDC dc = GetDC(window_);
  blit(dc);
  ReleaseDC(window_, dc);
}

void MainWindow::blit(HDC dc) {
  if (bufferDc_ != nullptr) BitBlt(dc, 0, 0, width_, height_, bufferDc_, 0, 0, SRCCOPY);
}

void MainWindow::setPictureCursorHidden(bool hidden) {
  if (hidden == cursorHidden_) return;
  cursorHidden_ = hidden;
  ShowCursor(hidden ? FALSE : TRUE);
}

LRESULT CALLBACK MainWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr || self->window_ != window) return DefWindowProcW(window, message, wParam, lParam);
  return self->handle(message, wParam, lParam);
}

LRESULT MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  if (isKeyMessage(message)) ++keyMessages_;
  if (isMouseMessage(message)) ++mouseMessages_;
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == 0 && lParam == 0 && handlers_.menuCommand) {
        handlers_.menuCommand(LOWORD(wParam));
      }
      return 0;
    case WM_TIMER:
      if (wParam == kFrameTimer && handlers_.timer) handlers_.timer();
      return 0;
    case WM_SIZE:
      resizeBuffer();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window_, &ps);
      blit(dc);
      EndPaint(window_, &ps);
      return 0;
    }
    case WM_CLOSE:
      if (handlers_.closeRequested) handlers_.closeRequested();
      return 0;
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

}  // namespace zelto::testbed
