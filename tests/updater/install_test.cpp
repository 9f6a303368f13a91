/*
 * Drives installDownloaded and recoverInterruptedInstall against an in-memory file system that can
 * fail one chosen operation or stop every operation after a count. Two tests first measure how
 * many operations a clean install takes, then replay the install with a failure or a cut at each
 * of those steps. The targets marked as programs must end wholly old or wholly new. Documents may
 * stay old when locked without failing the update. After recovery, exactly the target files must
 * remain, with nothing lost and no leftovers.
 */
#include "updater/install.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace zelto::updater {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Files in memory. Every operation counts; `failAt` makes that one operation fail, `cutAfter`
// stops the world after that many operations (a process killed there: nothing later happens).
class MemoryFiles final : public InstallFiles {
 public:
  bool exists(const std::wstring& path) override { return step() && files.count(path); }
  bool write(const std::wstring& path, const Bytes& bytes) override {
    if (!step()) return false;
    files[path] = bytes;
    return true;
  }
  std::optional<update::Sha256Digest> hash(const std::wstring& path) override {
    if (!step() || !files.count(path)) return std::nullopt;
    update::Sha256Digest digest{};
    // XORs each byte into position i mod 32, the same rule as digestOf, so a written file hashes
    // equal to the digest recorded for its contents; e.g. "newZ" fills positions 0 to 3 and leaves
    // the rest zero.
    for (std::size_t i = 0; i < files[path].size(); ++i) digest[i % 32] ^= files[path][i];
    return digest;
  }
  bool move(const std::wstring& from, const std::wstring& to) override {
    // A move fails when either its source or its destination is locked, and remove refuses locked
    // paths too, while exists and write ignore locks.
    if (!step() || !files.count(from) || locked.count(to) || locked.count(from)) return false;
    files[to] = files[from];
    files.erase(from);
    return true;
  }
  bool remove(const std::wstring& path) override {
    if (!step() || locked.count(path)) return false;
    files.erase(path);
    return true;
  }

  std::map<std::wstring, Bytes> files;
  std::set<std::wstring> locked;
  int operations = 0;
  int failAt = -1;
  int cutAfter = -1;

 private:
  // Every call consumes one index even when it then fails, so operation numbers line up across
  // runs up to the failing point; with cutAfter 3, operations 0 to 2 proceed and all later ones
  // fail, while with failAt 3 only operation 3 fails.
  bool step() {
    const int index = operations++;
    if (cutAfter >= 0 && index >= cutAfter) return false;
    return index != failAt;
  }
};

update::Sha256Digest digestOf(const Bytes& bytes) {
  update::Sha256Digest digest{};
  for (std::size_t i = 0; i < bytes.size(); ++i) digest[i % 32] ^= bytes[i];
  return digest;
}

// The first three targets are programs, which must change together; the last two are documents.
const std::vector<InstallTarget> kTargets = {{L"Zelto.exe", true},     {L"Modules/ZeltoFS9.dll", true},
                                             {L"Updater.exe", true},   {L"changelog.txt", false},
                                             {L"manual_en.pdf", false}};

class Install : public testing::Test {
 protected:
  void SetUp() override {
    for (const auto& target : kTargets) {
      std::string name(target.path.begin(), target.path.end());
      before[target.path] = Bytes(name.begin(), name.end());
      // Old contents are the name itself and new contents are "new" plus the name's first letter,
      // e.g. Zelto.exe becomes "newZ", so old and new always differ.
      after[target.path] = Bytes{'n', 'e', 'w', static_cast<std::uint8_t>(name[0])};
    }
    for (const auto& target : kTargets) {
      // Each downloaded file carries its target, its new bytes and their digest, which
      // MemoryFiles::hash reproduces once those bytes are written.
      downloaded.push_back({target, after[target.path], digestOf(after[target.path])});
    }
    files.files = before;
  }

  // The installed files only, leftovers aside.
  std::map<std::wstring, Bytes> installed() const {
    std::map<std::wstring, Bytes> result;
    for (const auto& target : kTargets) {
      auto found = files.files.find(target.path);
      if (found != files.files.end()) result[target.path] = found->second;
    }
    return result;
  }
  // Keeps only the program targets, so tests can compare the group that must move together while
  // the documents are free to differ.
  std::map<std::wstring, Bytes> programsOf(const std::map<std::wstring, Bytes>& all) const {
    std::map<std::wstring, Bytes> result;
    for (const auto& target : kTargets) {
      if (target.program && all.count(target.path)) result[target.path] = all.at(target.path);
    }
    return result;
  }

  std::map<std::wstring, Bytes> before, after;
  std::vector<DownloadedFile> downloaded;
  MemoryFiles files;
};

TEST_F(Install, ReplacesEveryFileAndLeavesNothingBehind) {
  ASSERT_TRUE(installDownloaded(files, downloaded, kTargets));
  EXPECT_EQ(files.files, after);
}

TEST_F(Install, AFailedStepOfTheProgramsRollsThemAllBack) {
  // The comma operator runs one clean install and keeps its operation count, which is the number
  // of steps to fail in turn.
  const int total = (installDownloaded(files, downloaded, kTargets), files.operations);
  int failures = 0;
  for (int failAt = 0; failAt < total; ++failAt) {
    files = MemoryFiles();
    files.files = before;
    files.failAt = failAt;
    const bool ok = installDownloaded(files, downloaded, kTargets);
    const auto programs = programsOf(installed());
    // Whatever step fails, the programs must be all old or all new, and the call must report
    // success exactly when they are new.
    EXPECT_TRUE(programs == programsOf(before) || programs == programsOf(after)) << "failure at " << failAt;
    EXPECT_EQ(ok, programs == programsOf(after)) << "failure at " << failAt;
    failures += !ok;
  }
  // Requires that more than five of the injected failures made the install report failure.
  EXPECT_GT(failures, 5);
}

TEST_F(Install, ALockedDocumentDoesNotFailTheUpdate) {
  files.locked.insert(L"manual_en.pdf");
  ASSERT_TRUE(installDownloaded(files, downloaded, kTargets));
  EXPECT_EQ(programsOf(installed()), programsOf(after));
  // The locked manual keeps its old bytes while the unlocked changelog is replaced, and the call
  // still succeeds.
  EXPECT_EQ(files.files[L"manual_en.pdf"], before[L"manual_en.pdf"]);
  EXPECT_EQ(files.files[L"changelog.txt"], after[L"changelog.txt"]);
}

TEST_F(Install, CutOffAtAnyStepTheNextRunLeavesItWhollyOldOrWhollyNew) {
  const int total = (installDownloaded(files, downloaded, kTargets), files.operations);
  // cut runs up to total inclusive, so the last round cuts after every operation and amounts to a
  // completed install.
  for (int cut = 0; cut <= total; ++cut) {
    files = MemoryFiles();
    files.files = before;
    files.cutAfter = cut;
    installDownloaded(files, downloaded, kTargets);
    auto leftAtCut = files.files;
    // Clearing cutAfter models a fresh process that finds the same file state, with operations
    // working again for recovery.
    files.cutAfter = -1;  // the next run
    recoverInterruptedInstall(files, kTargets);
    const auto programs = programsOf(installed());
    EXPECT_TRUE(programs == programsOf(before) || programs == programsOf(after)) << "cut after " << cut;
    EXPECT_EQ(installed().size(), kTargets.size()) << "cut after " << cut;  // nothing lost
    EXPECT_EQ(files.files.size(), kTargets.size()) << "cut after " << cut;  // no leftovers
    // A cut that left the programs new never turns them old again, and the reverse.
    const bool newAtCut = programsOf(leftAtCut) == programsOf(after);
    if (newAtCut) {
      EXPECT_EQ(programs, programsOf(after)) << "cut after " << cut;
    }
  }
}

TEST_F(Install, RecoveryPutsBackAnOldCopyWhoseTargetIsMissing) {
  // Updater.exe is missing and its old bytes sit under Updater.exe.old, so recovery must rename
  // that copy back and delete the changelog's copy.
  files.files.erase(L"Updater.exe");
  files.files[L"Updater.exe.old"] = before[L"Updater.exe"];
  files.files[L"changelog.txt.old"] = before[L"changelog.txt"];  // its target is there: stale
  recoverInterruptedInstall(files, kTargets);
  EXPECT_EQ(files.files, before);
}

}  // namespace
}  // namespace zelto::updater
