/*
 * Tests for check and downloadFile, run through ServiceHttp against an in-process service that
 * carries a signed release of version 2.0.0.0. The check tries the secure port first, falls back
 * to the plain one only when the endpoint allows it, and reports which port it used. It sorts
 * failures into NotSetUp, Unreachable and NotTrusted. Download tests first run a check, then fetch
 * the slot-0 file it listed.
 */
#include "update/update_check.h"

#include <gtest/gtest.h>

#include "tests/update/service_http.h"

namespace zelto::update {
namespace {

class Check : public testing::Test {
 protected:
  TestRelease release;
  tools::UpdateService service = release.service();
  ServiceHttp http{service};

  CheckOutcome run() { return check(release.endpoint, http, release.crypto); }
};

TEST_F(Check, VerifiesAndReadsTheDescriptionOverTheSecurePort) {
  auto outcome = run();
  ASSERT_EQ(outcome.result, CheckResult::Success);
  EXPECT_TRUE(outcome.secure);
  EXPECT_EQ(outcome.description.version, (Version{2, 0, 0, 0}));
  EXPECT_TRUE(outcome.description.files[3]);
  EXPECT_TRUE(isNewer(outcome.description.version, {1, 9, 9, 9}));
  for (const auto& request : http.requests) EXPECT_TRUE(request.secure);
}

TEST_F(Check, FallsBackToThePlainPortAndSaysSo) {
  // Only the secure get of the signature fails, which is enough to move the whole check to port
  // 80.
  http.failSecureFile = "manifest.sig";
  auto outcome = run();
  ASSERT_EQ(outcome.result, CheckResult::Success);
  EXPECT_FALSE(outcome.secure);
  EXPECT_EQ(http.requests.back().port, 80);

  release.endpoint.allowPlainFallback = false;
  // With fallback turned off, the same failure leaves the check Unreachable. With both ports down,
  // it is Unreachable even with fallback on.
  EXPECT_EQ(run().result, CheckResult::Unreachable);
  http.downPorts = {443, 80};
  release.endpoint.allowPlainFallback = true;
  EXPECT_EQ(run().result, CheckResult::Unreachable);
}

TEST_F(Check, ABuildWithoutItsValuesIsNotSetUp) {
  for (int missing = 0; missing < 3; ++missing) {
    UpdateEndpoint endpoint = release.endpoint;
    if (missing == 0) endpoint.host.clear();
    if (missing == 1) endpoint.client.key.reset();
    if (missing == 2) endpoint.verificationKey.clear();
    EXPECT_EQ(check(endpoint, http, release.crypto).result, CheckResult::NotSetUp) << missing;
  }
  // A missing host, client key or verification key stops the check before any request is made.
  EXPECT_TRUE(http.requests.empty());
}

TEST_F(Check, HostileDescriptionsAreNotTrusted) {
  for (auto hostility : {tools::Hostility::OtherKey, tools::Hostility::ByteChange, tools::Hostility::CrLf,
                         tools::Hostility::DotDotPath}) {
    service.setHostility(hostility);
    EXPECT_EQ(run().result, CheckResult::NotTrusted) << static_cast<int>(hostility);
  }
  // A bit damaged in transit fails while unsealing, so it counts as Unreachable rather than
  // NotTrusted.
  service.setHostility(tools::Hostility::FlippedBit);
  EXPECT_EQ(run().result, CheckResult::Unreachable);
}

TEST_F(Check, ARollbackIsTrustedButNotNewer) {
  // An older signed version still passes the check; only isNewer keeps it from being offered.
  service.setHostility(tools::Hostility::Rollback);
  auto outcome = run();
  ASSERT_EQ(outcome.result, CheckResult::Success);
  EXPECT_FALSE(isNewer(outcome.description.version, {1, 0, 0, 0}));
}

TEST_F(Check, AnEmptyOrTruncatedSignatureFails) {
  auto files = release.files(release.manifest());
  // A 3072-bit RSA signature is 384 bytes, so 383 is one byte short. This service is built without
  // a key of its own.
  for (std::size_t length : {std::size_t{0}, std::size_t{383}}) {
    files["manifest.sig"].resize(length);
    tools::UpdateService broken({{"updater", {release.clientKey.begin(), release.clientKey.end()}}}, files);
    ServiceHttp brokenHttp(broken);
    auto result = check(release.endpoint, brokenHttp, release.crypto).result;
    EXPECT_EQ(result, CheckResult::NotTrusted) << length;
  }
}

class Download : public Check {
 protected:
  std::optional<std::vector<std::uint8_t>> zelto() {
    auto outcome = run();
    // The hostility is set after the check, so it reaches only the download.
    service.setHostility(hostility);
    return downloadFile(release.endpoint, outcome.secure, *outcome.description.files[0], nullptr, http,
                        release.crypto);
  }
  tools::Hostility hostility = tools::Hostility::None;
};

TEST_F(Download, ReturnsTheListedBytes) {
  EXPECT_EQ(zelto(), release.zelto);
}

TEST_F(Download, RefusesWhatDiffersFromTheListing) {
  for (auto bad : {tools::Hostility::LargerFile, tools::Hostility::DigestDiffers, tools::Hostility::EndlessFile,
                   tools::Hostility::FlippedBit}) {
    hostility = bad;
    EXPECT_FALSE(zelto()) << static_cast<int>(bad);
    // Reset so that the next case's check runs clean; otherwise the check itself would meet the
    // previous case's hostility.
    service.setHostility(tools::Hostility::None);
  }
  // The digest and size match the real bytes; only the ".." in the path makes the download fail.
  UpdateFileEntry entry = release.entryFor(0, release.zelto, "v2/../v2/Zelto.exe");
  EXPECT_FALSE(downloadFile(release.endpoint, true, entry, nullptr, http, release.crypto));
}

}  // namespace
}  // namespace zelto::update
