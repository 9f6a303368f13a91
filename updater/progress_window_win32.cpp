/*
 * Shows a small window with one status line and runs each long job on its own thread while the
 * calling thread keeps dispatching messages. Job threads change the text through setStatus, which
 * swaps it under the critical section and posts kStatusChanged; the window procedure then
 * invalidates, and paint draws a copy taken under the same lock. runJob returns only after the
 * worker has ended, so the JobStart on its stack stays valid for the thread's whole life.
 */
#include "updater/progress_window_win32.h"

#include "updater/system_win32.h"

namespace zelto::updater {
namespace {

constexpr wchar_t kWindowClass[] = L"ZeltoUpdaterWindow";
constexpr UINT kStatusChanged = WM_APP + 1;
constexpr UINT kJobDone = WM_APP + 2;

struct JobStart {
  ProgressJob* job;
  ProgressWindow* window;
  // Written by the worker and read by runJob only after the thread handle has signalled, so it
  // needs no lock.
  bool succeeded;
};

DWORD WINAPI jobThread(void* context) {
  auto* start = static_cast<JobStart*>(context);
  start->succeeded = start->job->run(*start->window);
  // Posted so the message wait wakes at once; runJob reads the result from start->succeeded, not
  // from wParam.
  PostMessageW(start->window->handle(), kJobDone, start->succeeded, 0);
  return 0;
}

}  // namespace

ProgressWindow::ProgressWindow() { InitializeCriticalSection(&lock_); }

ProgressWindow::~ProgressWindow() {
  if (window_) DestroyWindow(window_);
  DeleteCriticalSection(&lock_);
}

bool ProgressWindow::create(HINSTANCE instance, const std::wstring& title) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  // The result is not checked; whether CreateWindowExW succeeds decides what create returns.
  RegisterClassW(&windowClass);
  // A 420 by 72 client area; AdjustWindowRect enlarges it by the caption and borders so the
  // drawing area keeps that size.
  RECT area{0, 0, 420, 72};
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_MINIMIZEBOX;
  AdjustWindowRect(&area, style, FALSE);
  window_ = CreateWindowExW(0, kWindowClass, title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                            area.right - area.left, area.bottom - area.top, nullptr, nullptr, instance, this);
  return window_ != nullptr;
}

void ProgressWindow::show(bool visible) {
  ShowWindow(window_, visible ? SW_SHOW : SW_HIDE);
  if (visible) UpdateWindow(window_);
}

void ProgressWindow::setStatus(const std::wstring& text) {
  EnterCriticalSection(&lock_);
  // An unchanged text posts nothing, so repeated progress at the same percentage causes no
  // repaint.
  const bool changed = status_ != text;
  status_ = text;
  LeaveCriticalSection(&lock_);
  if (changed) PostMessageW(window_, kStatusChanged, 0, 0);
}

bool ProgressWindow::runJob(ProgressJob& job) {
  JobStart start{&job, this, false};
  HANDLE thread = CreateThread(nullptr, 0, jobThread, &start, 0, nullptr);
  if (!thread) return false;
  while (waitPumpingMessages(thread, INFINITE) != WAIT_OBJECT_0) {
    // WM_QUIT arrived: the job still owns `start`, so wait for it to end anyway.
    if (WaitForSingleObject(thread, INFINITE) == WAIT_OBJECT_0) break;
  }
  CloseHandle(thread);
  return start.succeeded;
}

void ProgressWindow::paint() {
  EnterCriticalSection(&lock_);
  const std::wstring text = status_;
  LeaveCriticalSection(&lock_);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  RECT area;
  GetClientRect(window_, &area);
  // 16-pixel margins leave a 388 by 40 text area inside the 420 by 72 client area.
  InflateRect(&area, -16, -16);
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  SelectObject(dc, oldFont);
  EndPaint(window_, &paint);
}

LRESULT CALLBACK ProgressWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    // Messages that arrive before WM_NCCREATE find no stored pointer, so self is null for them and
    // WM_PAINT checks it.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<ProgressWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case kStatusChanged:
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case kJobDone:
      return 0;  // the waiting loop sees the job's thread end
    case WM_PAINT:
      // window_ is still null while CreateWindowExW runs, so a paint during creation falls through
      // to DefWindowProcW.
      if (self && self->window_) {
        self->paint();
        return 0;
      }
      break;
    case WM_CLOSE:
      return 0;  // a run ends on its own; closing mid-install would break the all-or-nothing rule
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace zelto::updater
