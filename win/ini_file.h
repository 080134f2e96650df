// An INI file read and written through the Windows profile functions.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace fenwisp {

// The key names of one section as the file held them when read: one look at
// the file answers for any number of keys.
class IniKeys {
 public:
  explicit IniKeys(std::vector<std::string> names) : names_(std::move(names)) {}
  // Names compare without regard to case, as the profile functions compare
  // them.
  bool Has(const std::string& key) const;

 private:
  std::vector<std::string> names_;
};

class IniFile {
 public:
  explicit IniFile(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }

  // A value is read through a buffer of this many characters, so at most
  // one less comes back.
  static constexpr std::size_t kValueBufferSize = 2048;

  // At most 2047 characters of the value; the default when the key is
  // missing. Values are text: what they mean is the caller's business.
  std::string ReadString(const char* section, const std::string& key,
                         const std::string& default_value) const;
  // The section's key names; none when the file or the section is missing.
  IniKeys ReadKeys(const char* section) const;

  // Each write reaches the file at once. A write that fails raises the
  // error "<path> に書き込めません".
  void WriteString(const char* section, const std::string& key, const std::string& value);
  void WriteInteger(const char* section, const std::string& key, int value);
  void WriteBool(const char* section, const std::string& key, bool value);
  // Removes the key; removing a key that is not there changes nothing.
  void DeleteKey(const char* section, const std::string& key);

 private:
  void Write(const char* section, const std::string& key, const char* value);

  std::string path_;
};

}  // namespace fenwisp
