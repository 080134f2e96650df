// An INI file's text held as its lines, read and edited the way the
// system's profile functions read and edit a file. No Windows here: the
// lines are UTF-8, and what they were in the file (`source`) is carried
// along untouched, so a line that is not edited goes back to the file as
// the very bytes it came from, in whatever code page they are.
//
// Reading: "[name]" opens a section; in a section, "key=value" lines give
// keys. Names match without regard to ASCII case; a key, its value and a
// section's name are taken without the blanks around them; a value in
// matching double or single quotes is taken without them; the first of
// two equal keys counts. Lines before the first section, lines without
// "=" and lines beginning with ";" are kept and otherwise left alone.
//
// Editing: a changed key keeps its line and its name as written; a new
// key goes after the last line of its section that is not blank; a new
// section goes at the end of the file. No other line changes, but for a
// line end given to a last line that had none when a line comes after it.
// New lines end as most of the file's lines do (CR LF, LF or CR alone;
// CR LF in a file with none), so an edited file keeps one kind of line end.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fenwisp {

struct IniLine {
  std::string text;    // the line in UTF-8, without its line end
  std::string end;     // "\r\n", "\n", "\r" or, on a last line without one, ""
  std::string source;  // the line as the file held it, without its end
  bool edited = false; // made or changed since it was read: `source` is stale
};

// The lines of a file's bytes, each with its line end (CR LF, LF, CR alone
// or none); `text` and `source` are both the bytes between the ends.
std::vector<IniLine> SplitIniLines(std::string_view bytes);

class IniText {
 public:
  IniText() = default;
  explicit IniText(std::vector<IniLine> lines);

  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  bool HasKey(std::string_view section, std::string_view key) const;

  // Whether anything changed: setting a key to the value it has is no change.
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  // Whether the key was there to remove.
  bool Remove(std::string_view section, std::string_view key);

  // Whether a section of that name is there, with keys or without.
  bool HasSection(std::string_view section) const;
  // The section's keys in the order of the file, each with its value as
  // written (quotes and all, so that setting it again is no change); of
  // two equal keys the first.
  std::vector<std::pair<std::string, std::string>> Entries(std::string_view section) const;
  // Removes every section of that name, its header and all its lines up to
  // the next section; whether there was one.
  bool RemoveSection(std::string_view section);

  const std::vector<IniLine>& Lines() const { return lines_; }
  bool Edited() const { return edited_; }
  // The line end new lines get.
  const std::string& LineEnd() const { return line_end_; }
  // The whole text, every line with its line end.
  std::string Text() const;

 private:
  struct Found {
    std::size_t line;
    std::string value;  // as written, quotes and all
  };
  std::optional<Found> FindKey(std::string_view section, std::string_view key) const;

  IniLine NewLine(std::string text) const;

  std::vector<IniLine> lines_;
  bool edited_ = false;
  std::string line_end_ = "\r\n";
};

}  // namespace fenwisp
