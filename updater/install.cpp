/*
 * Installs downloaded files so that the program group is either wholly new or wholly old. Every
 * copy is first written as ".download" and checked by reading back its hash. The programs are then
 * moved in, keeping ".old" copies and rolling back in reverse order on failure, and the documents
 * follow one by one. recoverInterruptedInstall uses the same ".old" and ".download" names to
 * restore the group after a run that was cut off.
 */
#include "updater/install.h"

namespace zelto::updater {
namespace {

// Puts file k back as it was: its ".old" over the target, or, for a file that was new, deleted.
void undo(InstallFiles& files, const std::wstring& target, bool existed) {
  if (existed) {
    files.move(oldName(target), target);
  } else {
    files.remove(target);
  }
}

// Replaces one target by its ".download" copy, keeping the previous file as ".old". On failure
// the target is put back when it went missing.
bool replace(InstallFiles& files, const std::wstring& target, bool existed) {
  // If saving the old file fails, nothing has changed yet.
  if (existed && !files.move(target, oldName(target))) return false;
  if (files.move(downloadName(target), target)) return true;
  // A failed move may leave the target missing; its ".old" then goes back.
  if (existed && !files.exists(target)) files.move(oldName(target), target);
  return false;
}

bool writeChecked(InstallFiles& files, const DownloadedFile& file) {
  const std::wstring copy = downloadName(file.target.path);
  // The hash is read back from disk, so a copy that was written wrongly is caught before anything
  // is replaced.
  if (!files.write(copy, file.bytes)) return false;
  auto digest = files.hash(copy);
  return digest && *digest == file.sha256;
}

bool installPrograms(InstallFiles& files, const std::vector<const DownloadedFile*>& programs) {
  std::vector<bool> existed;
  for (std::size_t k = 0; k < programs.size(); ++k) {
    const std::wstring& target = programs[k]->target.path;
    existed.push_back(files.exists(target));
    // `existed` is recorded before replace, because undo needs it later.
    if (replace(files, target, existed[k])) continue;
    // Files 0 to k-1 are undone in reverse order; file k itself was already restored by replace.
    for (std::size_t j = k; j-- > 0;) undo(files, programs[j]->target.path, existed[j]);
    return false;
  }
  return true;
}

}  // namespace

void deleteLeftovers(InstallFiles& files, const std::vector<InstallTarget>& targets) {
  for (const auto& target : targets) {
    files.remove(downloadName(target.path));
    files.remove(oldName(target.path));
  }
}

void recoverInterruptedInstall(InstallFiles& files, const std::vector<InstallTarget>& targets) {
  bool groupIncomplete = false;
  for (const auto& target : targets) {
    if (!target.program) continue;
    const bool missing = !files.exists(target.path) && files.exists(oldName(target.path));
    // A program's ".download" left over means the group's moves did not all finish, because each
    // successful move consumes its ".download".
    groupIncomplete = groupIncomplete || missing || files.exists(downloadName(target.path));
  }
  for (const auto& target : targets) {
    const bool putBack = target.program ? groupIncomplete : !files.exists(target.path);
    if (putBack && files.exists(oldName(target.path))) files.move(oldName(target.path), target.path);
  }
  // Leftovers are deleted only after every needed ".old" has gone back.
  deleteLeftovers(files, targets);
}

bool installDownloaded(InstallFiles& files, const std::vector<DownloadedFile>& downloaded,
                       const std::vector<InstallTarget>& targets) {
  for (const auto& file : downloaded) {
    // No target has been touched yet, so deleting the copies is a full rollback.
    if (!writeChecked(files, file)) {
      deleteLeftovers(files, targets);
      return false;
    }
  }
  std::vector<const DownloadedFile*> programs;
  for (const auto& file : downloaded) {
    if (file.target.program) programs.push_back(&file);
  }
  if (!installPrograms(files, programs)) {
    deleteLeftovers(files, targets);
    return false;
  }
  for (const auto& file : downloaded) {
    // A document's failure does not undo the programs; replace puts the document back if it went
    // missing.
    if (!file.target.program) replace(files, file.target.path, files.exists(file.target.path));
  }
  // The ".old" copies, the rollback material, are deleted only here.
  deleteLeftovers(files, targets);
  return true;
}

}  // namespace zelto::updater
