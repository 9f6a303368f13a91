/*
 * Converts text between UTF-8 and wide strings one code point at a time. fromUtf8 asks sequenceOf
 * for each lead byte's length, starting bits and smallest allowed value, folds in the continuation
 * bytes, and rejects the whole input on the first bad sequence; appendWide then emits one unit or
 * a surrogate pair, depending on the width of wchar_t. toUtf8 reads units through unit(), joins
 * each valid high/low surrogate pair into one code point, and appendUtf8 writes one to four bytes.
 * Decoding can fail, but encoding never does: any value it cannot encode becomes U+FFFD.
 */
#include "common/utf8.h"

namespace zelto {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// A wide character as a code unit (wchar_t is signed on some systems).
char32_t unit(wchar_t c) {
  // With a 16-bit wchar_t, going through char16_t maps a negative unit into 0x8000..0xFFFF instead
  // of sign-extending it into a huge char32_t.
  return sizeof(wchar_t) == 2 ? static_cast<char32_t>(static_cast<char16_t>(c)) : static_cast<char32_t>(c);
}

bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void appendUtf8(std::string& out, char32_t c) {
  // Lone surrogates and values above U+10FFFF cannot be encoded, so they are written as the three
  // bytes EF BF BD.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // For U+00E9: 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The length of the sequence a lead byte starts and the smallest value it may encode.
bool sequenceOf(unsigned char lead, int& length, char32_t& value, char32_t& minimum) {
  if (lead < 0x80) return length = 1, value = lead, minimum = 0, true;
  // Lead bytes 0xC0 and 0xC1 are refused because they could only encode values below 0x80, and
  // 0xF5 and above would exceed U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) return length = 2, value = lead & 0x1F, minimum = 0x80, true;
  if (lead >= 0xE0 && lead <= 0xEF) return length = 3, value = lead & 0x0F, minimum = 0x800, true;
  if (lead >= 0xF0 && lead <= 0xF4) return length = 4, value = lead & 0x07, minimum = 0x10000, true;
  return false;
}

void appendWide(std::wstring& out, char32_t c) {
  if (sizeof(wchar_t) == 2 && c >= 0x10000) {
    c -= 0x10000;
    // For U+1F600: 0xF600 >> 10 = 0x3D gives 0xD83D, and 0xF600 & 0x3FF = 0x200 gives 0xDE00.
    out += static_cast<wchar_t>(0xD800 + (c >> 10));
    out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
  } else {
    out += static_cast<wchar_t>(c);
  }
}

}  // namespace

std::optional<std::wstring> fromUtf8(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    int length;
    char32_t c, minimum;
    if (!sequenceOf(static_cast<unsigned char>(text[i]), length, c, minimum)) return std::nullopt;
    // A sequence cut off by the end of the input fails the whole call.
    if (text.size() - i < static_cast<std::size_t>(length)) return std::nullopt;
    for (int k = 1; k < length; ++k) {
      const unsigned char b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (b & 0x3F);
    }
    // This catches overlong forms: E0 80 80 decodes to 0, which is below the minimum 0x800.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    appendWide(out, c);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

std::string toUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = unit(text[i]);
    // A high surrogate with no low one after it, or a lone low surrogate, is passed through
    // unchanged and replaced by appendUtf8.
    if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(unit(text[i + 1]))) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(text[i + 1]) - 0xDC00);
      ++i;
    }
    appendUtf8(out, c);
  }
  return out;
}

}  // namespace zelto
