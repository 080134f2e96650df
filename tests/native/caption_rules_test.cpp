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
      // 表 (0x95 0x5C) and ソ (0x83 0x5C) end in the byte of "\": neither is
      // a folder separator.
      {"C:\\写真\\表.txt", "表.txt"},
      {"C:\\写真\\ソフト.lnk", "ソフト"},
      {"C:\\表\\ソ.url", "ソ"},
      {"C:\\x\\一覧表", "一覧表"},  // the name ends in the byte of "\"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(TempMenuCaption(c.path, Cp932LeadBytes()), c.want);
  }
}

}  // namespace
}  // namespace fenwisp
