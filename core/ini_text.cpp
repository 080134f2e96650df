/*
 * Keeps the settings text as a list of lines and edits it line by line, so comments, blank lines
 * and order survive a change. Lookups walk the list from the top, with `inside` telling whether
 * the latest section header was the wanted one; the first matching key wins. A changed or new line
 * is marked edited for the encoder, while `edited_` records that the text as a whole changed,
 * which a removed line could not show.
 */
#include "core/ini_text.h"

#include <iterator>

namespace fenwisp {

namespace {

constexpr std::string_view kBlanks = " \t";

// Gives a view into the argument, which must outlive it. For "  a b " the first non-blank is at 2
// and the last at 4, so 3 characters remain: "a b".
std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// Folds ASCII letters alone, whatever the locale; bytes of other characters must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// The section a line opens, or nothing when it opens none.
std::optional<std::string_view> SectionName(std::string_view line) {
  const std::string_view t = Trim(line);
  if (t.empty() || t[0] != '[') return std::nullopt;
  const auto close = t.find(']');
  // "[ View ] x" opens "View": text after the bracket is ignored. Without a closing bracket the
  // rest of the line is the name.
  return Trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

struct KeyLine {
  std::string_view key;
  std::string_view value;
};

std::optional<KeyLine> ParseKey(std::string_view line) {
  const std::string_view t = Trim(line);
  if (t.empty() || t[0] == ';') return std::nullopt;
  // The first equals sign divides the line, so "a = b=c" has the key "a" and the value "b=c".
  // Quotes stay in the value.
  const auto equals = t.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return KeyLine{Trim(t.substr(0, equals)), Trim(t.substr(equals + 1))};
}

std::string Unquoted(std::string_view value) {
  // Takes off one matching pair. The size test keeps a lone quote from counting as both its ends.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

constexpr const char* kLineEnds[] = {"\r\n", "\n", "\r"};

}  // namespace

// The kind of line end most lines have; of kinds as common, the first of
// CR LF, LF and CR.
IniText::IniText(std::vector<IniLine> lines) : lines_(std::move(lines)) {
  std::size_t counts[std::size(kLineEnds)] = {};
  for (const IniLine& line : lines_) {
    for (std::size_t kind = 0; kind < std::size(kLineEnds); ++kind) {
      if (line.end == kLineEnds[kind]) ++counts[kind];
    }
  }
  std::size_t most = 0;
  for (std::size_t kind = 1; kind < std::size(kLineEnds); ++kind) {
    // Strictly greater, so a tie keeps the earlier kind, and a text with no line ends at all gets
    // CR LF.
    if (counts[kind] > counts[most]) most = kind;
  }
  line_end_ = kLineEnds[most];
}

IniLine IniText::NewLine(std::string text) const {
  IniLine line;
  line.text = std::move(text);
  line.end = line_end_;
  // `source` is not filled in here; the flag makes the encoder build it from the text.
  line.edited = true;
  return line;
}

std::vector<IniLine> SplitIniLines(std::string_view bytes) {
  std::vector<IniLine> lines;
  while (!bytes.empty()) {
    const auto at = bytes.find_first_of("\r\n");
    const std::string_view content = bytes.substr(0, at);
    std::string_view end;
    // compare stops at the end of the bytes, so a CR as the very last byte is an end of length 1.
    // "a\r\nb\r" gives "a" with CR LF and "b" with CR, and no empty line after them.
    if (at != std::string_view::npos) end = bytes.substr(at, bytes.compare(at, 2, "\r\n") == 0 ? 2 : 1);
    lines.push_back(IniLine{std::string(content), std::string(end), std::string(content), false});
    bytes.remove_prefix(content.size() + end.size());
  }
  return lines;
}

std::optional<IniText::Found> IniText::FindKey(std::string_view section,
                                               std::string_view key) const {
  bool inside = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (const auto name = SectionName(lines_[i].text)) {
      // Sections of the same name further down switch this on again, so their keys are found too.
      // Keys above the first header belong to no section.
      inside = SameName(*name, section);
    } else if (inside) {
      const auto parsed = ParseKey(lines_[i].text);
      if (parsed && SameName(parsed->key, key)) return Found{i, std::string(parsed->value)};
    }
  }
  return std::nullopt;
}

std::optional<std::string> IniText::Value(std::string_view section, std::string_view key) const {
  const auto found = FindKey(section, key);
  if (!found) return std::nullopt;
  return Unquoted(found->value);
}

bool IniText::HasKey(std::string_view section, std::string_view key) const {
  return FindKey(section, key).has_value();
}

bool IniText::Set(std::string_view section, std::string_view key, std::string_view value) {
  if (const auto found = FindKey(section, key)) {
    // Compares the value as written, quotes included: setting x where the file has "x" in quotes
    // counts as a change.
    if (found->value == value) return false;
    IniLine& line = lines_[found->line];
    // ParseKey succeeds here because FindKey has just parsed this same line. The key keeps its
    // spelling, but blanks around it go: "Key = 1" set to 2 becomes "Key=2".
    line.text = std::string(ParseKey(line.text)->key) + "=" + std::string(value);
    line.edited = true;
    edited_ = true;
    return true;
  }
  const std::string entry = std::string(key) + "=" + std::string(value);
  // After the last line of the first section of that name that is not blank.
  std::optional<std::size_t> after;
  bool inside = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (const auto name = SectionName(lines_[i].text)) {
      if (inside) break;
      inside = SameName(*name, section);
      // The header is the first candidate, so a section without entries gets its new line directly
      // below it.
      if (inside) after = i;
    } else if (inside && !Trim(lines_[i].text).empty()) {
      after = i;
    }
  }
  // The line the new ones follow gets a line end if it had none (only a
  // last line can lack one); every other line stays as it was.
  const auto end_line = [this](IniLine& line) {
    if (line.end.empty()) line.end = line_end_;
  };
  if (after) {
    end_line(lines_[*after]);
    // With the lines "[A]", "x=1", "" and "[B]", `after` is 1 and the entry goes in at 2, leaving
    // the blank line in front of "[B]".
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*after + 1), NewLine(entry));
  } else {
    if (!lines_.empty()) end_line(lines_.back());
    lines_.push_back(NewLine("[" + std::string(section) + "]"));
    lines_.push_back(NewLine(entry));
  }
  edited_ = true;
  return true;
}

bool IniText::Remove(std::string_view section, std::string_view key) {
  const auto found = FindKey(section, key);
  if (!found) return false;
  // Erasing shifts the later lines up, so an index from an earlier FindKey no longer holds.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(found->line));
  edited_ = true;
  return true;
}

bool IniText::HasSection(std::string_view section) const {
  for (const IniLine& line : lines_) {
    const auto name = SectionName(line.text);
    if (name && SameName(*name, section)) return true;
  }
  return false;
}

std::vector<std::pair<std::string, std::string>> IniText::Entries(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> entries;
  bool inside = false;
  for (const IniLine& line : lines_) {
    if (const auto name = SectionName(line.text)) {
      inside = SameName(*name, section);
      continue;
    }
    const auto parsed = inside ? ParseKey(line.text) : std::nullopt;
    if (!parsed) continue;
    bool seen = false;
    // A repeated key keeps its first value, in line with FindKey. Values are returned with their
    // quotes, unlike those from Value.
    for (const auto& entry : entries) seen = seen || SameName(entry.first, parsed->key);
    if (!seen) entries.emplace_back(std::string(parsed->key), std::string(parsed->value));
  }
  return entries;
}

bool IniText::RemoveSection(std::string_view section) {
  bool removed = false;
  bool inside = false;
  std::vector<IniLine> kept;
  kept.reserve(lines_.size());
  for (IniLine& line : lines_) {
    // Updated before the test below, so the header goes with its section, as do comments and blank
    // lines up to the next header. Every section of that name is removed.
    if (const auto name = SectionName(line.text)) inside = SameName(*name, section);
    if (inside) {
      removed = true;
    } else {
      kept.push_back(std::move(line));
    }
  }
  lines_ = std::move(kept);
  // Keeps an earlier edit on record when nothing was removed this time.
  edited_ = edited_ || removed;
  return removed;
}

// Joins text and line ends as they stand, edited or not; EncodeIniFile builds its UTF-16LE form
// from this.
std::string IniText::Text() const {
  std::string text;
  for (const IniLine& line : lines_) text += line.text + line.end;
  return text;
}

}  // namespace fenwisp
