#include "core/path_text.h"

#include <gtest/gtest.h>

namespace fenwisp {
namespace {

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
      // 表 and ソ end in the byte of "\" in Shift-JIS; in UTF-8 nothing does.
      {"C:\\dir\\a.表", ".ini", "C:\\dir\\a.ini"},
      {"C:\\表\\Fenwisp.exe", ".ini", "C:\\表\\Fenwisp.ini"},
      {"C:\\Café ☕ 表示\\Fenwisp.exe", ".ini", "C:\\Café ☕ 表示\\Fenwisp.ini"},
      {"C:\\한글\\这.exe", ".bmp", "C:\\한글\\这.bmp"},
      {"C:\\ソフト\\Fenwisp", ".ini", "C:\\ソフト\\Fenwisp.ini"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ChangeFileExt(c.path, c.ext), c.want);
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
      {"C:\\ソフト\\表.txt", "表.txt", ".txt"},
      {"C:\\Café\\café.txt", "café.txt", ".txt"},
      {"C:\\x\\☕.png", "☕.png", ".png"},
      {"C:\\x\\한글.txt", "한글.txt", ".txt"},
      {"C:\\这\\这个", "这个", ""},
      {"C:\\x\\写真 ☕.png", "写真 ☕.png", ".png"},
      {"C:\\x\\emoji\xF0\x9F\x93\xB7.jpg", "emoji\xF0\x9F\x93\xB7.jpg", ".jpg"},  // 📷, four bytes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExtractFileName(c.path), c.name);
    EXPECT_EQ(ExtractFileExt(c.path), c.ext);
  }
}

}  // namespace
}  // namespace fenwisp
