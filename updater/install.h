// Replacing the installed files, all or nothing for the programs. Every step goes through
// InstallFiles, so that the same logic runs on the real file system and, in tests, on one that
// can be cut off after any step.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "update/manifest.h"

namespace zelto::updater {

class InstallFiles {
 public:
  virtual ~InstallFiles() = default;
  virtual bool exists(const std::wstring& path) = 0;
  // Writes the file whole and flushes it; reads it back through SHA-256.
  virtual bool write(const std::wstring& path, const std::vector<std::uint8_t>& bytes) = 0;
  virtual std::optional<update::Sha256Digest> hash(const std::wstring& path) = 0;
  // Renames, replacing the destination, write-through.
  virtual bool move(const std::wstring& from, const std::wstring& to) = 0;
  // True when the file is gone (or never was).
  virtual bool remove(const std::wstring& path) = 0;
};

struct InstallTarget {
  std::wstring path;  // the installed file
  bool program;       // Zelto.exe, ZeltoFS9.dll, Updater.exe: installed as one group
};

struct DownloadedFile {
  InstallTarget target;
  std::vector<std::uint8_t> bytes;
  update::Sha256Digest sha256{};
};

inline std::wstring downloadName(const std::wstring& target) { return target + L".download"; }
inline std::wstring oldName(const std::wstring& target) { return target + L".old"; }

// At the start of a run, after a run that was cut off: while the programs' group is incomplete
// (a program's ".download" copy is left, or a program is missing beside its ".old"), every
// program's ".old" goes back, so the programs are wholly the old ones; a document's ".old" goes
// back when the document is missing. Then every ".download" and ".old" of `targets` is deleted.
void recoverInterruptedInstall(InstallFiles& files, const std::vector<InstallTarget>& targets);

// Deletes the ".download" and ".old" copies of `targets`.
void deleteLeftovers(InstallFiles& files, const std::vector<InstallTarget>& targets);

// The install job: writes and checks every ".download" copy, installs the programs as one group
// (rolled back on any failure), then each document on its own. False when the programs were not
// installed; the installation is then as it was. `targets` are all installable files, for the
// leftovers.
bool installDownloaded(InstallFiles& files, const std::vector<DownloadedFile>& downloaded,
                       const std::vector<InstallTarget>& targets);

}  // namespace zelto::updater
