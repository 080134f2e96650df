#include "win/ini_file.h"

#include <windows.h>

#include <cstring>

#include "core/error.h"

namespace fenwisp {

namespace {
constexpr char kWriteError[] = "%s に書き込めません";
}

std::string IniFile::ReadString(const char* section, const std::string& key,
                                const std::string& default_value) const {
  std::string buffer(kValueBufferSize, '\0');
  const DWORD n = GetPrivateProfileStringA(section, key.c_str(), default_value.c_str(),
                                           buffer.data(), static_cast<DWORD>(buffer.size()),
                                           path_.c_str());
  buffer.resize(n);
  return buffer;
}

IniKeys IniFile::ReadKeys(const char* section) const {
  // With no key name the profile functions list the section's keys, each
  // ending in a NUL, the list in another; a list cut short by the buffer
  // comes back as its size less two.
  std::vector<char> buffer(4096);
  DWORD n = 0;
  for (;;) {
    n = GetPrivateProfileStringA(section, nullptr, "", buffer.data(),
                                 static_cast<DWORD>(buffer.size()), path_.c_str());
    if (n + 2 < buffer.size()) break;
    buffer.resize(buffer.size() * 2);
  }
  std::vector<std::string> names;
  for (const char* name = buffer.data(); *name != '\0' && name < buffer.data() + n;
       name += std::strlen(name) + 1) {
    names.emplace_back(name);
  }
  return IniKeys(std::move(names));
}

bool IniKeys::Has(const std::string& key) const {
  for (const std::string& name : names_) {
    if (lstrcmpiA(name.c_str(), key.c_str()) == 0) return true;
  }
  return false;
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
  if (!WritePrivateProfileStringA(section, key.c_str(), value, path_.c_str())) {
    throw Error(FormatMessageText(kWriteError, path_));
  }
}

}  // namespace fenwisp
