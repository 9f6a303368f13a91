// The Updater's jobs, each run on a worker thread by ProgressWindow::runJob.
#pragma once

#include <optional>
#include <vector>

#include "update/update_win32.h"
#include "updater/install.h"
#include "updater/progress_window_win32.h"

namespace zelto::updater {

// Up to 30 s for the starting Zelto to end, then, while fs9.exe runs, up to 30 s for it.
class WaitJob final : public ProgressJob {
 public:
  explicit WaitJob(DWORD zeltoProcess) : zeltoProcess_(zeltoProcess) {}
  bool run(ProgressWindow& window) override;

 private:
  DWORD zeltoProcess_;
};

class CheckJob final : public ProgressJob {
 public:
  explicit CheckJob(const update::UpdateEndpoint& endpoint) : endpoint_(endpoint) {}
  bool run(ProgressWindow& window) override;
  const update::CheckOutcome& outcome() const { return outcome_; }

 private:
  const update::UpdateEndpoint& endpoint_;
  update::CheckOutcome outcome_;
};

// Closes every running Zelto.exe.
class CloseZeltoJob final : public ProgressJob {
 public:
  bool run(ProgressWindow& window) override;
};

struct PlannedDownload {
  update::UpdateFileEntry entry;
  InstallTarget target;
};

class DownloadJob final : public ProgressJob, public update::DownloadProgress {
 public:
  DownloadJob(const update::UpdateEndpoint& endpoint, bool secure, const std::vector<PlannedDownload>& plan)
      : endpoint_(endpoint), secure_(secure), plan_(plan) {}
  bool run(ProgressWindow& window) override;
  void onProgress(std::uint64_t received, std::uint64_t announced) override;
  std::vector<DownloadedFile>& downloaded() { return downloaded_; }

 private:
  const update::UpdateEndpoint& endpoint_;
  bool secure_;
  const std::vector<PlannedDownload>& plan_;
  std::vector<DownloadedFile> downloaded_;
  ProgressWindow* window_ = nullptr;
  std::wstring fileName_;
};

class InstallJob final : public ProgressJob {
 public:
  InstallJob(const std::vector<DownloadedFile>& downloaded, const std::vector<InstallTarget>& targets)
      : downloaded_(downloaded), targets_(targets) {}
  bool run(ProgressWindow& window) override;

 private:
  const std::vector<DownloadedFile>& downloaded_;
  const std::vector<InstallTarget>& targets_;
};

// A string of Updater.exe's table, printf-formatted with wide arguments.
std::wstring updaterText(unsigned id, ...);

}  // namespace zelto::updater
