// libFuzzer entry for the UTF-8 and UTF-16 conversions (core/utf8.h). The
// input is read both as UTF-8 and as UTF-16LE units. Checked against an
// independent reading of UTF-8 by the table of well-formed byte sequences
// (with the three-byte forms of surrogates allowed, as names Windows hands
// over may hold a lone one): DecodeUtf8At finds the same sequences and
// code points; any UTF-16 comes back unchanged from UTF-8; UTF-8 that is
// well formed in that sense comes back unchanged from UTF-16; truncating
// keeps whole code points and no more units than asked.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/utf8.h"

namespace {

// The length of the well-formed sequence at text[at], or 0 when none
// starts there: the first byte's row of the table, then its second byte's
// range, then continuation bytes.
std::size_t SequenceAt(std::string_view text, std::size_t at) {
  struct Row {
    unsigned char first_low, first_high, second_low, second_high;
    std::size_t length;
  };
  static constexpr Row kRows[] = {
      {0x00, 0x7F, 0, 0, 1},       {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
      {0xE1, 0xEF, 0x80, 0xBF, 3},  // ED A0..BF (surrogates) included
      {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
  };
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  for (const Row& row : kRows) {
    if (byte(0) < row.first_low || byte(0) > row.first_high) continue;
    if (row.length == 1) return 1;
    if (at + row.length > text.size()) return 0;
    if (byte(1) < row.second_low || byte(1) > row.second_high) return 0;
    for (std::size_t k = 2; k < row.length; ++k) {
      if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
    }
    return row.length;
  }
  return 0;
}

char32_t CodePoint(std::string_view text, std::size_t at, std::size_t length) {
  static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t c = static_cast<unsigned char>(text[at]) & kLeadBits[length];
  for (std::size_t k = 1; k < length; ++k) c = c * 64 + (static_cast<unsigned char>(text[at + k]) - 0x80);
  return c;
}

bool IsHigh(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // UTF-8 to UTF-16, code point by code point.
  std::u16string want;
  bool well_formed = true;  // and no surrogate pair written as two halves
  char32_t previous = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t expected = SequenceAt(text, at);
    std::size_t length = 0;
    const char32_t c = fenwisp::DecodeUtf8At(text, at, length);
    if (expected == 0) {
      if (length != 1 || c != 0xFFFD) __builtin_trap();
      well_formed = false;
    } else if (length != expected || c != CodePoint(text, at, expected)) {
      __builtin_trap();
    }
    if (IsHigh(previous) && IsLow(c)) well_formed = false;
    if (c >= 0x10000) {
      want += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      want += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      want += static_cast<char16_t>(c);
    }
    previous = c;
    at += length;
  }
  const std::u16string units = fenwisp::Utf8ToUtf16(text);
  if (units != want) __builtin_trap();
  if (well_formed && fenwisp::Utf16ToUtf8(units) != text) __builtin_trap();

  // Any UTF-16, lone surrogates included, to UTF-8 that is well formed and
  // back unchanged.
  std::u16string raw(size / 2, u'\0');
  for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  const std::string utf8 = fenwisp::Utf16ToUtf8(raw);
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t length = SequenceAt(utf8, at);
    if (length == 0) __builtin_trap();
    at += length;
  }
  if (fenwisp::Utf8ToUtf16(utf8) != raw) __builtin_trap();

  // Truncation to a number of units taken from the input's length.
  for (const std::size_t limit : {size / 3, size % 7, units.size(), units.size() + 1}) {
    const std::string kept = fenwisp::TruncateToUtf16Units(text, limit);
    if (text.substr(0, kept.size()) != kept) __builtin_trap();
    const std::size_t used = fenwisp::Utf8ToUtf16(kept).size();
    if (used > limit) __builtin_trap();
    if (kept.size() < text.size()) {
      // Stopped at a code point's start, which would not have fitted.
      std::size_t next = 0;
      const char32_t c = fenwisp::DecodeUtf8At(text, kept.size(), next);
      if (used + (c >= 0x10000 ? 2 : 1) <= limit) __builtin_trap();
      if (fenwisp::Utf8ToUtf16(text.substr(0, kept.size())) != units.substr(0, used)) __builtin_trap();
    }
  }
  return 0;
}
