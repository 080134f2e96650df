#include "startup/startup_rules.h"

#include <gtest/gtest.h>

namespace fenwisp {
namespace {

using Programs = std::vector<std::string>;

TEST(RunCommandFor, QuotesTheWholePath) {
  EXPECT_EQ(RunCommandFor(R"(C:\Program Files\Fenwisp\Fenwisp.exe)"),
            R"("C:\Program Files\Fenwisp\Fenwisp.exe")");
  EXPECT_EQ(RunCommandFor("C:\\写真 の箱\\表示\\Fenwisp.exe"), "\"C:\\写真 の箱\\表示\\Fenwisp.exe\"");
}

// Without quotes each space may end the program's name, so the candidates run from shortest to
// longest. C:\My Tools\Fenwisp.exe gives C:\My.exe first, then the whole path. Only a last path
// part without an extension gains ".exe".
TEST(RunCommandPrograms, ReadsTheProgramsWindowsWouldTry) {
  const struct {
    const char* command;
    Programs want;
  } cases[] = {
      {R"("C:\Tools\Fenwisp.exe")", {R"(C:\Tools\Fenwisp.exe)"}},
      {R"("C:\My Tools\Fenwisp.exe" /min)", {R"(C:\My Tools\Fenwisp.exe)"}},
      {R"(  "C:\My Tools\Fenwisp.exe")", {R"(C:\My Tools\Fenwisp.exe)"}},
      {R"("C:\My Tools\Fenwisp.exe)", {R"(C:\My Tools\Fenwisp.exe)"}},  // never closed
      {R"("C:\Tools\Fenwisp")", {R"(C:\Tools\Fenwisp.exe)"}},            // ".exe" added
      {R"(C:\Tools\Fenwisp.exe)", {R"(C:\Tools\Fenwisp.exe)"}},
      {R"(C:\Tools\Fenwisp.exe  )", {R"(C:\Tools\Fenwisp.exe)"}},
      {R"(C:\My Tools\Fenwisp.exe)", {R"(C:\My.exe)", R"(C:\My Tools\Fenwisp.exe)"}},
      {R"(C:\Program Files\sub dir\app)",
       {R"(C:\Program.exe)", R"(C:\Program Files\sub.exe)", R"(C:\Program Files\sub dir\app.exe)"}},
      {R"(C:\v1.2\app)", {R"(C:\v1.2\app.exe)"}},                        // a dot in a folder
      {"C:\\写真 の箱\\Fenwisp.exe", {"C:\\写真.exe", "C:\\写真 の箱\\Fenwisp.exe"}},
      {"\"C:\\写真 の箱\\Fenwisp.exe\"", {"C:\\写真 の箱\\Fenwisp.exe"}},
      {"", {}},
      {"   ", {}},
      {"\"\"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(RunCommandPrograms(c.command), c.want);
  }
}

// The path holds a space, so without the quotes the result would have two programs instead of one.
TEST(RunCommandPrograms, ReadsBackWhatIsWritten) {
  const std::string path = "D:\\持ち運び 用\\Fenwisp.exe";
  EXPECT_EQ(RunCommandPrograms(RunCommandFor(path)), Programs{path});
}

TEST(StartupApproved, OddFirstByteIsDisabledAndOnlyThatIsRewritten) {
  // Built by count because a literal converted to a string would end at its first zero byte. With
  // the leading byte the data is 12 bytes long.
  const std::string zeros(11, '\0');
  const std::string enabled = "\x02" + zeros;
  const struct {
    std::string data;
    bool disabled;
  } cases[] = {
      {"", false},                     // no value: Windows starts it
      {enabled, false},
      {"\x03" + zeros, true},          // switched off in Task Manager
      {std::string("\x03\x00\x00\x00\x9c\x5a\x1b\x3e\x01\xd7\x01\x00", 12), true},
      {"\x06" + zeros, false},
      {"\x07" + zeros, true},
      {"\x01", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.data));
    // The lowest bit of the first byte decides: 3, 7 and 1 are disabled, 2 and 6 are not, and
    // empty data counts as enabled.
    EXPECT_EQ(StartupApprovedDisabled(c.data), c.disabled);
    const auto rewritten = StartupApprovedEnabled(c.data);
    if (c.disabled) {
      // The result is the full 12 bytes whatever came in: the single byte 1 grows to that length,
      // and nonzero bytes after the first are cleared.
      EXPECT_EQ(rewritten, enabled);
    } else {
      EXPECT_FALSE(rewritten.has_value());
    }
  }
}

}  // namespace
}  // namespace fenwisp
