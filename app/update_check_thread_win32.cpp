/*
 * Runs the update check on its own thread and hands the outcome to the window. The thread stores
 * the result under the lock and only then posts the done message, so a result() call made after
 * the message sees it.
 */
#include "app/update_check_thread_win32.h"

#include "update/update_check.h"
#include "update/update_win32.h"

namespace zelto {

UpdateCheckThread::~UpdateCheckThread() {
  if (!thread_) return;
  // Waits without limit, because the thread uses this object until it returns.
  WaitForSingleObject(thread_, INFINITE);
  CloseHandle(thread_);
}

DWORD UpdateCheckThread::start(HWND window, UINT doneMessage, const std::wstring& programPath) {
  window_ = window;
  doneMessage_ = doneMessage;
  programPath_ = programPath;
  thread_ = CreateThread(nullptr, 0, &UpdateCheckThread::run, this, 0, nullptr);
  return thread_ ? 0 : GetLastError();
}

UpdateResult UpdateCheckThread::result() {
  std::lock_guard<std::mutex> guard(lock_);
  return result_;
}

DWORD WINAPI UpdateCheckThread::run(void* context) {
  auto* self = static_cast<UpdateCheckThread*>(context);
  const update::CheckOutcome outcome = update::checkForUpdate(update::endpointOfThisBuild("zelto"));
  UpdateResult result;
  result.status = static_cast<int>(outcome.result);
  // Any other outcome sets only status, so newer stays false and the flow offers nothing.
  if (outcome.result == update::CheckResult::Success) {
    result.available = outcome.description.version;
    // An installed version that cannot be read offers nothing: Updater.exe would refuse anyway.
    if (const std::optional<update::Version> installed = update::fileVersion(self->programPath_)) {
      result.installed = *installed;
      result.newer = update::isNewer(result.available, result.installed);
    }
  }
  {
    std::lock_guard<std::mutex> guard(self->lock_);
    self->result_ = result;
  }
  PostMessageW(self->window_, self->doneMessage_, 0, 0);
  return 0;
}

}  // namespace zelto
