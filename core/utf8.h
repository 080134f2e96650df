// UTF-8 and UTF-16, the two forms text takes in the program: UTF-8 inside,
// UTF-16 at the system's boundary. No Windows here.
//
// Windows allows any sequence of 16-bit units in a file name, a lone half
// of a surrogate pair included. Such a unit is kept in UTF-8 as the
// three-byte form of its code point (the rule known as WTF-8), so every
// name the system hands over comes back to it unchanged.
#pragma once

#include <string>
#include <string_view>

namespace fenwisp {

std::string Utf16ToUtf8(std::u16string_view text);

// Bytes that are not UTF-8 each become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

// The code point at text[at] (at < text.size()), and in `length` how many
// bytes it takes; a byte that does not start a well-formed sequence is one
// byte of U+FFFD. Surrogate code points are taken as they are: that is how
// a lone half is kept.
char32_t DecodeUtf8At(std::string_view text, std::size_t at, std::size_t& length);

// Whether the text is UTF-8 as the standard has it: every sequence well
// formed, no half of a surrogate pair.
bool IsWellFormedUtf8(std::string_view text);

// The first `units` UTF-16 units of the text, never half a pair: what a
// buffer of units + 1 characters of the system holds of it.
std::string TruncateToUtf16Units(std::string_view text, std::size_t units);

}  // namespace fenwisp
