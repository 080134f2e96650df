// Path texts in the ANSI code page. No Windows here: the code page's lead
// bytes come in as a table, so a "\" that is the second byte of a
// double-byte character (as in "表" or "ソ" in Shift-JIS) is never taken for
// a delimiter.
#pragma once

#include <bitset>
#include <string>
#include <string_view>

namespace fenwisp {

// The bytes that open a double-byte character in a code page.
class LeadBytes {
 public:
  LeadBytes() = default;
  void Add(unsigned char first, unsigned char last);
  bool IsLead(unsigned char byte) const { return bits_[byte]; }

 private:
  std::bitset<256> bits_;
};

// Code page 932 (Shift-JIS): 0x81-0x9F and 0xE0-0xFC.
const LeadBytes& Cp932LeadBytes();

// Position of the last single-byte character of the path that is one of
// the delimiters, or npos.
std::size_t LastDelimiter(std::string_view text, std::string_view delimiters,
                          const LeadBytes& lead);

// The part after the last "\" or ":".
std::string ExtractFileName(std::string_view path, const LeadBytes& lead);

// The extension of the file-name part, from its last "." on, or empty.
std::string ExtractFileExt(std::string_view path, const LeadBytes& lead);

// The text with ASCII letters lower-cased and every other byte as it is.
// Enough to compare extensions such as ".lnk": none of their letters can be
// the second byte of a double-byte character.
std::string AsciiLower(std::string text);

// The path with its extension replaced (or, without one, added):
// "C:\Tools\desk.exe" and ".ini" give "C:\Tools\desk.ini".
std::string ChangeFileExt(std::string_view path, std::string_view extension,
                          const LeadBytes& lead);

}  // namespace fenwisp
