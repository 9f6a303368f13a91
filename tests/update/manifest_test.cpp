/*
 * Tests for parseManifest and isValidUpdatePath. A well-formed update description must yield its
 * version and one entry per listed file, placed in the slot for that file's kind. Each text in a
 * table of broken descriptions must yield no description and a non-empty error. Every test passes
 * its text through a helper that hands the parser the string's raw bytes, so line feeds and
 * carriage returns reach it exactly as written.
 */
#include "update/manifest.h"

#include <gtest/gtest.h>

#include <string>

namespace zelto::update {
namespace {

// Sixty-four hex digits, with the last pair upper-case, so one test can show that "FF" reads as
// 0xff. Byte 1 comes from the pair "11", so it is 0x11.
const std::string kDigest = "00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF";
// A file line has five single-space-separated fields: the word file, a kind key, a size, a digest
// and a path, ending in a line feed.
const std::string kZeltoLine = "file zelto 123 " + kDigest + " v1/Zelto.exe\n";
// Header, version, then the zelto and module lines. The last character is a line feed, which the
// "no final line feed" case cuts off.
const std::string kGood = "ZELTO-UPDATE 1\nversion 1.2.3.4\n" + kZeltoLine +
                          "file module 9 " + kDigest + " ZeltoFS9.dll\n";

// Views the string's characters as unsigned bytes without copying them; the span lives only as
// long as the parse call.
ManifestParse parse(const std::string& text) {
  return parseManifest({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

TEST(Manifest, ReadsTheVersionAndEachListedFile) {
  auto parsed = parse(kGood);
  ASSERT_TRUE(parsed.description) << parsed.error;
  const auto& d = *parsed.description;
  EXPECT_EQ(d.version, (Version{1, 2, 3, 4}));
  // The files array is indexed by kind. Zelto fills slot 0 and module fills slot 1, and slots 2 to
  // 4 stay empty, so the array has at least five slots.
  ASSERT_TRUE(d.files[0] && d.files[1]);
  EXPECT_FALSE(d.files[2] || d.files[3] || d.files[4]);
  EXPECT_EQ(d.files[0]->size, 123u);
  EXPECT_EQ(d.files[0]->path, "v1/Zelto.exe");
  EXPECT_EQ(d.files[0]->sha256[1], 0x11);
  EXPECT_EQ(d.files[0]->sha256[31], 0xff);  // upper-case digits read too
  EXPECT_EQ(d.files[1]->kind, 1u);
  EXPECT_EQ(d.files[1]->path, "ZeltoFS9.dll");
}

// The carriage return before each line feed is dropped. A later lower-case key is accepted without
// disturbing the known slots.
TEST(Manifest, CrLfLineEndsAndUnknownKeysAreAccepted) {
  std::string crlf = "ZELTO-UPDATE 1\r\nversion 1.2.3.4\r\n" + kZeltoLine;
  EXPECT_TRUE(parse(crlf).description);
  auto parsed = parse(kGood + "file later_kind 5 " + kDigest + " later.bin\n");
  ASSERT_TRUE(parsed.description) << parsed.error;
  EXPECT_TRUE(parsed.description->files[1]);
}

TEST(Manifest, RefusesEveryBrokenRule) {
  const std::string head = "ZELTO-UPDATE 1\nversion 1.2.3.4\n";
  auto fileLine = [](const std::string& key, const std::string& size, const std::string& path) {
    return "file " + key + " " + size + " " + kDigest + " " + path + "\n";
  };
  struct Case {
    const char* why;
    std::string text;
  };
  // Edges pinned here: size 0 and 67108865 are refused, and so is a nine-digit size even when its
  // value is 1; a 201-character path and a 17-character key are refused; a fourth version part of
  // 65536 is refused; text over 65536 bytes is refused.
  const Case cases[] = {
      {"empty", ""},
      {"no final line feed", kGood.substr(0, kGood.size() - 1)},
      {"wrong first line", "ZELTO-UPDATE 2\nversion 1.2.3.4\n" + kZeltoLine},
      {"two carriage returns", "ZELTO-UPDATE 1\r\r\nversion 1.2.3.4\n" + kZeltoLine},
      {"three-part version", "ZELTO-UPDATE 1\nversion 1.2.3\n" + kZeltoLine},
      {"version part 65536", "ZELTO-UPDATE 1\nversion 1.2.3.65536\n" + kZeltoLine},
      {"second version line", kGood + "version 1.2.3.5\n"},
      {"no version line", "ZELTO-UPDATE 1\n" + kZeltoLine},
      {"module but no zelto", head + fileLine("module", "9", "m.dll")},
      {"blank line", head + "\n" + kZeltoLine},
      {"double space", head + "file  zelto 1 " + kDigest + " a\n"},
      {"trailing space", head + "file zelto 1 " + kDigest + " a \n"},
      {"size 0", head + fileLine("zelto", "0", "a")},
      {"size 67108865", head + fileLine("zelto", "67108865", "a")},
      {"size of nine digits", head + fileLine("zelto", "000000001", "a")},
      {"path with ..", head + fileLine("zelto", "1", "a/../b")},
      {"path with a space", head + "file zelto 1 " + kDigest + " a b\n"},
      {"path with a backslash", head + fileLine("zelto", "1", "a\\b")},
      {"empty segment", head + fileLine("zelto", "1", "a//b")},
      {"leading slash", head + fileLine("zelto", "1", "/a")},
      {"path of 201", head + fileLine("zelto", "1", std::string(201, 'a'))},
      {"key of 17", head + kZeltoLine + fileLine(std::string(17, 'k'), "1", "a")},
      {"key upper case", head + kZeltoLine + fileLine("Extra", "1", "a")},
      {"known key twice", kGood + kZeltoLine},
      {"short digest", head + "file zelto 1 " + kDigest.substr(1) + " a\n"},
      {"unknown line", kGood + "note hello\n"},
      {"file line of four fields", head + "file zelto 1 " + kDigest + "\n"},
      {"over 65536 bytes", kGood + std::string(65536, '#') + "\n"},
  };
  // The test asks for both an empty description and a non-empty error, so a refusal without an
  // explanation fails as well.
  for (const auto& c : cases) {
    auto parsed = parse(c.text);
    EXPECT_FALSE(parsed.description) << c.why;
    EXPECT_FALSE(parsed.error.empty()) << c.why;
  }
}

TEST(Manifest, ErrorsNameTheLine) {
  EXPECT_EQ(parse(kGood + "\n").error, "line 5: empty field");
}

TEST(UpdatePath, AcceptsOnlyPlainRelativeSegments) {
  EXPECT_TRUE(isValidUpdatePath("a"));
  EXPECT_TRUE(isValidUpdatePath("1.0/Zelto-new_1.exe"));
  // Accepting "...a" shows that only whole "." and ".." segments are refused, not dots in general.
  EXPECT_TRUE(isValidUpdatePath("...a"));
  // 200 characters pass, while the 201-character path in the manifest table fails.
  EXPECT_TRUE(isValidUpdatePath(std::string(200, 'a')));
  for (const char* bad : {"", ".", "..", "a/.", "./a", "a/", "a%2e", "a?b", "a&b", "a:b", "\xc3\xa9"}) {
    EXPECT_FALSE(isValidUpdatePath(bad)) << bad;
  }
}

}  // namespace
}  // namespace zelto::update
