/*
 * Reads and writes string values in one INI file through the Windows profile API. The writing
 * methods and DeleteKey all end in Write, which turns a failed call into an Error naming the file.
 */
#include "platform/ini_file.h"

#include <windows.h>

#include "platform/error.h"

namespace fenwisp {

namespace {
constexpr char kWriteError[] = "%s に書き込めません";
}

std::string IniFile::ReadString(const char* section, const std::string& key,
                                const std::string& default_value) const {
  std::string buffer(kValueBufferSize, '\0');
  // An absent key gives default_value; a value too long for the buffer comes back cut short,
  // without an error. n leaves out the terminating NUL.
  const DWORD n = GetPrivateProfileStringA(section, key.c_str(), default_value.c_str(),
                                           buffer.data(), static_cast<DWORD>(buffer.size()),
                                           path_.c_str());
  buffer.resize(n);
  return buffer;
}

void IniFile::WriteString(const char* section, const std::string& key, const std::string& value) {
  Write(section, key, value.c_str());
}

void IniFile::WriteInteger(const char* section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const char* section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniFile::DeleteKey(const char* section, const std::string& key) {
  Write(section, key, nullptr);
}

void IniFile::Write(const char* section, const std::string& key, const char* value) {
  // A null value removes the key, whereas an empty string keeps the key with no text.
  if (!WritePrivateProfileStringA(section, key.c_str(), value, path_.c_str())) {
    throw Error(FormatMessageText(kWriteError, path_));
  }
}

}  // namespace fenwisp
