/*
 * Takes INI files through DecodeIniFile, edits and EncodeIniFile, and compares the bytes that come
 * out. FileBytes builds the input and the expected output from UTF-8 text, and a small
 * table-driven codec does the Shift-JIS conversions in both places. The tests cover how the
 * encoding is told from the bytes, that encoding and line ends survive an edit, and when a file
 * has to change to UTF-16LE.
 */
#include "core/ini_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/utf8.h"

namespace fenwisp {
namespace {

// Shift-JIS for the few characters these tests use (the program has the
// system's code page 932). 表 ends in 0x5C, the byte of "\".
const std::pair<const char*, const char*> kShiftJisChars[] = {
    {"写", "\x8E\xCA"}, {"真", "\x90\x5E"}, {"表", "\x95\x5C"}, {"示", "\x8E\xA6"}, {"ｱ", "\xB1"}, {"ﾃ", "\xC3"}, {"ｽ", "\xBD"},
};

// Walks the bytes from the left and takes a whole character at a time. That keeps the 0x5C in 表
// (95 5C) from being read as a backslash, which would split a path in the wrong place.
std::string TestShiftJisToUtf8(std::string_view bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      text += bytes[i++];
      continue;
    }
    bool known = false;
    for (const auto& [utf8, sjis] : kShiftJisChars) {
      const std::string_view code(sjis);
      // At the end of the input substr returns fewer bytes, so a lead byte without its second half
      // matches no entry.
      if (bytes.substr(i, code.size()) == code) {
        text += utf8;
        i += code.size();
        known = true;
        break;
      }
    }
    // An unknown byte becomes U+FFFD and is stepped over alone, so the loop always moves on.
    if (!known) {
      text += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return text;
}

// The way back, but with no replacement character: the first character not in the table gives up
// the whole text. The empty result tells the encoder that Shift-JIS cannot hold it.
std::optional<std::string> TestUtf8ToShiftJis(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      bytes += text[i++];
      continue;
    }
    bool known = false;
    for (const auto& [utf8, sjis] : kShiftJisChars) {
      const std::string_view character(utf8);
      if (text.substr(i, character.size()) == character) {
        bytes += sjis;
        i += character.size();
        known = true;
        break;
      }
    }
    if (!known) return std::nullopt;
  }
  return bytes;
}

// Handed to both DecodeIniFile and EncodeIniFile, so the tests do not depend on the code pages of
// the machine they run on.
constexpr ShiftJisCodec kTestShiftJis{&TestShiftJisToUtf8, &TestUtf8ToShiftJis};

// UTF-8 text as a file's bytes in an encoding, mark and all.
std::string FileBytes(IniEncoding encoding, const std::string& text) {
  // Writes the mark and then each 16-bit unit in the order asked for: 写, U+5199, becomes 99 51 in
  // little endian and 51 99 in big endian.
  const auto utf16 = [&text](bool big_endian) {
    std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : Utf8ToUtf16(text)) {
      const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
      bytes += big_endian ? high : low;
      bytes += big_endian ? low : high;
    }
    return bytes;
  };
  switch (encoding) {
    case IniEncoding::kShiftJis:
      // Takes the result without looking whether there is one, so text for this encoding must keep
      // to ASCII and the characters in the table.
      return *TestUtf8ToShiftJis(text);
    case IniEncoding::kUtf8:
      return text;
    case IniEncoding::kUtf8Bom:
      return "\xEF\xBB\xBF" + text;
    case IniEncoding::kUtf16Le:
      return utf16(false);
    case IniEncoding::kUtf16Be:
      return utf16(true);
  }
  return {};
}

// The lines, each ended by `end`.
std::string Lines(const std::vector<std::string>& lines, const std::string& end) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// Runs each encoding with each line end, first without an edit and then with four. The expected
// bytes are built from the full list of lines, so a single line end or character in another form
// fails the comparison.
TEST(IniEncoding, EveryEncodingAndLineEndReadsAndWritesBackWithoutMixing) {
  // The Japanese characters are needed for more than the values: a file of ASCII alone counts as
  // Shift-JIS, so without them the UTF-8 case without a mark would not be recognised.
  const std::vector<std::string> before = {
      "; 写真 表示",  // a comment
      "[PHOTO]",
      "FILENAME=C:\\写真\\表示.bmp",
      "[WINDOW]",
      "LEFT=300",
      "TOP=-7",
  };
  // LEFT changed, FILENAME changed, SCALE added to [WINDOW], [TEMPMENU] added.
  const std::vector<std::string> after = {
      "; 写真 表示", "[PHOTO]", "FILENAME=C:\\表示\\写真.bmp", "[WINDOW]", "LEFT=301", "TOP=-7", "SCALE=200",
      "[TEMPMENU]",   "TEMP0=C:\\ｱ.txt",
  };
  const struct {
    const char* name;
    // The encoding read and the one written differ in one row only, UTF-16BE.
    IniEncoding encoding;
    IniEncoding written;
  } encodings[] = {
      {"Shift-JIS", IniEncoding::kShiftJis, IniEncoding::kShiftJis},
      {"UTF-8 without a mark", IniEncoding::kUtf8, IniEncoding::kUtf8},
      {"UTF-8 with a mark", IniEncoding::kUtf8Bom, IniEncoding::kUtf8Bom},
      {"UTF-16LE", IniEncoding::kUtf16Le, IniEncoding::kUtf16Le},
      {"UTF-16BE, written as UTF-16LE", IniEncoding::kUtf16Be, IniEncoding::kUtf16Le},
  };
  const struct {
    const char* name;
    const char* end;
  } ends[] = {{"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}};
  for (const auto& e : encodings) {
    for (const auto& end : ends) {
      SCOPED_TRACE(std::string(e.name) + ", " + end.name);
      const std::string bytes = FileBytes(e.encoding, Lines(before, end.end));
      IniFileText file = DecodeIniFile(bytes, kTestShiftJis);
      EXPECT_EQ(file.encoding, e.encoding);
      EXPECT_EQ(file.text.Value("PHOTO", "FILENAME"), "C:\\写真\\表示.bmp");
      EXPECT_EQ(file.text.Value("WINDOW", "LEFT"), "300");
      EXPECT_EQ(file.text.Value("WINDOW", "TOP"), "-7");
      // The line end after the last line does not open another, empty line.
      EXPECT_EQ(file.text.Lines().size(), before.size());

      // Nothing changed: the same bytes, but for UTF-16BE, which goes back
      // whole as UTF-16LE.
      EXPECT_EQ(EncodeIniFile(file, kTestShiftJis).bytes,
                FileBytes(e.written, Lines(before, end.end)));

      // The order of these calls does not set the order in the file. A known key is changed where
      // it stands, SCALE goes to the end of its section, and the missing [TEMPMENU] is added after
      // the last line.
      file.text.Set("WINDOW", "LEFT", "301");
      file.text.Set("PHOTO", "FILENAME", "C:\\表示\\写真.bmp");
      file.text.Set("WINDOW", "SCALE", "200");
      file.text.Set("TEMPMENU", "TEMP0", "C:\\ｱ.txt");
      const IniFileBytes written = EncodeIniFile(file, kTestShiftJis);
      EXPECT_EQ(written.bytes, FileBytes(e.written, Lines(after, end.end)));
      // The result carries the text along with the bytes, under the encoding they now have and no
      // longer marked as edited.
      EXPECT_EQ(written.file.encoding, e.written);
      EXPECT_FALSE(written.file.text.Edited());

      // Reading the written bytes afresh shows that the encoding is still recognised after the
      // edit, which the comparison of bytes alone does not.
      const IniFileText again = DecodeIniFile(written.bytes, kTestShiftJis);
      EXPECT_EQ(again.encoding, e.written);
      EXPECT_EQ(again.text.Value("PHOTO", "FILENAME"), "C:\\表示\\写真.bmp");
      EXPECT_EQ(again.text.Value("WINDOW", "LEFT"), "301");
      EXPECT_EQ(again.text.Value("TEMPMENU", "TEMP0"), "C:\\ｱ.txt");
    }
  }
}

// A mark decides by itself, even when the bytes after it are not valid UTF-8. Without one, the
// file is UTF-8 only if it is valid throughout and goes beyond ASCII; all else is Shift-JIS. One
// character cut short, as in E5 86, is enough to turn it down.
TEST(IniEncoding, TheBytesTellTheEncoding) {
  const struct {
    const char* name;
    std::string bytes;
    IniEncoding want;
  } cases[] = {
      {"nothing", "", IniEncoding::kShiftJis},
      {"ASCII alone", "[WINDOW]\r\nLEFT=5\r\n", IniEncoding::kShiftJis},
      {"UTF-16LE mark", "\xFF\xFE[\0", IniEncoding::kUtf16Le},
      {"UTF-16BE mark", std::string("\xFE\xFF\0[", 4), IniEncoding::kUtf16Be},
      {"UTF-8 mark", "\xEF\xBB\xBF[PHOTO]", IniEncoding::kUtf8Bom},
      {"UTF-8 mark, then bytes that are not UTF-8", "\xEF\xBB\xBF\x8E\xCA", IniEncoding::kUtf8Bom},
      {"UTF-8 Japanese", "FILENAME=C:\\写真\\表示.bmp\r\n", IniEncoding::kUtf8},
      {"UTF-8 Latin", "FILENAME=C:\\café.bmp", IniEncoding::kUtf8},
      // 写真 表示 in Shift-JIS: lead bytes that UTF-8 has as continuations.
      {"Shift-JIS Japanese", "FILENAME=C:\\\x8E\xCA\x90\x5E\\\x95\x5C\x8E\xA6.bmp\r\n", IniEncoding::kShiftJis},
      {"Shift-JIS half-width katakana", "NAME=\xB1\xB2\xB3", IniEncoding::kShiftJis},
      {"UTF-8 cut in a character", "A=\xE5\x86", IniEncoding::kShiftJis},
      {"a half of a surrogate pair in UTF-8 form", "A=\xED\xA0\x80", IniEncoding::kShiftJis},
      {"over-long UTF-8", "A=\xC0\xAF", IniEncoding::kShiftJis},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DetectIniEncoding(c.bytes), c.want);
  }
}

TEST(IniEncoding, ShiftJisJapaneseIsReadAsShiftJisNotUtf8) {
  const std::string bytes = "[PHOTO]\r\nFILENAME=C:\\\x8E\xCA\x90\x5E\\\x95\x5C\x8E\xA6.bmp\r\n";
  const IniFileText file = DecodeIniFile(bytes, kTestShiftJis);
  EXPECT_EQ(file.encoding, IniEncoding::kShiftJis);
  EXPECT_EQ(file.text.Value("PHOTO", "FILENAME"), "C:\\写真\\表示.bmp");
  EXPECT_EQ(EncodeIniFile(file, kTestShiftJis).bytes, bytes);

  // Half-width ﾃｽ is C3 BD, which UTF-8 has as ½: a file of it and ASCII
  // would read back as other text, and so is written as UTF-16.
  IniFileText ascii = DecodeIniFile("[PHOTO]\r\n", kTestShiftJis);
  // The file counts as Shift-JIS here, and the codec can express the new value. Being able to
  // convert is therefore not enough: the bytes must also be recognised as Shift-JIS when read
  // again.
  ascii.text.Set("PHOTO", "FILENAME", "ﾃｽ.bmp");
  const IniFileBytes written = EncodeIniFile(ascii, kTestShiftJis);
  EXPECT_EQ(written.file.encoding, IniEncoding::kUtf16Le);
  EXPECT_EQ(DecodeIniFile(written.bytes, kTestShiftJis).text.Value("PHOTO", "FILENAME"), "ﾃｽ.bmp");
}

// A line that does not fit the file's encoding turns the whole file into
// UTF-16LE with its mark, every line kept with its line end.
TEST(IniEncoding, AValueThatDoesNotFitTurnsTheWholeFileIntoUtf16) {
  const struct {
    const char* name;
    IniEncoding encoding;
    std::string value;
  } cases[] = {
      {"Shift-JIS, a character it lacks", IniEncoding::kShiftJis, "C:\\☕.png"},
      {"UTF-8, a half of a surrogate pair", IniEncoding::kUtf8, "C:\\\xED\xA0\x80.png"},
      {"UTF-8 with a mark, a half of a surrogate pair", IniEncoding::kUtf8Bom, "C:\\\xED\xA0\x80.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = "; 写真\n[PHOTO]\nFILENAME=C:\\表示.bmp\n";
    // The comment line with 写真 makes the unmarked UTF-8 file recognisable as such before the edit.
    IniFileText file = DecodeIniFile(FileBytes(c.encoding, text), kTestShiftJis);
    // Stops the test here if the file was taken for another encoding, since the change to UTF-16LE
    // would then prove nothing about this one.
    ASSERT_EQ(file.encoding, c.encoding);
    file.text.Set("PHOTO", "FILENAME", c.value);
    const IniFileBytes written = EncodeIniFile(file, kTestShiftJis);
    EXPECT_EQ(written.file.encoding, IniEncoding::kUtf16Le);
    // ED A0 80 stands for the lone unit 0xD800, which valid UTF-8 may not contain but a UTF-16
    // file can hold as two bytes. The value thus comes back unchanged when the file is decoded.
    EXPECT_EQ(written.bytes, FileBytes(IniEncoding::kUtf16Le, "; 写真\n[PHOTO]\nFILENAME=" + c.value + "\n"));
    EXPECT_EQ(DecodeIniFile(written.bytes, kTestShiftJis).text.Value("PHOTO", "FILENAME"), c.value);
  }
}

// A file of the largest size read is read whole, however much of it is not
// settings: the values at its head and at its end.
TEST(IniEncoding, AFileOfTheLargestSizeIsReadWhole) {
  const std::string head = "[WINDOW]\r\nLEFT=300\r\n[JUNK]\r\n";
  const std::string tail = "\r\n[PHOTO]\r\nFILENAME=C:\\a.bmp";
  // Head and tail take 28 bytes each, so the filler is a single line of the largest size less 56,
  // with no '=' in it. The size is checked next because the test depends on meeting the limit
  // exactly.
  std::string bytes = head + std::string(kMaxIniFileBytes - head.size() - tail.size(), 'x') + tail;
  ASSERT_EQ(bytes.size(), kMaxIniFileBytes);
  const IniFileText file = DecodeIniFile(bytes, kTestShiftJis);
  EXPECT_EQ(file.text.Value("WINDOW", "LEFT"), "300");
  EXPECT_EQ(file.text.Value("PHOTO", "FILENAME"), "C:\\a.bmp");
  // The tail has no line end, and none may be added: the bytes must come back as they were, filler
  // included.
  EXPECT_EQ(EncodeIniFile(file, kTestShiftJis).bytes, bytes);
}

}  // namespace
}  // namespace fenwisp
