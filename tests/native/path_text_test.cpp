#include "core/path_text.h"

#include <gtest/gtest.h>

namespace fenwisp {
namespace {

const LeadBytes& sjis = Cp932LeadBytes();

TEST(ChangeFileExt, ReplacesOrAddsTheExtension) {
  const struct {
    const char* path;
    const char* ext;
    const char* want;
  } cases[] = {
      {"C:\\Tools\\desk.exe", ".ini", "C:\\Tools\\desk.ini"},
      {"C:\\Tools\\desk.exe", ".bmp", "C:\\Tools\\desk.bmp"},
      {"C:\\Tools\\desk", ".ini", "C:\\Tools\\desk.ini"},
      {"C:\\v1.2\\desk", ".ini", "C:\\v1.2\\desk.ini"},  // a dot in a folder name
      {"C:\\a.b.exe", ".ini", "C:\\a.b.ini"},
      // "表" is 0x95 0x5C: its second byte is not a path delimiter.
      {"C:\\dir\\a.表", ".ini", "C:\\dir\\a.ini"},
      {"C:\\表\\Fenwisp.exe", ".ini", "C:\\表\\Fenwisp.ini"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ChangeFileExt(c.path, c.ext, sjis), c.want);
  }
}

TEST(ExtractFileName, TakesWhatFollowsTheLastBackslashOrColon) {
  const struct {
    const char* path;
    const char* name;
    const char* ext;
  } cases[] = {
      {"C:\\docs\\Memo.TXT", "Memo.TXT", ".TXT"},
      {"C:Tool.LNK", "Tool.LNK", ".LNK"},
      {"archive.tar.gz", "archive.tar.gz", ".gz"},
      {"C:\\dir.d\\noext", "noext", ""},
      {"\\\\server\\share\\", "", ""},
      {"C:\\ソフト\\表.txt", "表.txt", ".txt"},  // both kana and kanji end in 0x5C
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExtractFileName(c.path, sjis), c.name);
    EXPECT_EQ(ExtractFileExt(c.path, sjis), c.ext);
  }
}

TEST(LastDelimiter, WithoutLeadBytesEveryBackslashCounts) {
  // A single-byte code page such as 1252 has no lead bytes: "é\" is two
  // characters and the backslash is a delimiter.
  const LeadBytes none;
  EXPECT_EQ(ExtractFileName("C:\\Caf\xE9\\x.txt", none), "x.txt");
}

}  // namespace
}  // namespace fenwisp
