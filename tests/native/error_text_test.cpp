/*
 * Compares whole strings in two tables, one for a single message shown in an error box and one for
 * a heading with the list of files that failed. The expected texts are written out in full, so a
 * changed bracket, blank or line break fails its row.
 */
#include "core/error_text.h"

#include <gtest/gtest.h>

namespace fenwisp {
namespace {

// The last byte is compared with '.', 0x2E: "bang!" ends in 0x21 and stays as it is, "digit 7"
// ends in 0x37 and gains a full stop. An empty message stays empty.
TEST(ErrorBoxText, AppendsFullStopUnlessLastCharacterSortsAtOrBeforeDot) {
  const struct {
    const char* message;
    const char* want;
  } cases[] = {
      {"", ""},
      {"ビットマップイメージが不正です", "ビットマップイメージが不正です."},
      {"ファイル C:\\a.bmp は開けません", "ファイル C:\\a.bmp は開けません."},
      {"Cannot Create System Shell Notification Icon",
       "Cannot Create System Shell Notification Icon."},
      {"already.", "already."},
      {"bang!", "bang!"},
      {"(paren)", "(paren)"},
      {"dash-", "dash-"},        // '-' is 0x2D, before '.'
      {"slash/", "slash/."},     // '/' is 0x2F, after '.'
      {"digit 7", "digit 7."},
      {"表", "表."},             // trail byte 0x5C, still after '.'
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(ErrorBoxText(c.message), c.want);
  }
}


// A reason is left out, brackets too, when it is empty or already holds the file's path. The line
// break comes before each file, so an empty list leaves the bare heading.
TEST(FailedFilesText, EachFileOnALineWithItsReason) {
  const struct {
    const char* what;
    std::vector<FailedFile> files;
    std::string want;
  } cases[] = {
      {"one reason", {{"Z:\\a\\notes.txt", "ビットマップイメージが不正です"}},
       "次の写真は開けません:\nZ:\\a\\notes.txt (ビットマップイメージが不正です)"},
      {"two, each on its line",
       {{"Z:\\a\\notes.txt", "ビットマップイメージが不正です"}, {"Z:\\a\\big.png", "メモリが不足しています"}},
       "次の写真は開けません:\nZ:\\a\\notes.txt (ビットマップイメージが不正です)\nZ:\\a\\big.png (メモリが不足しています)"},
      {"a reason that names the file says nothing more",
       {{"Z:\\a\\gone.png", "ファイル Z:\\a\\gone.png は開けません"}}, "次の写真は開けません:\nZ:\\a\\gone.png"},
      {"no reason", {{"Z:\\a\\x.png", ""}}, "次の写真は開けません:\nZ:\\a\\x.png"},
      {"none", {}, "次の写真は開けません:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FailedFilesText("次の写真は開けません:", c.files), c.want);
  }
}

}  // namespace
}  // namespace fenwisp
