// The viewpoint operations' dialogs inside the program's window: the toolkit's message, name,
// curves, import-mode and "Set a key" dialogs run modally over the page, and the system's file
// dialogs for export and import.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/pages/capture_dialogs.h"
#include "ui/widget_host.h"
#include "viewpoints/viewpoint_ports.h"

namespace zelto::ui {

// The system's save and open dialogs; nothing when the user cancelled.
class FileDialogs {
 public:
  virtual std::optional<std::wstring> askSavePath(const FileDialogRequest& request) = 0;
  virtual std::optional<std::wstring> askOpenPath(const FileDialogRequest& request) = 0;

 protected:
  ~FileDialogs() = default;
};

// The filter list the system's file dialogs take: each filter's text and pattern, each ended by
// a NUL, and one more NUL at the end.
std::wstring systemFileFilter(const std::vector<FileFilter>& filters);

class ToolkitViewpointDialogs final : public ViewpointDialogs {
 public:
  ToolkitViewpointDialogs(WidgetHost& host, FileDialogs& files, CaptureInput& capture)
      : host_(host), files_(files), capture_(capture) {}

  void show(const std::wstring& text) override;
  bool askYesNo(const std::wstring& question) override;
  std::optional<std::wstring> askName(unsigned titleId, const std::wstring& current) override;
  std::optional<ViewpointTrigger> askTrigger(const std::wstring& viewpointName) override;
  std::optional<ViewpointGlide> askGlide(const Viewpoint& viewpoint) override;
  ImportMode askImportMode(const std::wstring& question) override;
  std::optional<std::wstring> askSavePath(const FileDialogRequest& request) override {
    return files_.askSavePath(request);
  }
  std::optional<std::wstring> askOpenPath(const FileDialogRequest& request) override {
    return files_.askOpenPath(request);
  }

 private:
  WidgetHost& host_;
  FileDialogs& files_;
  CaptureInput& capture_;
};

}  // namespace zelto::ui
