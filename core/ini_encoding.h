// The settings file's bytes: which encoding they are in, the lines read from
// them, and the bytes written back. No Windows here: Shift-JIS is converted
// by the functions the caller hands in (code page 932 in the program).
//
// A file is read in the encoding a Windows editor may have saved it in:
//  - UTF-16LE after its byte-order mark (FF FE), the form the program
//    itself turns a file into;
//  - UTF-16BE after its byte-order mark (FE FF);
//  - UTF-8 after its byte-order mark (EF BB BF);
//  - UTF-8 without one, when the bytes are well-formed UTF-8 and hold a
//    byte past ASCII (text in ASCII alone reads the same either way);
//  - Shift-JIS otherwise: Japanese text in Shift-JIS is almost never
//    well-formed UTF-8 (its lead bytes 0x81-0x9F are UTF-8 continuations).
// Lines end with CR LF, LF or CR alone (core/ini_text.h).
//
// Written back, a file stays in its encoding and keeps its line ends, every
// line that did not change as the bytes it was; a UTF-8 file keeps its
// byte-order mark or its lack of one. When an edited line does not fit the
// encoding (a character with no place in Shift-JIS, a lone half of a
// surrogate pair in UTF-8), or the Shift-JIS bytes would read as UTF-8 (the
// half-width kana ﾃｽ are the bytes of ½), the whole file becomes UTF-16LE
// with its mark, every line kept; a UTF-16BE file is written whole as
// UTF-16LE too, the form every reader of the program's settings knows.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/ini_text.h"

namespace fenwisp {

enum class IniEncoding { kShiftJis, kUtf8, kUtf8Bom, kUtf16Le, kUtf16Be };

// The largest settings file read: a file the program writes is a few
// kilobytes (some hundred bytes a photo or a temp menu entry). A larger file
// is not the program's settings, or is damaged, and is not read at all.
inline constexpr std::size_t kMaxIniFileBytes = 4u << 20;

// Shift-JIS to UTF-8 and back; back gives nothing when a character has no
// place in Shift-JIS (no "best fit": é does not become e).
struct ShiftJisCodec {
  std::string (*to_utf8)(std::string_view bytes);
  std::optional<std::string> (*from_utf8)(std::string_view text);
};

IniEncoding DetectIniEncoding(std::string_view bytes);

// A file's text and the encoding it goes back in. A new file is Shift-JIS.
struct IniFileText {
  IniEncoding encoding = IniEncoding::kShiftJis;
  IniText text;
};

// The lines of the bytes, each line's `source` the bytes it was in the file
// (for UTF-16, its text) and its `text` UTF-8. An odd last byte of a UTF-16
// file holds no character and is left out.
IniFileText DecodeIniFile(std::string_view bytes, const ShiftJisCodec& shift_jis);

// The bytes that hold the text, and the text as they now hold it (every
// line's `source` up to date, no line edited, the encoding they are in).
struct IniFileBytes {
  std::string bytes;
  IniFileText file;
};
IniFileBytes EncodeIniFile(const IniFileText& file, const ShiftJisCodec& shift_jis);

}  // namespace fenwisp
