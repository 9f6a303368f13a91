#include "common/utf8.h"

namespace zelto {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// A wide character as a code unit (wchar_t is signed on some systems).
char32_t unit(wchar_t c) {
  return sizeof(wchar_t) == 2 ? static_cast<char32_t>(static_cast<char16_t>(c)) : static_cast<char32_t>(c);
}

bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void appendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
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

}  // namespace

std::string toUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = unit(text[i]);
    if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(unit(text[i + 1]))) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(text[i + 1]) - 0xDC00);
      ++i;
    }
    appendUtf8(out, c);
  }
  return out;
}

}  // namespace zelto
