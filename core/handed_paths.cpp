#include "core/handed_paths.h"

#include "core/utf8.h"

namespace fenwisp {

std::string HandedPathsBlock(const std::vector<std::string>& paths) {
  std::string block;
  for (const std::string& path : paths) {
    block += path;
    block += '\0';
  }
  return block;
}

std::optional<std::vector<std::string>> ReadHandedPaths(std::string_view block) {
  if (block.empty() || block.back() != '\0') return std::nullopt;
  std::vector<std::string> paths;
  while (!block.empty()) {
    const std::size_t end = block.find('\0');
    const std::string_view path = block.substr(0, end);
    // Well-formed text comes back unchanged through UTF-16; anything else
    // was not written by a start of this program.
    if (path.empty() || path.size() > kMaxHandedPathBytes || paths.size() == kMaxHandedPaths ||
        Utf16ToUtf8(Utf8ToUtf16(path)) != path) {
      return std::nullopt;
    }
    paths.emplace_back(path);
    block.remove_prefix(end + 1);
  }
  return paths;
}

}  // namespace fenwisp
