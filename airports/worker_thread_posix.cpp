/*
 * Runs one piece of work on a std::thread. The destructor joins, so the thread never outlives its
 * object, and a failure to start comes back as null.
 */
#include <system_error>
#include <thread>

#include "airports/worker_thread.h"

namespace zelto::airports {

namespace {

class StandardThread final : public WorkerThread {
 public:
  explicit StandardThread(std::function<void()> work) : thread_(std::move(work)) {}
  ~StandardThread() override { join(); }
  void join() override {
    // joinable() guards a repeated join, since the destructor calls join again.
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

}  // namespace

std::unique_ptr<WorkerThread> startWorkerThread(std::function<void()> work) {
  try {
    return std::make_unique<StandardThread>(std::move(work));
  } catch (const std::system_error&) {
    return nullptr;
  }
}

}  // namespace zelto::airports
