// libFuzzer entry for ResolveBesideProgram (core/path_text.h), which takes
// every path of the settings file, as any editor may have left it, from the
// program's folder. The input is the program's path and the saved path,
// split at the first NUL; the first byte puts one of the roots the system
// gives a program's full path in front of the program's path, or none.
// Checked: empty and absolute paths come back as they are; a resolved path
// is absolute; "/" and "\" are the same separator; "." steps and
// "name\.." pairs change nothing; and below a root the system gives, the
// resolved path is in its plain form (a step put after it lands right after
// it, so no "." or ".." step, empty step or "/" is left).
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "core/path_text.h"

namespace {

using fenwisp::ResolveBesideProgram;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool HasDrive(std::string_view p) { return p.size() >= 2 && IsLetter(p[0]) && p[1] == ':'; }

bool IsAbsolute(std::string_view p) {
  return (HasDrive(p) && p.size() >= 3 && IsSeparator(p[2])) ||
         (p.size() >= 2 && IsSeparator(p[0]) && IsSeparator(p[1]));
}

std::string Slashes(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const kRoots[] = {"C:\\", "c:/", "\\\\server\\share\\", "\\\\?\\D:\\",
                                       "\\\\?\\UNC\\server\\share\\", "//server/share/"};
  const std::size_t root = data[0] % (std::size(kRoots) + 1);
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t nul = input.find('\0');
  const std::string program = (root < std::size(kRoots) ? kRoots[root] : "") + std::string(input.substr(0, nul));
  const std::string_view path = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

  const std::string resolved = ResolveBesideProgram(program, path);
  if (path.empty() || IsAbsolute(path)) {
    if (resolved != path) __builtin_trap();
    return 0;
  }
  if (resolved == path) return 0;  // nothing to go by: no full folder, or another drive
  if (!IsAbsolute(resolved)) __builtin_trap();
  if (ResolveBesideProgram(program, resolved) != resolved) __builtin_trap();

  // Plain already: as a program's folder, a step after it goes right after it.
  const std::string beside = resolved.back() == '\\' ? resolved : resolved + "\\";
  if (root < std::size(kRoots) && ResolveBesideProgram(resolved + "\\x.exe", "step") != beside + "step") {
    __builtin_trap();
  }

  // The other separator gives the same path.
  const std::string other = Slashes(path);
  if (!IsAbsolute(other) && ResolveBesideProgram(program, other) != resolved) __builtin_trap();

  // Steps that go nowhere, at the start of a path that has no root or drive
  // of its own.
  if (!IsSeparator(path[0]) && !HasDrive(path)) {
    for (const char* detour : {".\\", "./", "sub\\..\\", "sub/./../"}) {
      if (ResolveBesideProgram(program, detour + std::string(path)) != resolved) __builtin_trap();
    }
  }
  return 0;
}
