#include "testbed/app/main_window_win32.h"

#include <algorithm>
#include <utility>

#include "common/sim_layout.h"
#include "testbed/core/standin_layout.h"

namespace zelto::testbed {
namespace {

constexpr UINT_PTR kFrameTimer = 1;
// Roughly 60 ticks a second. WM_TIMER also arrives inside menu and move loops, which keeps frames
// coming there.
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
  // Fails when the class is already registered in this process, so create returns false before any
  // window exists.
  if (RegisterClassExW(&wc) == 0) return false;
  loadMenu(languageLibrary);
  RECT r{0, 0, kClientWidth, kClientHeight};
  const DWORD style = WS_OVERLAPPEDWINDOW;
  // Grows the rect by the frame and, when a bar was built, the menu, so the client area comes out
  // 800 by 600.
  AdjustWindowRect(&r, style, menuBar_ != nullptr);
  window_ = CreateWindowExW(0, sim::kMainWindowClass, L"Flight Simulator (stand-in)", style,
                            CW_USEDEFAULT, CW_USEDEFAULT, r.right - r.left, r.bottom - r.top,
                            nullptr, menuBar_, instance, this);
  if (window_ == nullptr) return false;
  // Made before the window is shown so the first WM_PAINT has a buffer to copy; it also sets
  // width_ and height_, which the centre below uses.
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

namespace {

std::wstring menuText(HMENU menu, UINT item, UINT by) {
  wchar_t text[128] = {};
  // Texts longer than 127 characters are cut to fit the buffer.
  GetMenuStringW(menu, item, text, 128, by);
  return text;
}

// The resource's popup rebuilt at run time: the same texts and separators, identifiers offset.
HMENU rebuiltPopup(HMENU resourcePopup) {
  HMENU popup = CreatePopupMenu();
  for (int i = 0; i < GetMenuItemCount(resourcePopup); ++i) {
    const UINT id = GetMenuItemID(resourcePopup, i);
    // Separators report identifier 0 and are copied as separators.
    if (id == 0) {
      AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    } else {
      // Each item keeps its text but gets id + kRunTimeMenuIdOffset, the identifiers pickOf
      // matches.
      AppendMenuW(popup, MF_STRING, id + kRunTimeMenuIdOffset, menuText(resourcePopup, i, MF_BYPOSITION).c_str());
    }
  }
  return popup;
}

}  // namespace

void MainWindow::loadMenu(const std::wstring& languageLibrary) {
  // Loaded as data only, so none of its code runs; the menus and strings are copied out before it
  // is freed.
  HMODULE language = LoadLibraryExW(languageLibrary.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  // Without the language library no bar is built, and the window gets no menu.
  if (language == nullptr) return;
  HMENU resource = LoadMenuW(language, MAKEINTRESOURCEW(sim::kViewMenuResource));
  menuBar_ = CreateMenu();
  for (int i = 0; resource != nullptr && i < GetMenuItemCount(resource); ++i) {
    HMENU source = GetSubMenu(resource, i);
    if (source == nullptr) continue;
    HMENU popup = rebuiltPopup(source);
    // The popup that holds the interior item becomes the View menu; UINT(-1) means the item is
    // absent.
    if (GetMenuState(source, sim::kMenuItemInterior, MF_BYCOMMAND) != UINT(-1)) {
      viewMenu_ = popup;
      // Read before the append below, so this is the zero-based position the popup takes on the
      // bar.
      viewMenuPosition_ = static_cast<UINT>(GetMenuItemCount(menuBar_));
    }
    AppendMenuW(menuBar_, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), menuText(resource, i, MF_BYPOSITION).c_str());
  }
  if (resource != nullptr) DestroyMenu(resource);
  // The Window menu: the views under the string resources' texts.
  windowMenu_ = CreatePopupMenu();
  const std::pair<UINT, std::uint32_t> strings[] = {{sim::kStringInterior, sim::kModeCockpit},
                                                    {sim::kStringExterior, sim::kModeSpot},
                                                    {sim::kStringStatic, sim::kModeTower}};
  for (const auto& [stringId, mode] : strings) {
    wchar_t text[128] = {};
    // A string that fails to load leaves its view out of the Window menu.
    if (LoadStringW(language, stringId, text, 128) > 0) AppendMenuW(windowMenu_, MF_STRING, kWindowMenuIdBase + mode, text);
  }
  windowMenuPosition_ = static_cast<UINT>(GetMenuItemCount(menuBar_));
  AppendMenuW(menuBar_, MF_POPUP, reinterpret_cast<UINT_PTR>(windowMenu_), L"&Window");
  // AppendMenuW copied every text, so the data file can go.
  FreeLibrary(language);
}

std::uint32_t MainWindow::pickOf(unsigned commandId) const {
  switch (commandId) {
    case sim::kMenuItemInterior + kRunTimeMenuIdOffset: return sim::kModeCockpit;
    case sim::kMenuItemStatic + kRunTimeMenuIdOffset: return sim::kModeTower;
    case sim::kMenuItemExterior + kRunTimeMenuIdOffset: return sim::kModeSpot;
    case kMenuItemNextView + kRunTimeMenuIdOffset: return kNextViewPick;
    case kWindowMenuIdBase + sim::kModeCockpit:
    case kWindowMenuIdBase + sim::kModeTower:
    // A Window item's identifier minus the base is the mode itself: kWindowMenuIdBase + kModeTower
    // gives kModeTower. Any other command gives 0.
    case kWindowMenuIdBase + sim::kModeSpot: return commandId - kWindowMenuIdBase;
    default: return 0;
  }
}

std::wstring MainWindow::itemText(unsigned commandId) const {
  // With MF_BYCOMMAND the lookup also searches the bar's popups; it is empty when there is no bar.
  return menuBar_ != nullptr ? menuText(menuBar_, commandId, MF_BYCOMMAND) : std::wstring();
}

void MainWindow::destroy() {
  if (bufferDc_ != nullptr) {
    // The original bitmap goes back in first, so the buffer is no longer selected when it is
    // deleted below.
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
    windowMenu_ = nullptr;
  }
}

void MainWindow::resizeBuffer() {
  RECT r;
  GetClientRect(window_, &r);
  // Clamped to 1, so a minimised window with a zero client size still gets a valid bitmap.
  const int w = std::max<LONG>(r.right, 1), h = std::max<LONG>(r.bottom, 1);
  // A repeated WM_SIZE at the same size keeps the current buffer.
  if (w == width_ && h == height_ && bufferDc_ != nullptr) return;
  HDC dc = GetDC(window_);
  if (bufferDc_ == nullptr) {
    bufferDc_ = CreateCompatibleDC(dc);
  } else {
    // The old buffer is deselected before deletion, because GDI will not delete a bitmap that is
    // selected into a DC.
    SelectObject(bufferDc_, oldBitmap_);
    DeleteObject(buffer_);
  }
  buffer_ = CreateCompatibleBitmap(dc, w, h);
  // The previous buffer was swapped out first, so this selection always returns the DC's original
  // bitmap, which destroy restores.
  oldBitmap_ = SelectObject(bufferDc_, buffer_);
  ReleaseDC(window_, dc);
  width_ = w;
  height_ = h;
}

void MainWindow::present(const std::vector<ScreenLine>& lines, const std::wstring& text) {
  if (window_ == nullptr) return;
  RECT all{0, 0, width_, height_};
  FillRect(bufferDc_, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // The stock DC pen lets SetDCPenColor recolour a single pen for each line, instead of creating a
  // pen per kind.
  HGDIOBJ oldPen = SelectObject(bufferDc_, GetStockObject(DC_PEN));
  for (const ScreenLine& l : lines) {
    SetDCPenColor(bufferDc_, lineColour(l.kind));
    MoveToEx(bufferDc_, static_cast<int>(l.x0), static_cast<int>(l.y0), nullptr);
    LineTo(bufferDc_, static_cast<int>(l.x1), static_cast<int>(l.y1));
  }
  SelectObject(bufferDc_, oldPen);
  // A transparent background lets the text overlay the lines without a filled box.
  SetBkMode(bufferDc_, TRANSPARENT);
  SetTextColor(bufferDc_, RGB(255, 255, 255));
  RECT textBox{8, 8, width_ - 8, height_ - 8};
  DrawTextW(bufferDc_, text.c_str(), static_cast<int>(text.size()), &textBox, DT_LEFT | DT_TOP);
  HDC dc = GetDC(window_);
  // Copied straight away, so the frame shows without waiting for a WM_PAINT.
  blit(dc);
  ReleaseDC(window_, dc);
}

void MainWindow::blit(HDC dc) {
  if (bufferDc_ != nullptr) BitBlt(dc, 0, 0, width_, height_, bufferDc_, 0, 0, SRCCOPY);
}

void MainWindow::setPictureCursorHidden(bool hidden) {
  // ShowCursor counts every call, so only a change calls it; hiding twice would then take two
  // shows to undo.
  if (hidden == cursorHidden_) return;
  cursorHidden_ = hidden;
  ShowCursor(hidden ? FALSE : TRUE);
}

LRESULT CALLBACK MainWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE arrives before CreateWindowExW returns. window_ is still null then, so
  // creation-time messages, and any after destroy, fall through to DefWindowProcW below.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr || self->window_ != window) return DefWindowProcW(window, message, wParam, lParam);
  return self->handle(message, wParam, lParam);
}

LRESULT MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  // Counted before dispatch, so every key or mouse message that reaches the object counts,
  // whatever the switch does with it.
  if (isKeyMessage(message)) ++keyMessages_;
  if (isMouseMessage(message)) ++mouseMessages_;
  switch (message) {
    case WM_COMMAND:
      // A zero notification code with no control handle marks a menu selection; accelerators and
      // control notifications are left out.
      if (HIWORD(wParam) == 0 && lParam == 0 && handlers_.menuCommand) {
        handlers_.menuCommand(LOWORD(wParam));
      }
      return 0;
    case WM_TIMER:
      if (wParam == kFrameTimer && handlers_.timer) handlers_.timer();
      return 0;
    case WM_SIZE:
      // Reallocates the buffer; the next present fills it.
      resizeBuffer();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window_, &ps);
      blit(dc);
      EndPaint(window_, &ps);
      return 0;
    }
    // Returning without DefWindowProcW keeps the window open; closing is left to the handler.
    case WM_CLOSE:
      if (handlers_.closeRequested) handlers_.closeRequested();
      return 0;
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

}  // namespace zelto::testbed
