#include "core/path_text.h"

namespace fenwisp {

void LeadBytes::Add(unsigned char first, unsigned char last) {
  for (unsigned b = first; b <= last; ++b) bits_.set(b);
}

const LeadBytes& Cp932LeadBytes() {
  static const LeadBytes table = [] {
    LeadBytes t;
    t.Add(0x81, 0x9F);
    t.Add(0xE0, 0xFC);
    return t;
  }();
  return table;
}

std::size_t LastDelimiter(std::string_view text, std::string_view delimiters,
                          const LeadBytes& lead) {
  std::size_t found = std::string_view::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (lead.IsLead(byte)) {
      ++i;  // the trail byte is never a delimiter
    } else if (delimiters.find(text[i]) != std::string_view::npos) {
      found = i;
    }
  }
  return found;
}

std::string ExtractFileName(std::string_view path, const LeadBytes& lead) {
  const auto delimiter = LastDelimiter(path, "\\:", lead);
  return std::string(delimiter == std::string_view::npos ? path : path.substr(delimiter + 1));
}

std::string ExtractFileExt(std::string_view path, const LeadBytes& lead) {
  const auto at = LastDelimiter(path, ".\\:", lead);
  if (at == std::string_view::npos || path[at] != '.') return {};
  return std::string(path.substr(at));
}

std::string ChangeFileExt(std::string_view path, std::string_view extension,
                          const LeadBytes& lead) {
  const auto at = LastDelimiter(path, ".\\:", lead);
  std::string result(at != std::string_view::npos && path[at] == '.' ? path.substr(0, at) : path);
  result += extension;
  return result;
}

std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace fenwisp
