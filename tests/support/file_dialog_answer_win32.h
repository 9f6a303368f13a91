// Answers one of this process's (or any process's) system file dialogs from another thread, as a
// user would: the path typed into the file name box, then Save or Open; or Cancel.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace zelto::test {

class FileDialogAnswer {
 public:
  // Waits up to 20 s for a dialog titled `title`; an empty `path` cancels it.
  FileDialogAnswer(std::wstring title, std::wstring path)
      : title_(std::move(title)), path_(std::move(path)), thread_([this] { run(); }) {}
  ~FileDialogAnswer() {
    if (thread_.joinable()) thread_.join();
  }
  FileDialogAnswer(const FileDialogAnswer&) = delete;
  FileDialogAnswer& operator=(const FileDialogAnswer&) = delete;
  bool found() const { return found_; }
  // Waits until the dialog was answered (or never came).
  void wait() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  static constexpr int kFileNameCombo = 0x47C;  // the explorer-style dialog's file name box
  static constexpr int kFileNameEdit = 0x480;   // the older dialog's

  void run() {
    const ULONGLONG end = GetTickCount64() + 20000;
    HWND dialog = nullptr;
    while (!dialog && GetTickCount64() < end) {
      dialog = FindWindowW(L"#32770", title_.c_str());
      if (!dialog) Sleep(50);
    }
    if (!dialog) return;
    found_ = true;
    Sleep(200);  // the dialog finishes filling itself in
    if (path_.empty()) {
      PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      return;
    }
    HWND box = GetDlgItem(dialog, kFileNameCombo);
    if (!box) box = GetDlgItem(dialog, kFileNameEdit);
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path_.c_str()));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  }

  std::wstring title_, path_;
  std::atomic<bool> found_{false};
  std::thread thread_;
};

}  // namespace zelto::test
