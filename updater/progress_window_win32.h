// The Updater's small progress window (class "ZeltoUpdaterWindow") with its one status line,
// and the jobs that run on worker threads while it stays responsive.
#pragma once

#include <windows.h>

#include <string>

namespace zelto::updater {

class ProgressWindow;

// One long step. `run` happens on a worker thread; it may set the status line.
class ProgressJob {
 public:
  virtual ~ProgressJob() = default;
  virtual bool run(ProgressWindow& window) = 0;
};

class ProgressWindow {
 public:
  ProgressWindow();
  ~ProgressWindow();
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  bool create(HINSTANCE instance, const std::wstring& title);
  HWND handle() const { return window_; }
  void show(bool visible);

  // Any thread: the text is exchanged under a lock; the window repaints on a posted message.
  void setStatus(const std::wstring& text);

  // Runs the job on a worker thread and waits for it while dispatching messages. False when the
  // job failed or could not start.
  bool runJob(ProgressJob& job);

 private:
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void paint();

  HWND window_ = nullptr;
  CRITICAL_SECTION lock_;
  std::wstring status_;
};

}  // namespace zelto::updater
