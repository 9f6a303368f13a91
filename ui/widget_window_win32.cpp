/*
 * The Win32 side of the widget host: it registers one window class, creates a top-level window
 * centred in the work area and turns its messages into WidgetHostCore's portable calls. Painting
 * goes through a 32-bit DIB back buffer that paintAll redraws only while the host is dirty, and
 * WM_PAINT copies it to the screen with one BitBlt. TextInput is backed by native EDIT children
 * whose procedure is replaced by editProc; their change and focus notices come back as WM_COMMAND
 * and are matched against edits_. Both procedures find their objects through GWLP_USERDATA, so any
 * message that arrives while it is unset goes to the default procedure.
 */
#include "ui/widget_window_win32.h"

#include <windowsx.h>

#include <algorithm>
#include <optional>

#include "ui/theme.h"

namespace zelto::ui {
namespace {

constexpr wchar_t kClassName[] = L"ZeltoWidgetWindow";
constexpr UINT kAnimationIntervalMs = 15;
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
const COLORREF kEditText = RGB(theme::kInputText.r, theme::kInputText.g, theme::kInputText.b);
const COLORREF kEditBackground = RGB(theme::kInputBackground.r, theme::kInputBackground.g, theme::kInputBackground.b);

// The function-local static registers the class at most once per process, and a class that is
// already registered counts as success; CS_DBLCLKS is what makes the double-click messages arrive
// for mouseDown.
bool registerClassOnce() {
  static const bool registered = [] {
    WNDCLASSEXW windowClass{sizeof windowClass};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = DefWindowProcW;  // replaced per window once its object is known
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(107));
    windowClass.lpszClassName = kClassName;
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

// The GET_X/Y_LPARAM macros sign-extend, so a captured mouse left of or above the client area
// gives negative coordinates.
Point pointFrom(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// Borrows the window's DC to measure one line of `font`, and selects the previous object back
// before releasing the DC.
int lineHeight(HWND window, HFONT font) {
  HDC dc = GetDC(window);
  const HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return metrics.tmHeight;
}

}  // namespace

// Computed once from the primary screen's height and work area; later calls return the cached
// value even after the display changes.
double screenScaleFactor() {
  static const double factor = [] {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return computeScaleFactor({GetSystemMetrics(SM_CYSCREEN),
                               {work.left, work.top, work.right - work.left, work.bottom - work.top}});
  }();
  return factor;
}

// A native EDIT child standing for a TextInput.
class WidgetWindow::EditField : public TextField {
 public:
  EditField(WidgetWindow& window, HWND edit, TextFieldOwner& owner, int lineHeight)
      : window_(window), edit_(edit), owner_(owner), lineHeight_(lineHeight) {}
  // The field leaves edits_ before its edit is destroyed, so no notification sent during
  // destruction can reach it.
  ~EditField() override {
    std::erase(window_.edits_, this);
    DestroyWindow(edit_);
  }
  // The edit draws its line at its top: it gets one line's height, centred in the place given.
  void setBounds(const Rect& r) override {
    // Example: a place 40 high with a 16-pixel line gives an edit 16 high, moved down by (40 - 16)
    // / 2 = 12; a place lower than one line shrinks the edit to it.
    const int height = std::min(r.height, lineHeight_);
    SetWindowPos(edit_, nullptr, r.x, r.y + (r.height - height) / 2, r.width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  void setVisible(bool visible) override {
    // ShowWindow runs only when the state really changes, and SW_SHOWNA shows the edit without
    // activating the window.
    if (visible != (IsWindowVisible(edit_) != FALSE)) ShowWindow(edit_, visible ? SW_SHOWNA : SW_HIDE);
  }
  void setText(const std::wstring& text) override {
    // SetWindowTextW raises EN_CHANGE, and this flag makes changed() ignore it, so text set by
    // code is never reported as a user edit.
    settingText_ = true;
    SetWindowTextW(edit_, text.c_str());
    settingText_ = false;
  }
  void takeFocus() override {
    if (GetFocus() != edit_) SetFocus(edit_);
  }
  void releaseFocus() override {
    // Focus goes back to the parent only when this edit holds it, so focus elsewhere is left
    // alone.
    if (GetFocus() == edit_) SetFocus(GetParent(edit_));
  }
  void focused() { owner_.fieldFocused(); }
  HWND edit() const { return edit_; }
  void changed() {
    if (settingText_) return;
    const int length = GetWindowTextLengthW(edit_);
    // One extra character leaves room for the terminator GetWindowTextW writes, which the resize
    // then drops: for a length of 5 the buffer holds 6.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(edit_, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    owner_.textEdited(text);
  }
  // The edit's own procedure, saved by createTextField, which editProc passes every other message
  // on to.
  WNDPROC original = nullptr;

 private:
  WidgetWindow& window_;
  HWND edit_;
  TextFieldOwner& owner_;
  int lineHeight_;
  bool settingText_ = false;
};

WidgetWindow::WidgetWindow(double scaleFactor) : WidgetHostCore(scaleFactor) {}

// Layers are detached while the window still exists, then destroying it runs WM_NCDESTROY;
// releaseAll runs again for a window that never existed, and it is harmless twice because it
// clears every handle.
WidgetWindow::~WidgetWindow() {
  detachLayers();
  if (window_) DestroyWindow(window_);
  releaseAll();
}

bool WidgetWindow::create(const std::wstring& title, Size designSize, Layer& firstLayer) {
  if (!registerClassOnce()) return false;
  if (!fonts_.create(scale().factor())) return false;
  images_.load(GetModuleHandleW(nullptr));  // a missing image is drawn as nothing
  // Design units are scaled to pixels, and AdjustWindowRectEx then grows the rectangle by the
  // frame and caption of kWindowStyle.
  const Size client{scale().px(designSize.width), scale().px(designSize.height)};
  RECT frame{0, 0, client.width, client.height};
  AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const Rect place = centredInWorkArea({frame.right - frame.left, frame.bottom - frame.top},
                                       {work.left, work.top, work.right - work.left, work.bottom - work.top});
  window_ = CreateWindowExW(0, kClassName, title.c_str(), kWindowStyle, place.x, place.y, place.width,
                            place.height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!window_) return false;
  // The object is stored before the procedure is swapped, so windowProc finds it from the first
  // message it sees.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WidgetWindow::windowProc));
  if (!makeBackBuffer(client)) {
    // Without a back buffer the window could not paint, so it is destroyed and create reports
    // failure.
    DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  editBrush_ = CreateSolidBrush(kEditBackground);
  // The client size is set before the first layer is shown.
  resize(client);
  showLayer(firstLayer);
  return true;
}

bool WidgetWindow::makeBackBuffer(Size size) {
  releaseBackBuffer();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  // A zero size becomes 1, because a DIB section cannot be empty.
  info.bmiHeader.biWidth = std::max(1, size.width);
  info.bmiHeader.biHeight = -std::max(1, size.height);  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  buffer_.dc = CreateCompatibleDC(nullptr);
  if (!buffer_.dc) return false;
  // CreateDIBSection also fills buffer_.bits, the pointer to the buffer's pixels.
  bufferBitmap_ = CreateDIBSection(buffer_.dc, &info, DIB_RGB_COLORS, &buffer_.bits, nullptr, 0);
  if (!bufferBitmap_) {
    releaseBackBuffer();
    return false;
  }
  // The DC's original bitmap is kept so it can be selected back before the DIB is deleted.
  oldBitmap_ = SelectObject(buffer_.dc, bufferBitmap_);
  // The clamped size is recorded, so the blit and the WM_SIZE comparison use what was really made.
  buffer_.size = {std::max(1, size.width), std::max(1, size.height)};
  return true;
}

void WidgetWindow::releaseBackBuffer() {
  // The DIB has to be selected out of the DC before DeleteObject can free it.
  if (buffer_.dc && oldBitmap_) SelectObject(buffer_.dc, oldBitmap_);
  if (bufferBitmap_) DeleteObject(bufferBitmap_);
  if (buffer_.dc) DeleteDC(buffer_.dc);
  buffer_ = {};
  bufferBitmap_ = nullptr;
  oldBitmap_ = nullptr;
}

void WidgetWindow::releaseAll() {
  releaseBackBuffer();
  if (editBrush_) DeleteObject(editBrush_);
  editBrush_ = nullptr;
}

// Does nothing until a back buffer exists; paintAll clears the dirty flag.
void WidgetWindow::repaintBuffer() {
  if (!buffer_.dc) return;
  GdiPainter painter(buffer_, fonts_, &images_);
  paintAll(painter, {0, 0, buffer_.size.width, buffer_.size.height});
}

void WidgetWindow::blitTo(HDC target) {
  // A clean buffer is copied again as it is, for example when the window is uncovered.
  if (dirty()) repaintBuffer();
  BitBlt(target, 0, 0, buffer_.size.width, buffer_.size.height, buffer_.dc, 0, 0, SRCCOPY);
}

void WidgetWindow::repaintWindow() {
  if (window_) InvalidateRect(window_, nullptr, FALSE);
}

void WidgetWindow::setNativeCapture(bool captured) {
  if (!window_) return;
  // Capture is released only when this window holds it, so another window's capture is never taken
  // away.
  if (captured) SetCapture(window_);
  else if (GetCapture() == window_) ReleaseCapture();
}

void WidgetWindow::trackMouseLeave() {
  // TME_LEAVE is one-shot: each request yields at most one WM_MOUSELEAVE.
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window_, 0};
  TrackMouseEvent(&track);
}

void WidgetWindow::setAnimationTimer(bool running) {
  if (!window_) return;
  if (running) {
    // The clock restarts with the timer, so the first step does not count the time spent idle.
    lastTick_ = GetTickCount64();
    SetTimer(window_, kAnimationTimerId, kAnimationIntervalMs, nullptr);
  } else {
    KillTimer(window_, kAnimationTimerId);
  }
}

bool WidgetWindow::pumpOneMessage() {
  MSG message;
  const BOOL got = GetMessageW(&message, nullptr, 0, 0);
  // GetMessageW gives 0 for WM_QUIT and -1 on error; the quit code is kept so repostQuit posts the
  // same code for the loop outside the modal run, and an error posts 0.
  if (got == 0 || got == -1) {
    quitCode_ = got == 0 ? static_cast<int>(message.wParam) : 0;
    return false;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
  return true;
}

void WidgetWindow::repostQuit() { PostQuitMessage(quitCode_); }

bool WidgetWindow::mouseButtonHeld() const {
  // GetKeyState sets the high bit, making the value negative, while the key is down.
  return GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0;
}

std::unique_ptr<TextField> WidgetWindow::createTextField(TextFieldOwner& owner) {
  if (!window_) return nullptr;
  // Created hidden and 10 by 10 until setBounds and setVisible place it.
  HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 10, 10, window_,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!edit) return nullptr;
  const HFONT font = fonts_.font(FontId::Input);
  SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  auto field = std::make_unique<EditField>(*this, edit, owner, lineHeight(edit, font));
  // The field is stored before the procedure is swapped, so editProc always finds it.
  SetWindowLongPtrW(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(field.get()));
  field->original = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WidgetWindow::editProc)));
  // The returned pointer owns the field; edits_ only borrows it until the destructor removes it.
  edits_.push_back(field.get());
  return field;
}

// Return, Escape and Tab in an edit field act for the dialog or page around it.
LRESULT CALLBACK WidgetWindow::editProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* field = reinterpret_cast<EditField*>(GetWindowLongPtrW(edit, GWLP_USERDATA));
  const bool forwarded = wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_TAB;
  if (forwarded && message == WM_KEYDOWN) {
    // Sent to the parent window, so handleInput passes Return, Escape and Tab to keyDown as if the
    // page had focus.
    SendMessageW(GetParent(edit), WM_KEYDOWN, wParam, lParam);
    return 0;
  }
  if (forwarded && message == WM_CHAR) return 0;  // no beep
  return CallWindowProcW(field->original, edit, message, wParam, lParam);
}

void WidgetWindow::editNotified(HWND edit, int code) {
  // Notices from any other control match no field and are ignored.
  for (EditField* field : edits_) {
    if (field->edit() != edit) continue;
    if (code == EN_CHANGE) field->changed();
    else if (code == EN_SETFOCUS) field->focused();
  }
}

LRESULT CALLBACK WidgetWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<WidgetWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // The pointer is unset before create stores it and again after WM_NCDESTROY.
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  return self->handle(message, wParam, lParam);
}

// The base hook consumes no message.
bool WidgetWindow::messageHook(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

bool WidgetWindow::handleInput(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE: mouseMove(pointFrom(lParam)); return true;
    case WM_MOUSELEAVE: mouseLeftWindow(); return true;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK:
      mouseDown(pointFrom(lParam), MouseButton::Left, message == WM_LBUTTONDBLCLK);
      return true;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK:
      mouseDown(pointFrom(lParam), MouseButton::Right, message == WM_RBUTTONDBLCLK);
      return true;
    case WM_LBUTTONUP: mouseUp(pointFrom(lParam), MouseButton::Left); return true;
    case WM_RBUTTONUP: mouseUp(pointFrom(lParam), MouseButton::Right); return true;
    case WM_MOUSEWHEEL: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // WM_MOUSEWHEEL gives the point in screen coordinates, so it is converted to client
      // coordinates first.
      ScreenToClient(window_, &p);
      wheel(GET_WHEEL_DELTA_WPARAM(wParam), {p.x, p.y});
      return true;
    }
    // A key keyDown does not use returns false and goes on to the default procedure.
    case WM_KEYDOWN: return keyDown(static_cast<int>(wParam), GetKeyState(VK_SHIFT) < 0);
    case WM_CAPTURECHANGED:
      // lParam is the window that gains capture; a capture taken again by this window is not a
      // loss.
      if (reinterpret_cast<HWND>(lParam) != window_) captureLost();
      return true;
    default: return false;
  }
}

LRESULT WidgetWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (messageHook(message, wParam, lParam, result)) return result;
  if (handleInput(message, wParam, lParam)) return 0;
  // Sixteen message numbers map to an index for the top layer: WM_APP + 16 gives 0 and WM_APP + 31
  // gives 15.
  if (message >= kFirstLayerMessage && message < kFirstLayerMessage + kLayerMessageCount) {
    appMessage(static_cast<int>(message - kFirstLayerMessage), wParam, lParam);
    return 0;
  }
  switch (message) {
    case WM_ERASEBKGND: return 1;  // the back buffer covers everything
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window_, &paint);
      blitTo(dc);
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_PRINTCLIENT: blitTo(reinterpret_cast<HDC>(wParam)); return 0;
    case WM_SIZE: {
      const Size client{LOWORD(lParam), HIWORD(lParam)};
      // A minimised window reports a size of 0, which is skipped so the buffer and the layout stay
      // as they were.
      if (client.width > 0 && client.height > 0 && client != buffer_.size) {
        makeBackBuffer(client);
        resize(client);
      }
      return 0;
    }
    case WM_TIMER:
      if (wParam == kAnimationTimerId) {
        const ULONGLONG now = GetTickCount64();
        // Elapsed milliseconds become seconds: 15 ms gives 0.015.
        animationStep((now - lastTick_) / 1000.0);
        lastTick_ = now;
        return 0;
      }
      break;
    case WM_CTLCOLOREDIT: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, kEditText);
      SetBkColor(dc, kEditBackground);
      // The returned brush fills the edit's background; the window owns it and releaseAll deletes
      // it.
      return reinterpret_cast<LRESULT>(editBrush_);
    }
    case WM_COMMAND:
      // For a control's notice, HIWORD(wParam) is the code and lParam the control's handle.
      editNotified(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      return 0;
    case WM_CLOSE:
      // A subclass can keep the window open by returning true.
      if (!closeRequested()) DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      KillTimer(window_, kAnimationTimerId);
      return 0;
    case WM_NCDESTROY: {
      HWND window = window_;
      // window_ is cleared first, so the native services that check it do nothing from now on, and
      // cleared user data sends later messages to the default procedure.
      window_ = nullptr;
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      releaseAll();
      destroyed();
      return DefWindowProcW(window, message, wParam, lParam);
    }
    default: break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace zelto::ui
