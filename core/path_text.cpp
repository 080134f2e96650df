#include "core/path_text.h"

namespace fenwisp {

std::size_t LastDelimiter(std::string_view text, std::string_view delimiters) {
  return text.find_last_of(delimiters);
}

std::string ExtractFileName(std::string_view path) {
  const auto delimiter = LastDelimiter(path, "\\:");
  return std::string(delimiter == std::string_view::npos ? path : path.substr(delimiter + 1));
}

std::string ExtractFileExt(std::string_view path) {
  const auto at = LastDelimiter(path, ".\\:");
  if (at == std::string_view::npos || path[at] != '.') return {};
  return std::string(path.substr(at));
}

std::string ChangeFileExt(std::string_view path, std::string_view extension) {
  const auto at = LastDelimiter(path, ".\\:");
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
