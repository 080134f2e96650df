// libFuzzer entry for the settings file's text (core/ini_text.h) as the
// program reads it from disk (core/ini_encoding.h): in any encoding its
// bytes may be in, split at any line end. Decoding Shift-JIS is Windows'
// part and not here: a stand-in code page takes each byte past ASCII to a
// character of its own (U+3000 + the byte) and back, and has no place for
// any other character, so the program's turning to UTF-16 is reached too.
//
// The input is the file, with a few edits (as the program makes them: its
// own sections and keys, numbers and path-like values) taken from its last
// bytes. Checked: the lines are the file's bytes, cut only at line ends; a
// file read and written with no change is the same bytes (UTF-16BE the same
// text in UTF-16LE); a file read, edited, written and read again gives every
// value it gave before writing, in the encoding it was written in, with new
// lines ending as most of the file's lines do; a value that was set reads
// back as set.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/ini_encoding.h"
#include "core/ini_text.h"
#include "core/utf8.h"

namespace {

using fenwisp::IniEncoding;
using fenwisp::IniFileText;
using fenwisp::IniLine;
using fenwisp::IniText;

constexpr char32_t kCodeBase = 0x3000;

std::string StandInToUtf8(std::string_view bytes) {
  std::u16string units;
  for (const char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    units += static_cast<char16_t>(b < 0x80 ? b : kCodeBase + b);
  }
  return fenwisp::Utf16ToUtf8(units);
}

std::optional<std::string> StandInFromUtf8(std::string_view text) {
  if (!fenwisp::IsWellFormedUtf8(text)) return std::nullopt;
  std::string bytes;
  for (const char16_t unit : fenwisp::Utf8ToUtf16(text)) {
    if (unit < 0x80) {
      bytes += static_cast<char>(unit);
    } else if (unit >= kCodeBase + 0x80 && unit <= kCodeBase + 0xFF) {
      bytes += static_cast<char>(unit - kCodeBase);
    } else {
      return std::nullopt;
    }
  }
  return bytes;
}

constexpr fenwisp::ShiftJisCodec kStandIn{&StandInToUtf8, &StandInFromUtf8};

std::size_t MarkSize(IniEncoding encoding) {
  switch (encoding) {
    case IniEncoding::kUtf16Le:
    case IniEncoding::kUtf16Be:
      return 2;
    case IniEncoding::kUtf8Bom:
      return 3;
    default:
      return 0;
  }
}

bool IsUtf16(IniEncoding encoding) { return encoding == IniEncoding::kUtf16Le || encoding == IniEncoding::kUtf16Be; }

// A UTF-16 file's bytes as UTF-16LE: the mark FF FE, each unit low byte
// first, an odd last byte (which holds no character) left out.
std::string AsUtf16Le(std::string_view bytes, IniEncoding encoding) {
  std::string le("\xFF\xFE", 2);
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const bool big = encoding == IniEncoding::kUtf16Be;
    le += bytes[big ? i + 1 : i];
    le += bytes[big ? i : i + 1];
  }
  return le;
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

std::size_t LineEnds(const IniText& text, std::string_view end) {
  return static_cast<std::size_t>(std::count_if(text.Lines().begin(), text.Lines().end(),
                                                [end](const IniLine& line) { return line.end == end; }));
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

  IniFileText file = fenwisp::DecodeIniFile(bytes, kStandIn);
  if (file.encoding != fenwisp::DetectIniEncoding(bytes)) __builtin_trap();
  const std::vector<std::string> sections = Names(file.text, true);
  const std::vector<std::string> keys = Names(file.text, false);

  // The lines are the file's bytes (its text, for UTF-16), cut only at line
  // ends, which no line holds.
  std::string joined;
  for (const IniLine& line : file.text.Lines()) {
    if (line.text.find_first_of("\r\n") != std::string::npos) __builtin_trap();
    if (line.end.empty() && &line != &file.text.Lines().back()) __builtin_trap();
    if (file.encoding != IniEncoding::kShiftJis && line.text != line.source) __builtin_trap();
    if (file.encoding == IniEncoding::kShiftJis && line.text != StandInToUtf8(line.source)) __builtin_trap();
    joined += line.source + line.end;
  }
  if (!IsUtf16(file.encoding) && joined != bytes.substr(MarkSize(file.encoding))) __builtin_trap();

  // Nothing changed: the same bytes go back (UTF-16 as UTF-16LE).
  const std::string unchanged = fenwisp::EncodeIniFile(file, kStandIn).bytes;
  if (unchanged != (IsUtf16(file.encoding) ? AsUtf16Le(bytes, file.encoding) : bytes)) __builtin_trap();
  const std::string line_end = file.text.LineEnd();
  std::map<std::string, std::size_t> ends_before;
  for (const char* end : {"\r\n", "\n", "\r"}) ends_before[end] = LineEnds(file.text, end);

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

  // The edits add no line end but the one most of the file's lines had (a
  // changed line keeps its own).
  for (const char* end : {"\r\n", "\n", "\r"}) {
    if (end != line_end && LineEnds(file.text, end) > ends_before[end]) __builtin_trap();
  }
  const fenwisp::IniFileBytes written = fenwisp::EncodeIniFile(file, kStandIn);
  const IniFileText again = fenwisp::DecodeIniFile(written.bytes, kStandIn);
  SameValues(file.text, again.text, sections, keys);
  // The same encoding, but for UTF-8 without a mark that lost its last
  // character past ASCII: that reads the same as Shift-JIS.
  if (again.encoding != written.file.encoding &&
      !(written.file.encoding == IniEncoding::kUtf8 && again.encoding == IniEncoding::kShiftJis)) {
    __builtin_trap();
  }
  // Written in its own encoding or as UTF-16LE; never as UTF-16BE.
  if (written.file.encoding != file.encoding && written.file.encoding != IniEncoding::kUtf16Le) __builtin_trap();
  if (written.file.encoding == IniEncoding::kUtf16Be) __builtin_trap();
  return 0;
}
