/*
 * Drives an INI text that is kept as a list of lines: SplitIniLines cuts bytes into line texts and
 * line ends, and IniText answers lookups, edits and removals on that list. Results are compared as
 * exact bytes through Text(), so spacing, line ends and order count as much as values. Section and
 * key names match without regard to ASCII case, and of two equal keys in a section the first
 * counts. Edits within a test build on one another, so their order matters.
 */
#include "core/ini_text.h"

#include <gtest/gtest.h>

#include <iterator>

namespace fenwisp {
namespace {

IniText Read(std::string_view bytes) { return IniText(SplitIniLines(bytes)); }

TEST(IniText, ReadsKeysAsTheProfileFunctionsDo) {
  // TOP stands here four times: before any section, behind a semicolon, and twice live. Only the
  // third may answer, so WINDOW/TOP must read -7.
  const IniText ini = Read(
      "TOP=1\r\n"                      // before any section: no key
      "[Window]\r\n"
      "  left = 32 \r\n"
      "; TOP=5\r\n"                    // a comment
      "TOP=-7\n"                       // LF alone ends a line too
      "TOP=99\r\n"                     // the first of two counts
      "[PHOTO]\r\n"
      "FILENAME=\"C:\\写真 ☕.png\"\r\n"
      "NOTE='x'\r\n"
      "ODD=\"x'\r\n"
      "EMPTY=\r\n"
      "[ TEMPMENU ]\r\n"
      "TEMP0=C:\\한글.txt");           // no line end at the end
  // In want, nullopt is a key that is not there and "" is a key with an empty value. One pair of
  // like quotes comes off a value, but ODD opens with one kind and closes with the other, so both
  // stay.
  const struct {
    const char* section;
    const char* key;
    std::optional<std::string> want;
  } cases[] = {
      {"WINDOW", "LEFT", "32"},
      {"window", "top", "-7"},
      {"PHOTO", "FILENAME", "C:\\写真 ☕.png"},
      {"PHOTO", "NOTE", "x"},
      {"PHOTO", "ODD", "\"x'"},
      {"PHOTO", "EMPTY", ""},
      {"TEMPMENU", "TEMP0", "C:\\한글.txt"},
      {"PHOTO", "TOP", std::nullopt},
      {"WINDOW", "; TOP", std::nullopt},
      {"NONE", "TOP", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(ini.Value(c.section, c.key), c.want);
    EXPECT_EQ(ini.HasKey(c.section, c.key), c.want.has_value());
  }
}

TEST(IniText, ANewFileGetsSectionsInTheOrderTheyAreFirstWritten) {
  IniText ini;
  // The first key set in a section creates its header, so PHOTO stands before WINDOW. The later
  // keys join the end of their own section.
  ini.Set("PHOTO", "FILENAME", "C:\\Café ☕ 表示\\Fenwisp.bmp");
  ini.Set("WINDOW", "TRANSPARENT", "1");
  ini.Set("WINDOW", "LEFT", "100");
  ini.Set("WINDOW", "TOP", "100");
  EXPECT_EQ(ini.Text(),
            "[PHOTO]\r\nFILENAME=C:\\Café ☕ 表示\\Fenwisp.bmp\r\n"
            "[WINDOW]\r\nTRANSPARENT=1\r\nLEFT=100\r\nTOP=100\r\n");
  EXPECT_TRUE(ini.Edited());
}

TEST(IniText, EditsTouchOnlyTheirOwnLines) {
  IniText ini = Read(
      "; kept\r\n"
      "[WINDOW]\r\n"
      " Left = 5\r\n"
      "UNKNOWN=yes\r\n"
      "\r\n"
      "[PHOTO]\n"
      "FILENAME=a.bmp");
  // The comparison is with the value as read, 5, not with the line " Left = 5", so the line keeps
  // its spaces.
  EXPECT_FALSE(ini.Set("window", "LEFT", "5"));  // the value it has
  EXPECT_FALSE(ini.Edited());
  // A rewritten line keeps the key's spelling from the file but loses the blanks: " Left = 5"
  // becomes "Left=6".
  EXPECT_TRUE(ini.Set("WINDOW", "LEFT", "6"));
  // A new key goes in before the blank lines that close its section, so TOP follows UNKNOWN=yes
  // and the gap before [PHOTO] stays.
  EXPECT_TRUE(ini.Set("WINDOW", "TOP", "7"));
  EXPECT_TRUE(ini.Set("TEMPMENU", "TEMP0", "b.txt"));
  EXPECT_TRUE(ini.Remove("PHOTO", "filename"));
  EXPECT_FALSE(ini.Remove("PHOTO", "FILENAME"));
  EXPECT_EQ(ini.Text(),
            "; kept\r\n"
            "[WINDOW]\r\n"
            "Left=6\r\n"
            "UNKNOWN=yes\r\n"
            "TOP=7\r\n"
            "\r\n"
            "[PHOTO]\n"
            "[TEMPMENU]\r\n"
            "TEMP0=b.txt\r\n");
  // Lines not edited keep what the file held.
  for (const IniLine& line : ini.Lines()) {
    SCOPED_TRACE(line.text);
    // Inserted lines count as edited just as changed ones do, the new section's header included.
    EXPECT_EQ(line.edited, line.text == "Left=6" || line.text == "TOP=7" ||
                               line.text == "[TEMPMENU]" || line.text == "TEMP0=b.txt");
    if (!line.edited) {
      EXPECT_EQ(line.source, line.text);
    }
  }
}

// A last line without a line end gets one only when a line comes after it.
TEST(IniText, TheLastLineKeepsHavingNoEndUntilALineFollowsIt) {
  IniText ini = Read("[WINDOW]\r\nLEFT=5\r\n[PHOTO]\r\nFILENAME=a.bmp");
  ini.Set("WINDOW", "TOP", "7");
  EXPECT_EQ(ini.Text(), "[WINDOW]\r\nLEFT=5\r\nTOP=7\r\n[PHOTO]\r\nFILENAME=a.bmp");
  ini.Remove("WINDOW", "TOP");
  EXPECT_EQ(ini.Text(), "[WINDOW]\r\nLEFT=5\r\n[PHOTO]\r\nFILENAME=a.bmp");
  // Here the new key follows the unended last line, so that line gains CR LF, and the new line
  // carries its own.
  ini.Set("PHOTO", "SCALE", "200");
  EXPECT_EQ(ini.Text(), "[WINDOW]\r\nLEFT=5\r\n[PHOTO]\r\nFILENAME=a.bmp\r\nSCALE=200\r\n");
}

TEST(IniText, SplitsLinesKeepingTheirEnds) {
  // CR LF is one end, but LF CR is two: after "d" ends in LF, the lone CR ends an empty line. The
  // second CR after "c" does the same.
  const auto lines = SplitIniLines("a\r\nb\nc\r\rd\n\re");
  const struct {
    const char* text;
    const char* end;
  } want[] = {{"a", "\r\n"}, {"b", "\n"}, {"c", "\r"}, {"", "\r"}, {"d", "\n"}, {"", "\r"}, {"e", ""}};
  // This must stop the test on a mismatch, because the loop below runs to lines.size() and would
  // index past the end of want.
  ASSERT_EQ(lines.size(), std::size(want));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].text, want[i].text);
    EXPECT_EQ(lines[i].source, want[i].text);
    EXPECT_EQ(lines[i].end, want[i].end);
  }
  EXPECT_TRUE(SplitIniLines("").empty());
}

// New lines end as most lines of the file do, so an edit mixes no kinds.
TEST(IniText, NewLinesEndAsMostOfTheFilesLines) {
  // The ends already there are counted: one CR LF against two LF gives LF. With none to count, as
  // in "[W]", CR LF is used.
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"", "[W]\r\nK=1\r\n"},
      {"[W]", "[W]\r\nK=1\r\n"},
      {"[W]\nA=0\n", "[W]\nA=0\nK=1\n"},
      {"[W]\rA=0", "[W]\rA=0\rK=1\r"},
      {"[W]\r\nA=0\nB=0\n", "[W]\r\nA=0\nB=0\nK=1\n"},
      {"[W]\nA=0\r\n", "[W]\nA=0\r\nK=1\r\n"},  // as many: CR LF first
      {"[X]\rA=0\r", "[X]\rA=0\r[W]\rK=1\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    IniText ini(SplitIniLines(c.before));
    ini.Set("W", "K", "1");
    EXPECT_EQ(ini.Text(), c.after);
  }
}

}  // namespace
}  // namespace fenwisp

namespace fenwisp {
namespace {

TEST(IniText, SectionsAreFoundListedAndRemovedWhole) {
  IniText ini(SplitIniLines(
      "; settings\r\n"
      "[PHOTO2]\r\n"
      "FILENAME=\"a b.png\"\r\n"
      "left = 5\r\n"
      "LEFT=9\r\n"               // the first of two counts
      "junk line\r\n"
      "[WINDOW]\r\n"
      "TOP=1\r\n"
      "[photo2]\r\n"             // a second section of the same name
      "SCALE=200\r\n"
      "[PHOTO3]\r\n"
      "TOP=3"));
  EXPECT_TRUE(ini.HasSection("PHOTO2"));
  EXPECT_TRUE(ini.HasSection("Photo3"));
  EXPECT_FALSE(ini.HasSection("PHOTO4"));
  // Both PHOTO2 sections are read as one, in file order and with names as spelled. LEFT=9 drops
  // out as a repeat of left, the line without "=" is skipped, and quotes stay on, unlike in Value.
  EXPECT_EQ(ini.Entries("PHOTO2"), (std::vector<std::pair<std::string, std::string>>{
                                        {"FILENAME", "\"a b.png\""}, {"left", "5"}, {"SCALE", "200"}}));
  // Setting a key to the value as written is no change.
  EXPECT_FALSE(ini.Set("PHOTO2", "FILENAME", "\"a b.png\""));
  EXPECT_FALSE(ini.Edited());

  // Both sections of the name go, junk line included. The comment on top stays, as it stands
  // before the first header.
  EXPECT_TRUE(ini.RemoveSection("Photo2"));
  EXPECT_TRUE(ini.Edited());
  EXPECT_EQ(ini.Text(), "; settings\r\n[WINDOW]\r\nTOP=1\r\n[PHOTO3]\r\nTOP=3");
  EXPECT_FALSE(ini.RemoveSection("PHOTO2"));
  EXPECT_TRUE(ini.RemoveSection("PHOTO3"));
  EXPECT_EQ(ini.Text(), "; settings\r\n[WINDOW]\r\nTOP=1\r\n");
  EXPECT_TRUE(ini.Entries("PHOTO3").empty());
}

}  // namespace
}  // namespace fenwisp
