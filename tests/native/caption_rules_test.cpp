#include "temp_menu/caption_rules.h"

#include <gtest/gtest.h>

namespace fenwisp {
namespace {

TEST(TempMenuCaption, FileNameWithShortcutExtensionsDropped) {
  const struct {
    const char* path;
    const char* want;
  } cases[] = {
      {"C:\\docs\\Memo.TXT", "Memo.TXT"},
      {"C:\\Tools\\Tool.LNK", "Tool"},
      {"C:\\web\\site.url", "site"},
      {"C:\\web\\a.b.url", "a.b"},
      {"C:\\Tool.Lnk", "Tool"},
      {"C:\\x\\archive.tar.gz", "archive.tar.gz"},
      {"C:\\x\\notes.lnk.txt", "notes.lnk.txt"},
      {"C:\\x\\.lnk", ""},            // nothing but the extension
      {"C:\\x\\lnk", "lnk"},          // no extension at all
      {"C:\\x\\v1.lnk\\readme", "readme"},  // ".lnk" on a folder
      {"D:Memo.txt", "Memo.txt"},     // drive-relative: after the ":"
      {"\\\\server\\share\\Link.lnk", "Link"},
      {"C:\\folder\\", ""},
      // 表 and ソ end in the byte of "\" in Shift-JIS; neither is a folder
      // separator.
      {"C:\\写真\\表.txt", "表.txt"},
      {"C:\\写真\\ソフト.lnk", "ソフト"},
      {"C:\\表\\ソ.url", "ソ"},
      {"C:\\x\\一覧表", "一覧表"},
      {"C:\\Café\\café.txt", "café.txt"},
      {"C:\\x\\한글.txt", "한글.txt"},
      {"C:\\这\\这个.LNK", "这个"},
      {"C:\\x\\☕.url", "☕"},
      {"C:\\x\\写真 ☕.png", "写真 ☕.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(TempMenuCaption(c.path), c.want);
  }
}

}  // namespace
}  // namespace fenwisp
