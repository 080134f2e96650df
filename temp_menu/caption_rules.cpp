#include "temp_menu/caption_rules.h"

namespace fenwisp {

std::string TempMenuCaption(std::string_view path) {
  std::string name = ExtractFileName(path);
  const std::string ext = ExtractFileExt(name);
  const std::string lower = AsciiLower(ext);
  if (lower == ".lnk" || lower == ".url") name.resize(name.size() - ext.size());
  return name;
}

}  // namespace fenwisp
