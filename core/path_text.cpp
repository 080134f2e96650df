#include "core/path_text.h"

#include <vector>

#include "core/ascii_case.h"

namespace fenwisp {

namespace {

template <class Char>
bool IsSeparatorChar(Char c) {
  return c == Char('\\') || c == Char('/');
}

template <class Char>
std::size_t FolderEndOf(std::basic_string_view<Char> path) {
  for (std::size_t i = path.size(); i > 0; --i) {
    if (IsSeparatorChar(path[i - 1])) return i - 1;
  }
  return std::basic_string_view<Char>::npos;
}

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool HasDrive(std::string_view path) { return path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':'; }

// The path without the delimiters at its end, but with a root's: "\",
// "C:\" and "\\" stay as they are.
std::string_view WithoutEndDelimiters(std::string_view path) {
  std::size_t end = path.size();
  while (end > 0 && IsSeparatorChar(path[end - 1])) --end;
  if (end == 0) return path;
  if (path[end - 1] == ':' && end < path.size()) ++end;
  return path.substr(0, end);
}

}  // namespace

std::size_t FolderEnd(std::string_view path) { return FolderEndOf(path); }

std::size_t FolderEnd(std::wstring_view path) { return FolderEndOf(path); }

std::size_t FileNameStart(std::string_view path) {
  const std::size_t end = FolderEnd(path);
  if (end != std::string_view::npos) return end + 1;
  return HasDrive(path) ? 2 : 0;
}

std::string ExtractFileDir(std::string_view path) {
  const std::size_t end = FolderEnd(path);
  return std::string(end == std::string_view::npos ? std::string_view() : path.substr(0, end));
}

std::string ExtractFileName(std::string_view path) { return std::string(path.substr(FileNameStart(path))); }

namespace {

// Where the extension starts, or npos: the last "." of the file name.
std::size_t ExtensionStart(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  return dot != std::string_view::npos && dot >= FileNameStart(path) ? dot : std::string_view::npos;
}

}  // namespace

std::string ExtractFileExt(std::string_view path) {
  const std::size_t at = ExtensionStart(path);
  return at == std::string_view::npos ? std::string() : std::string(path.substr(at));
}

std::string ChangeFileExt(std::string_view path, std::string_view extension) {
  std::string result(path.substr(0, ExtensionStart(path)));
  result += extension;
  return result;
}

bool SamePath(std::string_view a, std::string_view b) {
  a = WithoutEndDelimiters(a);
  b = WithoutEndDelimiters(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const bool same = IsSeparatorChar(a[i]) ? IsSeparatorChar(b[i]) : FoldAsciiCase(a[i]) == FoldAsciiCase(b[i]);
    if (!same) return false;
  }
  return true;
}

namespace {

// The path split at its separators into steps.
std::vector<std::string_view> Steps(std::string_view path) {
  std::vector<std::string_view> steps;
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (IsSeparatorChar(path[i])) {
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
  if (path.size() >= 4 && IsSeparatorChar(path[0]) && IsSeparatorChar(path[1]) &&
      (path[2] == '?' || path[2] == '.') && IsSeparatorChar(path[3])) {
    at = 4;
    if (HasDrive(path.substr(at))) return at + 2;
    if (path.size() >= at + 4 && FoldAsciiCase(path[at]) == 'u' && FoldAsciiCase(path[at + 1]) == 'n' &&
        FoldAsciiCase(path[at + 2]) == 'c' && IsSeparatorChar(path[at + 3])) {
      at += 4;
    } else {
      steps = 1;  // a device or volume name
    }
  } else if (HasDrive(path)) {
    return 2;
  } else if (path.size() >= 2 && IsSeparatorChar(path[0]) && IsSeparatorChar(path[1])) {
    at = 2;
  } else {
    return 0;
  }
  for (std::size_t i = at; i < path.size(); ++i) {
    if (IsSeparatorChar(path[i]) && --steps == 0) return i;
  }
  return path.size();
}

bool IsAbsolute(std::string_view path) {
  if (HasDrive(path)) return path.size() > 2 && IsSeparatorChar(path[2]);
  return path.size() >= 2 && IsSeparatorChar(path[0]) && IsSeparatorChar(path[1]);
}

}  // namespace

std::string ResolveBesideProgram(std::string_view program_path, std::string_view path) {
  if (path.empty() || IsAbsolute(path)) return std::string(path);
  const std::string folder_text = ExtractFileDir(program_path);
  const std::string_view folder = folder_text;
  const std::size_t root_length = RootLength(folder);
  if (root_length == 0) return std::string(path);  // no full path to go by
  std::string_view below_root = folder.substr(root_length);
  std::string_view rest = path;
  if (HasDrive(path)) {
    // Drive-relative: only the program's own drive is known here.
    if (!HasDrive(folder) || FoldAsciiCase(path[0]) != FoldAsciiCase(folder[0])) return std::string(path);
    rest = path.substr(2);
  } else if (IsSeparatorChar(path[0])) {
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
  const std::size_t end = FolderEnd(program_path);
  if (end == std::string_view::npos || path.size() <= end + 1 || !IsSeparatorChar(path[end]) ||
      !SamePath(program_path.substr(0, end), path.substr(0, end))) {
    return std::string(path);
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
  for (char& c : text) c = FoldAsciiCase(c);
  return text;
}

std::string ShellOpenText(std::string_view path) {
  if (path.find('%') == std::string_view::npos) return std::string(path);
  const bool drive = HasDrive(path) && path.size() >= 3 && IsSeparatorChar(path[2]);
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
