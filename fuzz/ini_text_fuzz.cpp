// libFuzzer entry for the settings file's text (core/ini_text.h) as the
// program reads it from disk (win/ini_file.cpp): bytes beginning with the
// UTF-16LE byte-order mark go through core/utf8.h to UTF-8 lines; any other
// bytes are Shift-JIS lines, split before decoding. Decoding Shift-JIS is
// Windows' part and not here: those lines' text is their bytes.
//
// The input is the file, with a few edits (as the program makes them: its
// own sections and keys, numbers and path-like values) taken from its last
// bytes. Checked: a file read and written with no change is the same bytes;
// a file read, edited, written and read again gives every value it gave
// before writing; a value that was set reads back as set.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/ini_text.h"
#include "core/utf8.h"

namespace {

using fenwisp::IniLine;
using fenwisp::IniText;

constexpr char kBom[] = "\xFF\xFE";

struct File {
  IniText text;
  bool unicode = false;
};

File Read(std::string_view bytes) {
  File file;
  if (bytes.substr(0, 2) == std::string_view(kBom, 2)) {
    file.unicode = true;
    std::u16string units((bytes.size() - 2) / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
      units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 + 2 * i]) |
                                       static_cast<unsigned char>(bytes[3 + 2 * i]) << 8);
    }
    file.text = IniText(fenwisp::SplitIniLines(fenwisp::Utf16ToUtf8(units)));
  } else {
    file.text = IniText(fenwisp::SplitIniLines(bytes));
  }
  return file;
}

// As the program writes a Shift-JIS file (unchanged lines as the bytes they
// were) and as it turns one into UTF-16 (the whole text).
std::string Write(const File& file) {
  std::string bytes;
  if (file.unicode) {
    bytes.assign(kBom, 2);
    for (const char16_t unit : fenwisp::Utf8ToUtf16(file.text.Text())) {
      bytes += static_cast<char>(unit & 0xFF);
      bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
  }
  for (const IniLine& line : file.text.Lines()) bytes += (line.edited ? line.text : line.source) + line.end;
  return bytes;
}

const char* const kSections[] = {"WINDOW", "PHOTO", "TEMPMENU", "window"};
const char* const kKeys[] = {"LEFT", "TOP", "FILENAME", "TRANSPARENT", "OPACITY", "SCALE",
                             "TEMP0", "TEMP1", "TEMP19", "temp0", "ANIMATION"};
// Pieces of values: paths in any script, and characters an INI line gives
// meaning to.
const char* const kPieces[] = {"C:\\", "写真", "café", "☕", ".bmp", " ", "=", "[x]", ";",
                               "\"", "'", "😀", "\\\\srv\\s\\", "..\\", "0x1F", "-7"};

std::string Value(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) return std::to_string(in.ConsumeIntegral<std::int32_t>());
  std::string value;
  for (int n = in.ConsumeIntegralInRange(0, 6); n > 0; --n) {
    value += kPieces[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kPieces) - 1)];
  }
  return value;
}

// Whether a value reads back as written: the reading takes blanks around
// it and a pair of quotes off.
bool ReadsAsWritten(std::string_view value) {
  if (!value.empty() && (value.front() == ' ' || value.back() == ' ')) return false;
  return !(value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front());
}

// Every section and key name the file's lines could hold, with the
// program's own: the names whose values are compared.
std::vector<std::string> Names(const IniText& text, bool sections) {
  std::vector<std::string> names;
  if (sections) {
    names.assign(std::begin(kSections), std::end(kSections));
  } else {
    names.assign(std::begin(kKeys), std::end(kKeys));
  }
  for (const IniLine& line : text.Lines()) {
    if (names.size() >= 16) break;
    const std::string& t = line.text;
    const std::size_t open = t.find('[');
    const std::size_t equals = t.find('=');
    if (sections && open != std::string::npos) {
      names.push_back(t.substr(open + 1, t.find(']', open) - open - 1));
    } else if (!sections && equals != std::string::npos) {
      names.push_back(t.substr(0, equals));
    }
  }
  for (std::string& name : names) {
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.erase(0, 1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

void SameValues(const IniText& a, const IniText& b, const std::vector<std::string>& sections,
                const std::vector<std::string>& keys) {
  for (const std::string& section : sections) {
    for (const std::string& key : keys) {
      if (a.Value(section, key) != b.Value(section, key)) __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  // The edits come from the input's end (FuzzedDataProvider takes numbers
  // from there), the file is the rest.
  struct Edit {
    const char* section;
    const char* key;
    bool remove;
    std::string value;
  };
  std::vector<Edit> edits(in.ConsumeIntegralInRange(0, 3));
  for (Edit& edit : edits) {
    edit.section = kSections[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kSections) - 1)];
    edit.key = kKeys[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kKeys) - 1)];
    edit.remove = in.ConsumeIntegralInRange(0, 3) == 0;
    if (!edit.remove) edit.value = Value(in);
  }
  const std::string bytes = in.ConsumeRemainingBytesAsString();

  File file = Read(bytes);
  const std::vector<std::string> sections = Names(file.text, true);
  const std::vector<std::string> keys = Names(file.text, false);

  // The lines are the file's bytes, cut only after line feeds.
  if (!file.unicode) {
    std::string joined;
    for (const IniLine& line : file.text.Lines()) {
      if (line.source.find('\n') != std::string::npos || line.text != line.source) __builtin_trap();
      if (line.end.empty() && &line != &file.text.Lines().back()) __builtin_trap();
      joined += line.source + line.end;
    }
    if (joined != bytes) __builtin_trap();
  }

  // Nothing changed: the same bytes go back (a UTF-16 file less an odd
  // last byte, which holds no character).
  const std::string unchanged = Write(file);
  if (unchanged != (file.unicode ? bytes.substr(0, bytes.size() & ~std::size_t{1}) : bytes)) __builtin_trap();

  for (const Edit& edit : edits) {
    if (edit.remove) {
      const bool had = file.text.HasKey(edit.section, edit.key);
      if (file.text.Remove(edit.section, edit.key) != had) __builtin_trap();
    } else {
      file.text.Set(edit.section, edit.key, edit.value);
      if (ReadsAsWritten(edit.value) && file.text.Value(edit.section, edit.key) != edit.value) __builtin_trap();
      if (ReadsAsWritten(edit.value) && file.text.Set(edit.section, edit.key, edit.value)) __builtin_trap();
    }
  }

  const File again = Read(Write(file));
  SameValues(file.text, again.text, sections, keys);
  if (again.unicode != file.unicode) __builtin_trap();
  return 0;
}
