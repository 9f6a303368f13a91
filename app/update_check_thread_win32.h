// The update check on a thread of its own: it fetches the update description, compares the
// offered version with the installed Zelto.exe's, leaves the outcome under its lock and posts a
// message to the window. Destroying the object waits for the thread.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>

#include "app/update_flow.h"

namespace zelto {

class UpdateCheckThread {
 public:
  UpdateCheckThread() = default;
  UpdateCheckThread(const UpdateCheckThread&) = delete;
  UpdateCheckThread& operator=(const UpdateCheckThread&) = delete;
  ~UpdateCheckThread();

  // Starts the check; `doneMessage` goes to `window` when it has finished. 0, or the system error
  // when the thread cannot start.
  DWORD start(HWND window, UINT doneMessage, const std::wstring& programPath);
  UpdateResult result();

 private:
  static DWORD WINAPI run(void* self);

  HANDLE thread_ = nullptr;
  HWND window_ = nullptr;
  UINT doneMessage_ = 0;
  std::wstring programPath_;
  std::mutex lock_;
  UpdateResult result_;
};

}  // namespace zelto
