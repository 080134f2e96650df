/*
 * Turns the bytes of a settings file into lines of UTF-8 text and back. Reading settles the
 * encoding first, drops the mark and then splits; each line keeps its source bytes beside its
 * text, so that writing can copy an untouched line instead of converting it. Writing works on a
 * copy of the lines and first tries the encoding the file came in. When that gives no bytes, the
 * whole text goes out as UTF-16LE.
 */
#include "core/ini_encoding.h"

#include <utility>
#include <vector>

#include "core/utf8.h"

namespace fenwisp {

namespace {

constexpr std::string_view kUtf16LeBom("\xFF\xFE", 2);
constexpr std::string_view kUtf16BeBom("\xFE\xFF", 2);
constexpr std::string_view kUtf8Bom("\xEF\xBB\xBF", 3);

// substr stops at the end of the bytes, so a file shorter than the mark compares unequal.
bool StartsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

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

std::u16string Utf16Units(std::string_view bytes, bool big_endian) {
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    // The bytes 30 42 give 0x3042 big-endian and 0x4230 little-endian. Both went through unsigned
    // char first: a negative char would fill the upper bits with ones.
    units[i] = static_cast<char16_t>(big_endian ? first << 8 | second : second << 8 | first);
  }
  return units;
}

std::string Utf16LeFileBytes(const std::string& text) {
  const std::u16string units = Utf8ToUtf16(text);
  std::string bytes(kUtf16LeBom);
  bytes.reserve(bytes.size() + 2 * units.size());
  for (const char16_t unit : units) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// The lines in an 8-bit encoding: each edited line encoded (and its
// `source` brought up to date), the others as the bytes they were. Nothing
// when an edited line does not fit the encoding.
template <class Encode>
std::optional<std::string> LineBytes(std::vector<IniLine>& lines, std::string_view mark, Encode encode) {
  std::string bytes(mark);
  for (IniLine& line : lines) {
    if (line.edited) {
      std::optional<std::string> encoded = encode(line.text);
      // Leaves the lines half done, the earlier ones already marked unedited, so the caller must
      // take a fresh copy before trying another encoding.
      if (!encoded) return std::nullopt;
      line.source = std::move(*encoded);
      line.edited = false;
    }
    bytes += line.source;
    bytes += line.end;
  }
  return bytes;
}

// The text is UTF-8 already, so encoding it is just a check.
std::optional<std::string> AsUtf8(std::string_view text) {
  if (!IsWellFormedUtf8(text)) return std::nullopt;
  return std::string(text);
}

}  // namespace

IniEncoding DetectIniEncoding(std::string_view bytes) {
  if (StartsWith(bytes, kUtf16LeBom)) return IniEncoding::kUtf16Le;
  if (StartsWith(bytes, kUtf16BeBom)) return IniEncoding::kUtf16Be;
  // Tested before the well-formedness check below, since the mark is itself well-formed UTF-8 past
  // ASCII and would otherwise stay in the first line.
  if (StartsWith(bytes, kUtf8Bom)) return IniEncoding::kUtf8Bom;
  bool beyond_ascii = false;
  for (const char byte : bytes) beyond_ascii = beyond_ascii || static_cast<unsigned char>(byte) >= 0x80;
  return beyond_ascii && IsWellFormedUtf8(bytes) ? IniEncoding::kUtf8 : IniEncoding::kShiftJis;
}

IniFileText DecodeIniFile(std::string_view bytes, const ShiftJisCodec& shift_jis) {
  IniFileText file;
  file.encoding = DetectIniEncoding(bytes);
  const std::string_view body = bytes.substr(MarkSize(file.encoding));
  switch (file.encoding) {
    case IniEncoding::kUtf16Le:
    case IniEncoding::kUtf16Be:
      // Converted before splitting, because a line end here is made of two-byte units.
      file.text = IniText(SplitIniLines(Utf16ToUtf8(Utf16Units(body, file.encoding == IniEncoding::kUtf16Be))));
      break;
    case IniEncoding::kUtf8:
    case IniEncoding::kUtf8Bom:
      file.text = IniText(SplitIniLines(body));
      break;
    case IniEncoding::kShiftJis: {
      // Splitting the raw bytes cuts no character: the second byte of a Shift-JIS pair is 0x40 or
      // above, never CR or LF.
      std::vector<IniLine> lines = SplitIniLines(body);
      for (IniLine& line : lines) line.text = shift_jis.to_utf8(line.source);
      file.text = IniText(std::move(lines));
      break;
    }
  }
  return file;
}

IniFileBytes EncodeIniFile(const IniFileText& file, const ShiftJisCodec& shift_jis) {
  std::vector<IniLine> lines = file.text.Lines();
  std::optional<std::string> bytes;
  IniEncoding encoding = file.encoding;
  switch (encoding) {
    case IniEncoding::kShiftJis:
      bytes = LineBytes(lines, {}, shift_jis.from_utf8);
      // Shift-JIS that happens to be well-formed UTF-8 (half-width kana such
      // as ﾃｽ, C3 BD) would read back as other text.
      if (bytes && DetectIniEncoding(*bytes) != IniEncoding::kShiftJis) bytes.reset();
      break;
    case IniEncoding::kUtf8:
      bytes = LineBytes(lines, {}, AsUtf8);
      break;
    case IniEncoding::kUtf8Bom:
      bytes = LineBytes(lines, kUtf8Bom, AsUtf8);
      break;
    // Both UTF-16 forms leave `bytes` unset and so share the path of a failed encoding.
    default:
      break;
  }
  if (!bytes) {
    // UTF-16 holds any text: the whole of it, each line's text its source.
    lines = file.text.Lines();
    encoding = IniEncoding::kUtf16Le;
    bytes = Utf16LeFileBytes(file.text.Text());
    for (IniLine& line : lines) {
      line.source = line.text;
      line.edited = false;
    }
  }
  return IniFileBytes{std::move(*bytes), IniFileText{encoding, IniText(std::move(lines))}};
}

}  // namespace fenwisp
