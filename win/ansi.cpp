/*
 * Asks the system for its ANSI lead-byte ranges once, and for the program's path and a file's
 * attributes on each call.
 */
#include "win/ansi.h"

#include <windows.h>


namespace fenwisp {

const LeadBytes& SystemLeadBytes() {
  static const LeadBytes table = [] {
    LeadBytes t;
    CPINFO info{};
    if (GetCPInfo(CP_ACP, &info)) {
      // Ranges are first/last pairs ended by zeros: code page 932 gives 81-9F and E0-FC, so Add
      // runs twice.
      for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2) {
        t.Add(info.LeadByte[i], info.LeadByte[i + 1]);
      }
    }
    return t;
  }();
  return table;
}

std::string ProgramPath() {
  // Grows the buffer until the whole path fits.
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A truncated path returns the full buffer size, so 260 grows to 520; a failure returns 0 and
    // gives an empty path.
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace fenwisp
