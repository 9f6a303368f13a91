// A thread that runs one piece of work and is then waited for: a Win32 thread in the program
// (worker_thread_win32.cpp), a standard thread natively (worker_thread_posix.cpp).
#pragma once

#include <functional>
#include <memory>

namespace zelto::airports {

class WorkerThread {
 public:
  virtual ~WorkerThread() = default;
  virtual void join() = 0;  // waits without a time limit
};

// The running thread, or null when it could not be started.
std::unique_ptr<WorkerThread> startWorkerThread(std::function<void()> work);

}  // namespace zelto::airports
