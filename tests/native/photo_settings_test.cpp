/*
 * Checks how a photo's settings travel between a PhotoSettings struct and the sections and keys of
 * a settings text. The write functions turn a photo and its zero-based index into SettingWrite
 * entries, in which a missing value means that the key is to be removed. ReadPhotoSettings goes
 * the other way and fetches each text through a lookup function. A plain map stands in for the
 * file in several tests, while one applies the writes to an IniText and compares the resulting
 * bytes. The read-back tests tie both directions together, so a key or format changed on one side
 * alone makes them fail.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/ini_text.h"
#include "settings/setting_rules.h"

namespace fenwisp {
namespace {

// The index counts from zero and the section number from one, so index 9 gives PHOTO10. Index 0 is
// the exception: its section has no number, and its window keys live apart in WINDOW.
TEST(PhotoSectionsOf, TheFirstPhotoKeepsItsTwoSectionsTheOthersOneEach) {
  const struct {
    std::size_t index;
    const char* file;
    const char* window;
  } cases[] = {
      {0, "PHOTO", "WINDOW"},
      {1, "PHOTO2", "PHOTO2"},
      {2, "PHOTO3", "PHOTO3"},
      {9, "PHOTO10", "PHOTO10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    const PhotoSections s = PhotoSectionsOf(c.index);
    EXPECT_EQ(s.file, c.file);
    EXPECT_EQ(s.window, c.window);
  }
}

// A settings file as a map of "SECTION/KEY" to text.
SettingLookup Lookup(const std::map<std::string, std::string>& file) {
  // The map is captured by reference, so it must outlive the returned lookup. A missing key gives
  // an empty string, which the reader cannot tell from a key whose value is empty.
  return [&file](const std::string& section, const char* key) {
    const auto found = file.find(section + "/" + key);
    return found == file.end() ? std::string() : found->second;
  };
}

TEST(ReadPhotoSettings, EachPhotoReadsItsOwnSectionsByTheSameRules) {
  const std::map<std::string, std::string> file = {
      {"PHOTO/FILENAME", "first.png"}, {"WINDOW/LEFT", "$20"},     {"WINDOW/TOP", "-5"},
      {"WINDOW/SCALE", "200"},         {"WINDOW/OPACITY", "50"},   {"PHOTO2/FILENAME", "..\\b.gif"},
      {"PHOTO2/LEFT", "0x10"},         {"PHOTO2/TRANSPARENT", "0"}, {"PHOTO2/CLICKTHROUGH", "1"},
      {"PHOTO2/ANIMATION", "0"},       {"PHOTO2/OPACITY", "33"},   {"PHOTO2/SCALE", "5"},
      {"PHOTO3/TOP", "7"},
  };
  const PhotoSettings first = ReadPhotoSettings(0, Lookup(file), "C:\\app\\Fenwisp.bmp");
  EXPECT_EQ(first.file_name, "first.png");
  // The $ marks hexadecimal: 2 * 16 = 32. The second photo's 0x10 gives 16 in the same way.
  EXPECT_EQ(first.left, 32);
  EXPECT_EQ(first.top, -5);
  // WINDOW has no TRANSPARENT key here, so this is the default.
  EXPECT_TRUE(first.transparent);
  EXPECT_EQ(first.scale, 200);
  EXPECT_EQ(first.opacity, 50);
  EXPECT_FALSE(first.click_through);
  EXPECT_FALSE(first.animation_stopped);

  const PhotoSettings second = ReadPhotoSettings(1, Lookup(file), "C:\\app\\Fenwisp.bmp");
  EXPECT_EQ(second.file_name, "..\\b.gif");  // kept relative, as the file has it
  EXPECT_EQ(second.left, 16);
  EXPECT_EQ(second.top, 100);                // missing: the default
  EXPECT_FALSE(second.transparent);
  EXPECT_TRUE(second.click_through);
  // The key and the field have opposite senses: ANIMATION=0 means that the animation is stopped,
  // so the field becomes true.
  EXPECT_TRUE(second.animation_stopped);
  EXPECT_EQ(second.opacity, 100);            // not one the menu offers
  // The 5 is replaced by the default 100, not moved to the nearest accepted value.
  EXPECT_EQ(second.scale, 100);              // out of range

  // An empty FILENAME names the sample photo, as for the first photo.
  const PhotoSettings third = ReadPhotoSettings(2, Lookup(file), "C:\\app\\Fenwisp.bmp");
  EXPECT_EQ(third.file_name, "C:\\app\\Fenwisp.bmp");
  EXPECT_EQ(third.top, 7);
}

// Keeps the order of the writes, since the tests below compare the sequence and not just the set
// of keys.
std::vector<std::string> Keys(const std::vector<SettingWrite>& writes) {
  std::vector<std::string> keys;
  for (const SettingWrite& w : writes) keys.push_back(w.key);
  return keys;
}

TEST(PhotoWindowWrites, TheFirstPhotoInTheOrderOfWindowTheOthersInTheirOwn) {
  const PhotoSettings photo;
  const std::vector<SettingWrite> first = PhotoWindowWrites(0, photo);
  // All nine keys are listed even for a default photo. Those at their default carry no value,
  // which is how a save learns that an old key has to go.
  EXPECT_EQ(Keys(first), (std::vector<std::string>{"TRANSPARENT", "LEFT", "TOP", "OPACITY", "CLICKTHROUGH",
                                                   "SCALE", "ANIMATION", "ROTATE", "FLIP"}));
  for (const SettingWrite& w : first) EXPECT_EQ(w.section, "WINDOW");
  EXPECT_EQ(PhotoFileWrite(0, photo).section, "PHOTO");

  const std::vector<SettingWrite> fourth = PhotoWindowWrites(3, photo);
  EXPECT_EQ(Keys(fourth), (std::vector<std::string>{"LEFT", "TOP", "TRANSPARENT", "SCALE", "OPACITY",
                                                    "CLICKTHROUGH", "ANIMATION", "ROTATE", "FLIP"}));
  for (const SettingWrite& w : fourth) EXPECT_EQ(w.section, "PHOTO4");
  EXPECT_EQ(PhotoFileWrite(3, photo).section, "PHOTO4");
}

TEST(PhotoWindowWrites, OptionalKeysOnlyWhileNotTheDefault) {
  PhotoSettings photo;
  const auto value = [](const std::vector<SettingWrite>& writes, const std::string& key) {
    for (const SettingWrite& w : writes) {
      if (w.key == key) return w.value;
    }
    // Without this failure a key absent from the list would look just like a key marked for
    // removal, and the checks for a missing value would pass wrongly.
    ADD_FAILURE() << key << " not written";
    return std::optional<std::string>();
  };
  std::vector<SettingWrite> writes = PhotoWindowWrites(1, photo);
  for (const char* key : {"OPACITY", "CLICKTHROUGH", "SCALE", "ANIMATION", "ROTATE", "FLIP"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(value(writes, key).has_value());
  }
  // TRANSPARENT and LEFT carry a value even at their defaults, unlike the six keys above.
  EXPECT_EQ(value(writes, "TRANSPARENT"), "1");
  EXPECT_EQ(value(writes, "LEFT"), "100");

  photo.opacity = 25;
  photo.click_through = true;
  photo.scale = 33;
  photo.animation_stopped = true;
  photo.transparent = false;
  // The first member counts quarter turns, so 3 is written as 3 * 90 = 270; the second is the
  // flip.
  photo.orientation = {3, true};
  writes = PhotoWindowWrites(1, photo);
  EXPECT_EQ(value(writes, "OPACITY"), "25");
  EXPECT_EQ(value(writes, "CLICKTHROUGH"), "1");
  EXPECT_EQ(value(writes, "SCALE"), "33");
  EXPECT_EQ(value(writes, "ANIMATION"), "0");
  EXPECT_EQ(value(writes, "TRANSPARENT"), "0");
  EXPECT_EQ(value(writes, "ROTATE"), "270");
  EXPECT_EQ(value(writes, "FLIP"), "1");
}

// What a save writes reads back as the same photo, at every place.
TEST(PhotoWindowWrites, ReadBackGivesThePhotoAgain) {
  // The values differ from the defaults and go to extremes: a negative position, the largest
  // 32-bit int, and a name with a space and non-ASCII characters.
  PhotoSettings odd;
  odd.file_name = "写真\\a b.png";
  odd.left = -3000;
  odd.top = 2147483647;
  odd.transparent = false;
  odd.opacity = 75;
  odd.click_through = true;
  odd.scale = 800;
  odd.animation_stopped = true;
  odd.orientation = {1, true};
  // The plain photo needs a name too: an empty one would read back as default.bmp and no longer be
  // equal.
  for (const PhotoSettings& photo : {PhotoSettings{"x.bmp"}, odd}) {
    // Index 0 spreads its keys over PHOTO and WINDOW; 1 and 6 use one section each, PHOTO2 and
    // PHOTO7.
    for (const std::size_t index : {std::size_t{0}, std::size_t{1}, std::size_t{6}}) {
      SCOPED_TRACE(photo.file_name + " at " + std::to_string(index));
      std::map<std::string, std::string> file;
      std::vector<SettingWrite> writes = PhotoWindowWrites(index, photo);
      writes.push_back(PhotoFileWrite(index, photo));
      for (const SettingWrite& w : writes) {
        // A write without a value leaves no key in the map, so the reader has to supply the
        // default itself.
        if (w.value) file[w.section + "/" + w.key] = *w.value;
      }
      EXPECT_EQ(ReadPhotoSettings(index, Lookup(file), "default.bmp"), photo);
    }
  }
}

// A file whose values are past the read limit, saved with what was read of
// it, keeps every byte; a value the program changed is written.
TEST(PhotoWindowWrites, ValuesTooLongToReadWholeAreKeptUnlessChanged) {
  // 3 + 40000 + 8 = 40011 characters, of which the reader keeps the first 2047.
  const std::string long_path = "C:\\" + std::string(40000, 'p') + "\\end.bmp";
  const std::string file = "[PHOTO]\r\nFILENAME=" + long_path + "\r\n[WINDOW]\r\nTRANSPARENT=1\r\nLEFT=" +
                           std::string(5000, '0') + "300\r\nTOP=100\r\n";
  // Touches a key only when its text says something else than the photo does. Setting every value
  // without that check would replace the long path with its first 2047 characters.
  const auto save = [](IniText& ini, const PhotoSettings& photo) {
    std::vector<SettingWrite> writes = {PhotoFileWrite(0, photo)};
    for (const SettingWrite& w : PhotoWindowWrites(0, photo)) writes.push_back(w);
    for (const SettingWrite& w : writes) {
      const std::optional<std::string> now = ini.Value(w.section, w.key);
      if (!w.value) {
        // The first save comes here for keys the file never had, such as OPACITY, and that must
        // not count as an edit.
        ini.Remove(w.section, w.key);
      } else if (!now || !SaysTheSame(w.key, *now, *w.value)) {
        ini.Set(w.section, w.key, *w.value);
      }
    }
  };
  IniText ini(SplitIniLines(file));
  const SettingLookup lookup = [&ini](const std::string& section, const char* key) {
    return ini.Value(section, key).value_or("");
  };
  PhotoSettings photo = ReadPhotoSettings(0, lookup, "default.bmp");
  EXPECT_EQ(photo.file_name, long_path.substr(0, 2047));
  EXPECT_EQ(photo.left, 300);
  EXPECT_EQ(photo.top, 100);
  save(ini, photo);
  EXPECT_FALSE(ini.Edited());
  EXPECT_EQ(ini.Text(), file);

  // Only these two fields change, so the save must replace just their lines and leave TRANSPARENT,
  // TOP and the CRLF line ends alone.
  photo.left = 20;
  photo.file_name = "C:\\b.bmp";
  save(ini, photo);
  EXPECT_EQ(ini.Text(), "[PHOTO]\r\nFILENAME=C:\\b.bmp\r\n[WINDOW]\r\nTRANSPARENT=1\r\nLEFT=20\r\nTOP=100\r\n");
}

// LOCKED is written only while the photo is locked, in the photo's own
// section, and reads back by the integer rule.
TEST(PhotoLockWrite, OneWhileLockedRemovedOtherwise) {
  PhotoSettings photo;
  for (const std::size_t index : {std::size_t{0}, std::size_t{2}}) {
    SCOPED_TRACE(index);
    // The photo is shared by both passes and leaves the first one locked, so it has to be reset
    // here.
    photo.locked = false;
    SettingWrite w = PhotoLockWrite(index, photo);
    EXPECT_EQ(w.section, PhotoSectionsOf(index).window);
    EXPECT_EQ(std::string(w.key), "LOCKED");
    EXPECT_FALSE(w.value.has_value());
    photo.locked = true;
    w = PhotoLockWrite(index, photo);
    EXPECT_EQ(w.value, "1");
    const std::map<std::string, std::string> file = {{w.section + "/LOCKED", *w.value}};
    EXPECT_TRUE(ReadPhotoSettings(index, Lookup(file), "default.bmp").locked);
  }
  // The text is read as an integer and nonzero means locked: 2 and 0x1 lock, while 00 and the
  // non-number yes do not.
  const struct {
    const char* text;
    bool locked;
  } reads[] = {{"", false}, {"0", false}, {"1", true}, {"2", true}, {"0x1", true}, {"yes", false}, {"00", false}};
  for (const auto& r : reads) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(ReadLockedSetting(r.text), r.locked);
  }
  // The comparison goes by the number, however many leading zeros stand before it, so a long
  // spelling of 1 is not rewritten.
  EXPECT_TRUE(SaysTheSame("LOCKED", std::string(3000, '0') + "1", "1"));
}

}  // namespace
}  // namespace fenwisp

namespace fenwisp {
namespace {

// The tie is kept in the photo's own section, only while there is one,
// and reads back as the name it was written with.
TEST(PhotoTieWrite, SHOWWITHInThePhotosSectionWhileTied) {
  // The section is filled in even when there is no tie, so that a save knows where to remove
  // SHOWWITH from: index 5 gives PHOTO6.
  const struct {
    std::size_t index;
    const char* show_with;
    const char* section;
  } cases[] = {
      {0, "notepad.exe", "WINDOW"},
      {2, "Paint.EXE", "PHOTO3"},
      {0, "", "WINDOW"},
      {5, "", "PHOTO6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " " + c.show_with);
    PhotoSettings photo{"x.bmp"};
    photo.show_with = c.show_with;
    const SettingWrite write = PhotoTieWrite(c.index, photo);
    EXPECT_EQ(write.section, c.section);
    EXPECT_STREQ(write.key, "SHOWWITH");
    EXPECT_EQ(write.value.has_value(), !photo.show_with.empty());
    std::map<std::string, std::string> file;
    for (const SettingWrite& w : PhotoWindowWrites(c.index, photo)) {
      if (w.value) file[w.section + "/" + w.key] = *w.value;
    }
    file[PhotoFileWrite(c.index, photo).section + "/FILENAME"] = "x.bmp";
    // PhotoWindowWrites does not list SHOWWITH, so the tie has to be added from its own write
    // before reading back.
    if (write.value) file[write.section + "/" + write.key] = *write.value;
    EXPECT_EQ(ReadPhotoSettings(c.index, Lookup(file), "default.bmp"), photo);
  }
}

}  // namespace
}  // namespace fenwisp
