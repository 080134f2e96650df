// The one place text changes form on its way to and from Windows. Inside
// the program every text and path is UTF-8 in a std::string; the system
// is always called through its Unicode ("W") functions, with UTF-16.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "core/utf8.h"

namespace fenwisp {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wchar_t is UTF-16");

inline std::wstring Wide(std::string_view utf8) {
  const std::u16string text = Utf8ToUtf16(utf8);
  return std::wstring(text.begin(), text.end());
}

inline std::string Utf8(std::wstring_view wide) {
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

// A text the system copies into a buffer of the caller's, for calls that
// give no length beforehand (GetModuleFileNameW and its like): `fill`
// gets a buffer and its size in characters and returns how many it wrote,
// or the buffer's size when the text was cut; the buffer then grows until
// the text fits (the system's longest path is 32767 characters).
template <class Fill>
std::wstring GrowingBuffer(Fill fill) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n < buffer.size() || buffer.size() > 0x8000) {
      buffer.resize(n < buffer.size() ? n : buffer.size());
      return buffer;
    }
    buffer.resize(buffer.size() * 2);
  }
}

// Full path of the running executable, however long.
std::string ProgramPath();

// True when something other than a directory exists at the path.
bool FileExists(const std::string& path);

}  // namespace fenwisp
