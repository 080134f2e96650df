/*
 * Wraps two Windows path queries so that callers handle only UTF-8.
 */
#include "win/wide.h"

namespace fenwisp {

std::string ProgramPath() {
  return Utf8(GrowingBuffer([](wchar_t* buffer, DWORD size) {
    return GetModuleFileNameW(nullptr, buffer, size);
  }));
}

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  // A failed query, even from denied access, reads as no file.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace fenwisp
