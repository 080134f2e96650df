/*
 * Converts text between UTF-8 and UTF-16, and checks or cuts UTF-8 by the same reading of it. The
 * functions that take UTF-8 walk it with DecodeUtf8At, which reports a length of at least 1, so
 * they move on even over malformed bytes. A surrogate without its partner passes through both
 * conversions as a three-byte sequence; IsWellFormedUtf8 turns it down.
 */
#include "core/utf8.h"

namespace fenwisp {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c) {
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

bool IsHigh(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

// The caller keeps i below text.size(), as the first byte is read unchecked. On failure length
// stays 1, so a walk resumes at the very next byte; a real U+FFFD in the text has length 3, which
// tells the two apart.
char32_t DecodeUtf8At(std::string_view text, std::size_t i, std::size_t& length) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char b0 = byte(0);
  length = 1;
  if (b0 < 0x80) return b0;
  std::size_t n;
  char32_t c, min;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2, c = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3, c = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4, c = b0 & 0x07, min = 0x10000;
  } else {
    return kReplacement;
  }
  if (i + n > text.size()) return kReplacement;
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return kReplacement;
    c = (c << 6) | (byte(k) & 0x3F);
  }
  // min catches overlong forms: E0 80 80 gives 0, below 0x800. The upper bound catches F4 90 80
  // 80, which gives 0x110000.
  if (c < min || c > 0x10FFFF) return kReplacement;
  length = n;
  return c;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length;
    const char32_t c = DecodeUtf8At(text, i, length);
    i += length;
    if (c >= 0x10000) {
      // U+1F600 less 0x10000 is 0xF600, split into 0x3D and 0x200: D83D DE00.
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

bool IsWellFormedUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length;
    const char32_t c = DecodeUtf8At(text, i, length);
    if ((length == 1 && static_cast<unsigned char>(text[i]) >= 0x80) || IsHigh(c) || IsLow(c)) return false;
    i += length;
  }
  return true;
}

std::string TruncateToUtf16Units(std::string_view text, std::size_t units) {
  std::size_t i = 0;
  std::size_t used = 0;
  while (i < text.size()) {
    std::size_t length;
    const char32_t c = DecodeUtf8At(text, i, length);
    // Counts what Utf8ToUtf16 would write, a malformed byte as one unit. A character of two units
    // is left out whole when only one remains.
    const std::size_t needed = c >= 0x10000 ? 2 : 1;
    if (used + needed > units) break;
    used += needed;
    i += length;
  }
  return std::string(text.substr(0, i));
}

}  // namespace fenwisp
