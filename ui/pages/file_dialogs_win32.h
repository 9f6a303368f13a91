// The system's save and open dialogs (GetSaveFileNameW, GetOpenFileNameW) for export and import.
#pragma once

#include <windows.h>

#include "ui/pages/viewpoint_dialogs.h"

namespace zelto::ui {

class SystemFileDialogs final : public FileDialogs {
 public:
  explicit SystemFileDialogs(HWND owner = nullptr) : owner_(owner) {}
  void setOwner(HWND owner) { owner_ = owner; }
  std::optional<std::wstring> askSavePath(const FileDialogRequest& request) override;
  std::optional<std::wstring> askOpenPath(const FileDialogRequest& request) override;

 private:
  HWND owner_;
};

}  // namespace zelto::ui
