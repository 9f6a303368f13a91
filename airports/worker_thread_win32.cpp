/*
 * Runs one piece of work on a thread started with _beginthreadex, which calls back into the object
 * through its this pointer. Because the thread uses the object, the destructor joins before the
 * object goes away.
 */
#include <windows.h>

#include <process.h>

#include "airports/worker_thread.h"

namespace zelto::airports {

namespace {

class Win32Thread final : public WorkerThread {
 public:
  explicit Win32Thread(std::function<void()> work) : work_(std::move(work)) {}
  ~Win32Thread() override { join(); }
  Win32Thread(const Win32Thread&) = delete;
  Win32Thread& operator=(const Win32Thread&) = delete;

  bool start() {
    // _beginthreadex returns 0 when it fails, which becomes a null handle here.
    handle_ = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &Win32Thread::body, this, 0, nullptr));
    return handle_ != nullptr;
  }
  void join() override {
    // A null handle means the thread was never started or has already been waited for.
    if (!handle_) return;
    WaitForSingleObject(handle_, INFINITE);
    CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  static unsigned __stdcall body(void* self) {
    // Runs on the new thread; work_ is set in the constructor, before start can be called.
    static_cast<Win32Thread*>(self)->work_();
    return 0;
  }

  std::function<void()> work_;
  HANDLE handle_ = nullptr;
};

}  // namespace

std::unique_ptr<WorkerThread> startWorkerThread(std::function<void()> work) {
  auto thread = std::make_unique<Win32Thread>(std::move(work));
  if (!thread->start()) return nullptr;
  return thread;
}

}  // namespace zelto::airports
