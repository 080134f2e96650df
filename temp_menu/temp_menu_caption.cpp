#include "temp_menu/temp_menu_caption.h"

namespace fenwisp {

namespace {

// Lower-cases ASCII letters only: ".lnk" and ".url" have no letter that
// could be the second byte of a double-byte character.
std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

std::string TempMenuCaption(std::string_view path, const LeadBytes& lead) {
  std::string name = ExtractFileName(path, lead);
  const std::string ext = ExtractFileExt(name, lead);
  const std::string lower = AsciiLower(ext);
  if (lower == ".lnk" || lower == ".url") name.resize(name.size() - ext.size());
  return name;
}

}  // namespace fenwisp
