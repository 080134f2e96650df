// The settings file: an INI file that stays in Shift-JIS while it can.
//
// The file is read once, whole, edited in memory (core/ini_text.h) and
// written back whole by Flush, only when something changed; the system's
// profile functions are not used.
//
// A file without a byte-order mark is Shift-JIS (code page 932), whatever
// the system's own code page: it is read and written here through that code
// page, so it is not garbled on a Windows that is not Japanese. Lines that
// are not changed go back as the bytes they were. A file with the UTF-16LE
// byte-order mark stays UTF-16LE with it; its text is held whole (as UTF-8
// that keeps any unit, a lone surrogate too), so every line that is not
// changed goes back as it was. The first save with a line that does not fit
// Shift-JIS writes the whole file, every section, key, comment and unknown
// line, as UTF-16LE with a byte-order mark; the system's ANSI profile
// functions still read that form, so an older program finds every key.
//
// Every save goes the same way, in either form: the whole new text to a file
// beside the old one ("<path>.new"), flushed to the disk, which then takes
// the old one's place in one step (a rename over it, atomic on NTFS). Stopped
// at any moment, the program leaves the old text or the new, never part of
// one; a save that fails leaves the old file as it was.
#pragma once

#include <cstddef>
#include <functional>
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
  // The form of the file as last read or written.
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

  // Changes are held here until Flush writes them.
  void WriteString(const char* section, const std::string& key, const std::string& value);
  void WriteInteger(const char* section, const std::string& key, int value);
  void WriteBool(const char* section, const std::string& key, bool value);
  // Removes the key; removing a key that is not there changes nothing.
  void DeleteKey(const char* section, const std::string& key);
  // Removes the section with every line in it.
  void EraseSection(const std::string& section);
  // Writes the file when something changed since it was read, and nothing
  // at all when nothing did. A write that fails raises
  // "<path> に書き込めません"; the changes stay held, the file as it was.
  void Flush();

  // For tests: runs after the new file is written and flushed, just before
  // it takes the old one's place. Whatever it throws fails the save there,
  // as a failing step would.
  static std::function<void(const std::string& new_file)>& BeforeReplace();

 private:
  [[noreturn]] void WriteFailed() const;

  std::string path_;
  IniText text_;
  std::string bytes_;  // the file as last read or written
  bool unicode_ = false;
  bool unreadable_ = false;  // there, but could not be read
};

}  // namespace fenwisp
