#include "core/path_text.h"

#include <vector>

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

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool HasDrive(std::string_view path) { return path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':'; }

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The path split at its separators into steps.
std::vector<std::string_view> Steps(std::string_view path) {
  std::vector<std::string_view> steps;
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (IsSeparator(path[i])) {
      steps.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  steps.push_back(path.substr(start));
  return steps;
}

// How much of a full path is its root, which ".." never climbs above:
// "C:" of "C:\x", "\\server\share" of a share, "\\?\C:" and
// "\\?\UNC\server\share" of the long forms. 0 when it has none.
std::size_t RootLength(std::string_view path) {
  std::size_t at = 0;
  int steps = 2;  // a share's root is two steps: server and share
  if (path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[1]) &&
      (path[2] == '?' || path[2] == '.') && IsSeparator(path[3])) {
    at = 4;
    if (HasDrive(path.substr(at))) return at + 2;
    if (path.size() >= at + 4 && AsciiUpper(path[at]) == 'U' && AsciiUpper(path[at + 1]) == 'N' &&
        AsciiUpper(path[at + 2]) == 'C' && IsSeparator(path[at + 3])) {
      at += 4;
    } else {
      steps = 1;  // a device or volume name
    }
  } else if (HasDrive(path)) {
    return 2;
  } else if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    at = 2;
  } else {
    return 0;
  }
  for (std::size_t i = at; i < path.size(); ++i) {
    if (IsSeparator(path[i]) && --steps == 0) return i;
  }
  return path.size();
}

bool IsAbsolute(std::string_view path) {
  if (HasDrive(path)) return path.size() > 2 && IsSeparator(path[2]);
  return path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
}

}  // namespace

std::string ResolveBesideProgram(std::string_view program_path, std::string_view path) {
  if (path.empty() || IsAbsolute(path)) return std::string(path);
  const auto delimiter = LastDelimiter(program_path, "\\/");
  const std::string_view folder =
      delimiter == std::string_view::npos ? std::string_view() : program_path.substr(0, delimiter);
  const std::size_t root_length = RootLength(folder);
  if (root_length == 0) return std::string(path);  // no full path to go by
  std::string_view below_root = folder.substr(root_length);
  std::string_view rest = path;
  if (HasDrive(path)) {
    // Drive-relative: only the program's own drive is known here.
    if (!HasDrive(folder) || AsciiUpper(path[0]) != AsciiUpper(folder[0])) return std::string(path);
    rest = path.substr(2);
  } else if (IsSeparator(path[0])) {
    below_root = {};  // rooted: from the folder's drive or share
  }
  // The root as it is, then the steps below it with "." and ".." taken out.
  std::vector<std::string_view> kept;
  for (const std::string_view part : {below_root, rest}) {
    for (const std::string_view step : Steps(part)) {
      if (step.empty() || step == ".") continue;
      if (step == "..") {
        if (!kept.empty()) kept.pop_back();
      } else {
        kept.push_back(step);
      }
    }
  }
  std::string result(folder.substr(0, root_length));
  for (const std::string_view step : kept) {
    result += '\\';
    result += step;
  }
  if (kept.empty()) result += '\\';
  return result;
}

std::string RelativeToProgram(std::string_view program_path, std::string_view path) {
  const std::size_t end = program_path.find_last_of("\\/");
  if (end == std::string_view::npos || path.size() <= end + 1) return std::string(path);
  for (std::size_t i = 0; i <= end; ++i) {
    const char a = program_path[i], b = path[i];
    const bool same = IsSeparator(a) ? IsSeparator(b) : AsciiUpper(a) == AsciiUpper(b);
    if (!same) return std::string(path);
  }
  std::string rest(path.substr(end + 1));
  for (char& c : rest) {
    if (c == '/') c = '\\';
  }
  // Only a plain path below the folder: "..\x" or "\x" leaves it.
  for (const std::string_view step : Steps(rest)) {
    if (step.empty() || step == "." || step == "..") return std::string(path);
  }
  return rest;
}

std::string LowerFileExt(std::string_view path) { return AsciiLower(ExtractFileExt(path)); }

std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string ShellOpenText(std::string_view path) {
  if (path.find('%') == std::string_view::npos) return std::string(path);
  const bool drive = path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/') &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  const bool share = path.size() > 2 && (path[0] == '\\' && path[1] == '\\') && path[2] != '?' && path[2] != '.';
  if (!drive && !share) return std::string(path);
  std::string url = drive ? "file:///" : "file:";
  for (const char c : path) {
    if (c == '\\') {
      url += '/';
    } else if (c == '%') {
      url += "%25";
    } else if (c == '#') {
      url += "%23";
    } else {
      url += c;
    }
  }
  return url;
}

}  // namespace fenwisp
