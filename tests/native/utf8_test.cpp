#include "core/utf8.h"

#include <gtest/gtest.h>

namespace fenwisp {
namespace {

TEST(Utf8, EveryNameTheSystemAllowsComesBackUnchanged) {
  const std::u16string cases[] = {
      u"",
      u"C:\\Café ☕ 表示\\Fenwisp.exe",
      u"한글.txt",
      u"这个",
      u"表ソ",
      u"\U0001F4F7.jpg",                  // a pair of surrogates
      std::u16string(u"a\xD800" u"b"),    // a lone high half
      std::u16string(u"\xDC00" u"z"),     // a lone low half
      std::u16string(u"end\xD83D"),       // a high half at the end
  };
  for (const std::u16string& c : cases) {
    SCOPED_TRACE(testing::PrintToString(Utf16ToUtf8(c)));
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(c)), c);
  }
}

TEST(Utf8, EncodesAsUtf8) {
  EXPECT_EQ(Utf16ToUtf8(u"é☕\U0001F4F7"), "\xC3\xA9\xE2\x98\x95\xF0\x9F\x93\xB7");
  EXPECT_EQ(Utf8ToUtf16("\xC3\xA9\xE2\x98\x95\xF0\x9F\x93\xB7"), u"é☕\U0001F4F7");
}

TEST(Utf8, BytesThatAreNotUtf8BecomeReplacementCharacters) {
  const struct {
    const char* in;
    std::u16string want;
  } cases[] = {
      {"a\xFF" "b", u"a\xFFFD" u"b"},
      {"\x95\x5C", u"\xFFFD\\"},           // Shift-JIS 表 read as UTF-8
      {"\xC3", u"\xFFFD"},                 // cut short
      {"\xC0\xAF", u"\xFFFD\xFFFD"},       // an over-long "/"
      {"\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},  // beyond U+10FFFF
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Utf8ToUtf16(c.in), c.want);
  }
}

TEST(Utf8, TruncatesAtWholeCharacters) {
  const struct {
    const char* in;
    std::size_t units;
    const char* want;
  } cases[] = {
      {"abc", 2, "ab"},
      {"abc", 3, "abc"},
      {"abc", 4, "abc"},
      {"aé☕", 2, "aé"},                                     // two-byte é is one unit
      {"a\xF0\x9F\x93\xB7", 2, "a"},                         // the pair would not fit
      {"a\xF0\x9F\x93\xB7", 3, "a\xF0\x9F\x93\xB7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(TruncateToUtf16Units(c.in, c.units), c.want);
  }
}

}  // namespace
}  // namespace fenwisp
