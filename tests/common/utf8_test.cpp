/*
 * Checks that toUtf8 gives one to four UTF-8 bytes per character whatever the width of wchar_t,
 * and puts the replacement bytes where a lone surrogate stands.
 */
#include <gtest/gtest.h>

#include "common/utf8.h"

namespace zelto {
namespace {

TEST(Utf8, EncodesEveryLengthAndReplacesWhatIsNotText) {
  struct Case {
    std::wstring wide;
    std::string utf8;
  } cases[] = {
      {L"", ""},
      {L"Zelto", "Zelto"},
      {L"C:\\Users\\J\u00fcrgen", "C:\\Users\\J\xc3\xbcrgen"},
      {L"\u20ac", "\xe2\x82\xac"},
      {std::wstring(1, static_cast<wchar_t>(0xD800)), "\xef\xbf\xbd"},  // unpaired surrogate
  };
  // EXPECT rather than ASSERT, so one wrong case does not hide the rest.
  for (const Case& c : cases) EXPECT_EQ(c.utf8, toUtf8(c.wide));
}

TEST(Utf8, JoinsSurrogatePairsOrTakesWholeCodePoints) {
  std::wstring clef;
  // wchar_t is two bytes on Windows, where this code point needs a high and a low surrogate, and
  // four elsewhere, where it fits in one unit; both paths must give the same four bytes.
  if constexpr (sizeof(wchar_t) == 2) {
    clef = {static_cast<wchar_t>(0xD834), static_cast<wchar_t>(0xDD1E)};
  } else {
    clef = {static_cast<wchar_t>(0x1D11E)};
  }
  EXPECT_EQ("\xf0\x9d\x84\x9e", toUtf8(clef));
}

}  // namespace
}  // namespace zelto
