/*
 * Runs a table of messages through ErrorBoxText and compares the text it returns.
 */
#include "core/error_text.h"

#include <gtest/gtest.h>

namespace fenwisp {
namespace {

// The last character's code decides: up to 0x2E ('.') the message comes back as it is, so ')'
// (0x29) gets nothing, while '7' (0x37) gets a dot. An empty message stays empty.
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

}  // namespace
}  // namespace fenwisp
