#include "temp_menu/caption_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

namespace fenwisp {
namespace {

const std::string kEllipsis = "…";

std::string Repeat(const std::string& text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// "0123456789012...", n characters: which ones were kept shows.
std::string Digits(std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += static_cast<char>('0' + i % 10);
  return out;
}

std::size_t CodePoints(const std::string& text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

TEST(ShortenCaption, LongNamesKeepTheirStartAndEndAroundAnEllipsis) {
  const std::string a = "あ";       // three bytes
  const std::string smile = "😀";   // four bytes, two UTF-16 units
  const struct {
    std::string name;
    std::string caption;
  } cases[] = {
      {Digits(55) + ".txt", Digits(55) + ".txt"},  // 59 characters
      {Digits(56) + ".txt", Digits(56) + ".txt"},  // 60
      {Digits(57) + ".txt", Digits(39) + kEllipsis + Digits(57).substr(41) + ".txt"},    // 61
      {Digits(240) + ".txt", Digits(39) + kEllipsis + Digits(240).substr(224) + ".txt"},  // 244
      {Digits(61), Digits(39) + kEllipsis + Digits(61).substr(41)},  // no extension
      // An extension longer than the usual end is kept whole...
      {Digits(40) + "." + Digits(29), Digits(29) + kEllipsis + "." + Digits(29)},
      // ... unless it is too long to be one.
      {"a." + Digits(70), "a." + Digits(37) + kEllipsis + Digits(70).substr(50)},
      // A name that is only an extension has none to keep.
      {"." + Digits(70), "." + Digits(38) + kEllipsis + Digits(70).substr(50)},
      // Counted in characters, not bytes.
      {Repeat(a, 56) + ".jpg", Repeat(a, 56) + ".jpg"},
      {Repeat(a, 57) + ".jpg", Repeat(a, 39) + kEllipsis + Repeat(a, 16) + ".jpg"},
      {Repeat("写真", 120) + ".png", Repeat("写真", 19) + "写" + kEllipsis + Repeat("写真", 8) + ".png"},
      {"表ソ" + Repeat("e", 70) + ".txt", "表ソ" + Repeat("e", 37) + kEllipsis + Repeat("e", 16) + ".txt"},
      {Repeat(smile, 100), Repeat(smile, 39) + kEllipsis + Repeat(smile, 20)},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string caption = ShortenCaption(c.name);
    EXPECT_EQ(caption, c.caption);
    EXPECT_LE(CodePoints(caption), kMaxCaptionCharacters);
  }
}

TEST(ShortenCaption, NeverCutsInsideACharacter) {
  // Every mix of one- to four-byte code points, at every length around the
  // limit: what is kept is whole characters from the start and the end.
  const std::string pieces[] = {"x", "é", "表", "😀"};
  for (std::size_t length = 55; length <= 70; ++length) {
    for (std::size_t shift = 0; shift < 4; ++shift) {
      std::string name;
      std::vector<std::string> characters;
      for (std::size_t i = 0; i < length; ++i) {
        characters.push_back(pieces[(i * 7 + shift) % 4]);
        name += characters.back();
      }
      SCOPED_TRACE(name);
      const std::string caption = ShortenCaption(name);
      if (length <= kMaxCaptionCharacters) {
        EXPECT_EQ(caption, name);
        continue;
      }
      std::string want;
      for (std::size_t i = 0; i < 39; ++i) want += characters[i];
      want += kEllipsis;
      for (std::size_t i = length - 20; i < length; ++i) want += characters[i];
      EXPECT_EQ(caption, want);
    }
  }
}

TEST(ShortenCaption, ACharacterWithTheMarksThatJoinItIsOne) {
  // Each of these reads as one character, though made of several code
  // points: a kana with its voicing mark apart (as names copied from a Mac
  // come), a letter with a combining accent, an emoji with a skin tone, a
  // family joined by zero-width joiners, a flag of two regional
  // indicators, a heart with its emoji presentation selector.
  const std::string joined[] = {"か\u3099", "e\u0301", "👍\U0001F3FD", "👩\u200D👩\u200D👧",
                                "🇯🇵", "❤\uFE0F"};
  for (const std::string& one : joined) {
    // The joined character at each place around both cuts.
    for (std::size_t at = 36; at <= 43; ++at) {
      std::vector<std::string> characters(61, "z");
      characters[at] = one;
      characters[60 - (at - 36)] = one;
      std::string name;
      for (const std::string& c : characters) name += c;
      SCOPED_TRACE(name);
      std::string want;
      for (std::size_t i = 0; i < 39; ++i) want += characters[i];
      want += kEllipsis;
      for (std::size_t i = 41; i < 61; ++i) want += characters[i];
      EXPECT_EQ(ShortenCaption(name), want);
    }
    // Sixty of them fit; one more does not.
    EXPECT_EQ(ShortenCaption(Repeat(one, 60)), Repeat(one, 60));
    EXPECT_EQ(ShortenCaption(Repeat(one, 61)), Repeat(one, 39) + kEllipsis + Repeat(one, 20));
  }
}

TEST(ShortenCaption, SmallLimitsKeepTheStartThenTheEnd) {
  // Limits below the program's own: the start keeps one character, the end
  // takes what room the "…" leaves; too little room leaves "…" or nothing.
  const std::string name = "0123456789.txt";  // 14 characters
  const std::string joined = "👍\U0001F3FDか\u3099🇯🇵e\u0301x";  // 5 characters
  const struct {
    std::string caption;
    std::size_t limit;
    std::string want;
  } cases[] = {
      {name, 0, ""},
      {name, 1, kEllipsis},
      {name, 2, "0" + kEllipsis},
      {name, 3, "0" + kEllipsis + "t"},
      {name, 4, "0" + kEllipsis + "xt"},
      {name, 6, "0" + kEllipsis + ".txt"},
      {name, 7, "0" + kEllipsis + "9.txt"},
      {name, 13, "0" + kEllipsis + "3456789.txt"},
      {name, 14, name},
      {name, 15, name},
      {joined, 0, ""},
      {joined, 1, kEllipsis},
      {joined, 2, "👍\U0001F3FD" + kEllipsis},
      {joined, 3, "👍\U0001F3FD" + kEllipsis + "x"},
      {joined, 4, "👍\U0001F3FD" + kEllipsis + "e\u0301x"},
      {joined, 5, joined},
      {"", 0, ""},
      {"a", 1, "a"},
      {"ab", 1, kEllipsis},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption + " at " + std::to_string(c.limit));
    EXPECT_EQ(ShortenCaption(c.caption, c.limit), c.want);
  }
}

TEST(ShortenCaption, AnExtensionKeepsItsDotWhenTheDotJoinsTheCharacterBefore) {
  // After a zero-width joiner the dot is part of the character before it:
  // the extension kept is that character and the 29 after it.
  EXPECT_EQ(ShortenCaption(Digits(40) + "\u200D." + Digits(29)),
            Digits(29) + kEllipsis + "9\u200D." + Digits(29));
}

TEST(ShortenCaption, BytesThatAreNotUtf8CountOneEachAndStayWhole) {
  // A stray continuation byte and a three-byte sequence cut short: each
  // byte is a character of its own, and a mark after one joins nothing.
  const std::string name = std::string(30, 'a') + "\x80" + "\xE3\x81" + "\u0301" + std::string(40, 'b');
  EXPECT_EQ(ShortenCaption(name), std::string(30, 'a') + "\x80" + "\xE3\x81" + "\u0301" +
                                      std::string(5, 'b') + kEllipsis + std::string(20, 'b'));
}

TEST(MenuLiteral, AmpersandsShowAsThemselves) {
  EXPECT_EQ(MenuLiteral("Tom & Jerry.txt"), "Tom && Jerry.txt");
  EXPECT_EQ(MenuLiteral("&&x&"), "&&&&x&&");
  EXPECT_EQ(MenuLiteral("写真"), "写真");
}

TEST(PhotoListCaption, TheFileNameShortenedAndLiteral) {
  const std::string long_name = std::string(70, 'a') + ".png";
  const struct {
    const char* path;
    std::string want;
  } cases[] = {
      {"C:\\pics\\cat.png", "cat.png"},
      {"..\\pics\\Tom & Jerry.jpg", "Tom && Jerry.jpg"},
      {"Pasted\\20261215-143005.png", "20261215-143005.png"},
      {"D:odd.bmp", "odd.bmp"},
      {"C:\\x\\shot.lnk", "shot.lnk"},  // a picture's own name, kept whole
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(PhotoListCaption(c.path), c.want);
  }
  SCOPED_TRACE("long");
  EXPECT_EQ(PhotoListCaption("C:\\" + long_name), ShortenCaption(long_name));
  EXPECT_LT(ShortenCaption(long_name).size(), long_name.size());
}

}  // namespace
}  // namespace fenwisp
