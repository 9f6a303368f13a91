// The shipped update path under Wine against the reference update server on loopback
// (scripts/with-update-server.sh starts it with a release signed as 2.0.0.0 by the build tree's
// test key): WinHTTP, CryptoAPI, the check over the secure port or its fallback to the plain one,
// downloads, and every hostile answer refused. Also the version and hash of files on disk.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/temp_folder.h"
#include "tests/update/served_files_win32.h"
#include "update/build_values.h"
#include "update/hex.h"
#include "update/http_win32.h"
#include "update/update_win32.h"

namespace zelto::update {
namespace {

std::wstring ownPath() {
  wchar_t path[MAX_PATH];
  return std::wstring(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
}

class RecordingProgress final : public DownloadProgress {
 public:
  void onProgress(std::uint64_t received, std::uint64_t announced) override {
    EXPECT_GT(received, last);
    last = received;
    this->announced = announced;
    ++calls;
  }
  std::uint64_t last = 0, announced = 0;
  int calls = 0;
};

class AgainstServer : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("ZELTO_UPDATE_SERVER"), nullptr) << "run through scripts/with-update-server.sh";
    ASSERT_TRUE(endpoint.isSetUp());
    ASSERT_TRUE(setHostility("none"));
  }
  void TearDown() override { setHostility("none"); }

  bool setHostility(const std::string& name) {
    return WinHttpGetter().get(endpoint.host, endpoint.plainPort, false, "/control?hostility=" + name, 16, nullptr)
        .has_value();
  }

  UpdateEndpoint endpoint = endpointOfThisBuild("updater");
};

// The secure port serves TLS with a certificate from an authority made for the run, trusted in
// the prefix for this test's main run and not in the second one.
TEST_F(AgainstServer, ChecksAndDownloadsOverTheSecurePortWhenItsCertificateIsTrusted) {
  if (securePortOfThisRun() != "trusted") GTEST_SKIP() << "the secure port is not trusted in this run";
  const auto before = servedFiles(endpoint);
  ASSERT_TRUE(before);
  for (const char* client : {"updater", "zelto"}) {
    auto outcome = checkForUpdate(endpointOfThisBuild(client));
    ASSERT_EQ(outcome.result, CheckResult::Success) << client;
    EXPECT_TRUE(outcome.secure) << client;
  }
  auto outcome = checkForUpdate(endpoint);
  ASSERT_TRUE(outcome.secure);
  auto bytes = downloadListedFile(endpoint, true, *outcome.description.files[0], nullptr);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), outcome.description.files[0]->size);
  const auto after = servedFiles(endpoint);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->plain, before->plain);        // no fallback
  EXPECT_EQ(after->secure, before->secure + 7);  // three descriptions with their signatures, one file
}

TEST_F(AgainstServer, ChecksOverThePlainPortWhenTheSecureOneFails) {
  if (securePortOfThisRun() == "trusted") GTEST_SKIP() << "the secure port is trusted in this run";
  const auto before = servedFiles(endpoint);
  ASSERT_TRUE(before);
  for (const char* client : {"updater", "zelto"}) {
    auto outcome = checkForUpdate(endpointOfThisBuild(client));
    ASSERT_EQ(outcome.result, CheckResult::Success) << client;
    EXPECT_FALSE(outcome.secure);
    EXPECT_EQ(outcome.description.version, (Version{2, 0, 0, 0}));
    EXPECT_TRUE(outcome.description.files[0] && outcome.description.files[3]);
  }
  EXPECT_FALSE(WinHttpGetter().get(endpoint.host, endpoint.securePort, true, "/control?hostility=none", 100, nullptr));
  const auto after = servedFiles(endpoint);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->secure, before->secure);  // an untrusted certificate serves nothing
  EXPECT_EQ(after->plain, before->plain + 4);
}

TEST_F(AgainstServer, DownloadsTheListedFileInPiecesWithProgress) {
  auto outcome = checkForUpdate(endpoint);
  ASSERT_EQ(outcome.result, CheckResult::Success);
  const UpdateFileEntry& zelto = *outcome.description.files[0];
  RecordingProgress progress;
  auto bytes = downloadListedFile(endpoint, outcome.secure, zelto, &progress);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), zelto.size);
  EXPECT_GE(progress.calls, 2);  // more than one 64 KiB piece
  EXPECT_GT(progress.announced, zelto.size);  // the sealed length
}

TEST_F(AgainstServer, RefusesEveryHostileDescription) {
  const std::pair<const char*, CheckResult> cases[] = {
      {"other-key", CheckResult::NotTrusted},   {"byte-change", CheckResult::NotTrusted},
      {"crlf", CheckResult::NotTrusted},        {"dotdot-path", CheckResult::NotTrusted},
      {"flipped-bit", CheckResult::Unreachable}, {"upper-ticket", CheckResult::Unreachable},
  };
  for (const auto& [name, expected] : cases) {
    ASSERT_TRUE(setHostility(name));
    EXPECT_EQ(checkForUpdate(endpoint).result, expected) << name;
  }
  ASSERT_TRUE(setHostility("rollback"));
  auto rollback = checkForUpdate(endpoint);
  ASSERT_EQ(rollback.result, CheckResult::Success);
  EXPECT_FALSE(isNewer(rollback.description.version, {1, 0, 0, 0}));
}

TEST_F(AgainstServer, RefusesEveryHostileFile) {
  auto outcome = checkForUpdate(endpoint);
  ASSERT_EQ(outcome.result, CheckResult::Success);
  for (const char* name : {"larger-file", "endless-file", "digest-differs", "flipped-bit"}) {
    ASSERT_TRUE(setHostility(name));
    EXPECT_FALSE(downloadListedFile(endpoint, false, *outcome.description.files[0], nullptr)) << name;
  }
}

TEST_F(AgainstServer, HttpGetHoldsToTheMaximumAndStatus200) {
  WinHttpGetter http;
  EXPECT_EQ(http.get(endpoint.host, endpoint.plainPort, false, "/control?hostility=none", 2, nullptr),
            (std::vector<std::uint8_t>{'o', 'k'}));
  EXPECT_FALSE(http.get(endpoint.host, endpoint.plainPort, false, "/control?hostility=none", 1, nullptr));
  EXPECT_FALSE(http.get(endpoint.host, endpoint.plainPort, false, "/control?hostility=nonsense", 100, nullptr));
  // The library's connection pool lives on after a request, on a thread of its own, and the
  // library went away under it a moment later: the Updater crashed now and then. It must stay.
  for (int i = 0; i < 30; ++i, Sleep(100)) ASSERT_NE(GetModuleHandleW(L"winhttp.dll"), nullptr) << i * 100 << " ms";
}

TEST(UpdateValues, ABuildWithoutValuesIsNotSetUp) {
  EXPECT_EQ(checkForUpdate(endpointFromValues({}, "zelto")).result, CheckResult::NotSetUp);
}

class FilesOnDisk : public TempFolderTest {};

TEST_F(FilesOnDisk, VersionFromTheVersionResource) {
  EXPECT_EQ(fileVersion(ownPath()), (Version{1, 2, 3, 4}));
  EXPECT_FALSE(fileVersion(path("absent.exe")));
  std::ofstream(folder_ / "plain.txt") << "no resources";
  EXPECT_FALSE(fileVersion(path("plain.txt")));
}

// The Updater compares what is installed with what is offered: every deliverable must carry the
// release's version, or it would be offered the same release again and again.
TEST_F(FilesOnDisk, EveryDeliverableCarriesTheProjectsVersion) {
  const Version project{ZELTO_PROJECT_VERSION};
  const std::filesystem::path bin = std::filesystem::path(ownPath()).parent_path();
  for (const wchar_t* name : {L"Zelto.exe", L"Updater.exe", L"ZeltoFS9.dll"}) {
    EXPECT_EQ(fileVersion((bin / name).wstring()), project) << std::filesystem::path(name).string();
  }
}

TEST_F(FilesOnDisk, HashOverBlocksAndAbsentFiles) {
  {
    std::ofstream out(folder_ / "big.bin", std::ios::binary);
    for (int i = 0; i < 200000; ++i) out << "abc";
  }
  Sha256Digest digest;
  ASSERT_EQ(hashFile(path("big.bin"), digest), FileHashStatus::Hashed);
  // sha256sum of "abc" repeated 200000 times
  EXPECT_EQ(toLowerHex(digest), "c7e87c52278d1ec3bf60c7c884ad89ee34527ca6b89ecddda26946507391a9d2");
  EXPECT_EQ(hashFile(path("absent.bin"), digest), FileHashStatus::Absent);
  EXPECT_EQ(hashFile(path("no-folder\\absent.bin"), digest), FileHashStatus::Absent);
}

}  // namespace
}  // namespace zelto::update
