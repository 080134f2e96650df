// The settings file: an INI file that stays in Shift-JIS while it can.
//
// A file without a byte-order mark is Shift-JIS (code page 932), whatever
// the system's own code page: it is read and written here, through that
// code page, never through the profile functions, which would take the
// system's ANSI code page and garble it on a Windows that is not Japanese.
// Lines that are not changed go back as the bytes they were.
//
// The first time a value does not fit Shift-JIS, the whole file (every
// line as it stands, the changes made so far included) becomes UTF-16LE
// with a byte-order mark: written beside it under another name and moved
// over it, so no moment leaves half a file. From then on it is written
// through the system's Unicode profile functions, which keep that form;
// their ANSI forms still read it, so an older program finds every key.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/ini_text.h"

namespace fenwisp {

class IniFile {
 public:
  // Reads the file once. A missing file reads as one with no keys, and so
  // does one that cannot be read; that one is then never written over.
  explicit IniFile(std::string path);
  const std::string& Path() const { return path_; }
  bool Unicode() const { return unicode_; }

  // A value is read as through a buffer of this many characters, so at
  // most one less comes back.
  static constexpr std::size_t kValueBufferSize = 2048;

  // At most 2047 characters of the value; the default when the key is
  // missing. Values are text: what they mean is the caller's business.
  std::string ReadString(const char* section, const std::string& key,
                         const std::string& default_value) const;
  bool HasKey(const char* section, const std::string& key) const;
  bool HasSection(const std::string& section) const { return text_.HasSection(section); }
  // The section's keys with their values as written, in the file's order.
  std::vector<std::pair<std::string, std::string>> Entries(const std::string& section) const {
    return text_.Entries(section);
  }

  // Changes reach the file by Flush while it is Shift-JIS, at once when
  // it is UTF-16. A write that fails raises "<path> に書き込めません".
  void WriteString(const char* section, const std::string& key, const std::string& value);
  void WriteInteger(const char* section, const std::string& key, int value);
  void WriteBool(const char* section, const std::string& key, bool value);
  // Removes the key; removing a key that is not there changes nothing.
  void DeleteKey(const char* section, const std::string& key);
  // Removes the section with every line in it.
  void EraseSection(const std::string& section);
  // Writes what changed since the file was read; nothing when nothing did.
  void Flush();

 private:
  [[noreturn]] void WriteFailed() const;
  void ConvertToUnicode();
  void WriteProfile(const char* section, const std::string& key, const std::string* value);

  std::string path_;
  IniText text_;
  bool unicode_ = false;
  bool unreadable_ = false;  // there, but could not be read
};

}  // namespace fenwisp
