// The settings file, read in any encoding a Windows editor saves
// (core/ini_encoding.h) and kept in it: a file the program made is
// Shift-JIS (code page 932, whatever the system's own code page) while
// every value fits it, and UTF-16LE with a byte-order mark from the first
// value that does not; a file saved as UTF-8 stays UTF-8. Lines that are not
// changed go back as the bytes they were.
//
// The file is read once, whole, edited in memory (core/ini_text.h) and
// written back whole by Flush, only when something changed; the system's
// profile functions are not used. A file past kMaxIniFileBytes, or one that
// cannot be read, reads as one with no keys and is never written over.
//
// Every save goes the same way, in any form: the whole new text to a file
// beside the old one ("<path>.new"), flushed to the disk, which then takes
// the old one's place in one step (a rename over it, atomic on NTFS). Stopped
// at any moment, the program leaves the old text or the new, never part of
// one; a save that fails leaves the old file as it was.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ini_encoding.h"

namespace fenwisp {

class IniFile {
 public:
  // Why a file that is there reads as one with no keys.
  enum class Problem { kNone, kUnreadable, kTooLarge };

  // Reads the file once. A missing file reads as one with no keys.
  explicit IniFile(std::string path);
  const std::string& Path() const { return path_; }
  // The encoding of the file as last read or written.
  IniEncoding Encoding() const { return file_.encoding; }
  bool Unicode() const {
    return file_.encoding == IniEncoding::kUtf16Le || file_.encoding == IniEncoding::kUtf16Be;
  }
  Problem ReadProblem() const { return problem_; }

  // The value as the file has it, whole; nothing when the key is missing.
  // Values are text: what they mean is the caller's business.
  std::optional<std::string> Value(const char* section, const std::string& key) const;
  // The value, or the default when the key is missing.
  std::string ReadString(const char* section, const std::string& key,
                         const std::string& default_value) const;
  bool HasKey(const char* section, const std::string& key) const;
  bool HasSection(const std::string& section) const { return file_.text.HasSection(section); }
  // The section's keys with their values as written, in the file's order.
  std::vector<std::pair<std::string, std::string>> Entries(const std::string& section) const {
    return file_.text.Entries(section);
  }

  // Changes are held here until Flush writes them.
  void WriteString(const char* section, const std::string& key, const std::string& value);
  void WriteInteger(const char* section, const std::string& key, int value);
  void WriteBool(const char* section, const std::string& key, bool value);
  // Removes the key; removing a key that is not there changes nothing.
  void DeleteKey(const char* section, const std::string& key);
  // Removes the section with every line in it.
  void EraseSection(const std::string& section);
  // Something was written or removed since the file was read or flushed.
  bool Edited() const { return file_.text.Edited(); }
  // Writes the file when something changed since it was read, and nothing
  // at all when nothing did. A write that fails raises
  // "<path> に書き込めません"; the changes stay held, the file as it was.
  // A file that was not read is not written: "<path> を読み込めません", or
  // "<path> は大きすぎるため読み込めません" for one past kMaxIniFileBytes.
  void Flush();

  // For tests: runs after the new file is written and flushed, just before
  // it takes the old one's place. Whatever it throws fails the save there,
  // as a failing step would.
  static std::function<void(const std::string& new_file)>& BeforeReplace();

 private:
  std::string path_;
  IniFileText file_;
  std::string bytes_;  // the file as last read or written
  Problem problem_ = Problem::kNone;
};

}  // namespace fenwisp
