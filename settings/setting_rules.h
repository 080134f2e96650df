// How the settings file's texts are read and named. No Windows here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/orientation.h"

namespace fenwisp {

// Section and key names of the settings file.
inline constexpr char kSectionWindow[] = "WINDOW";
inline constexpr char kSectionPhoto[] = "PHOTO";
inline constexpr char kSectionTempMenu[] = "TEMPMENU";
inline constexpr char kKeyTransparent[] = "TRANSPARENT";
inline constexpr char kKeyLeft[] = "LEFT";
inline constexpr char kKeyTop[] = "TOP";
inline constexpr char kKeyFileName[] = "FILENAME";
inline constexpr char kKeyOpacity[] = "OPACITY";
inline constexpr char kKeyClickThrough[] = "CLICKTHROUGH";
inline constexpr char kKeyScale[] = "SCALE";
// "0" while the photo's animation is stopped; absent while it plays.
inline constexpr char kKeyAnimation[] = "ANIMATION";
// How the photo is turned on screen: ROTATE the degrees clockwise (90, 180
// or 270), FLIP 1 when it is then mirrored left to right; each absent
// while 0.
inline constexpr char kKeyRotate[] = "ROTATE";
inline constexpr char kKeyFlip[] = "FLIP";
// "1" while the photo is locked in place (a drag, the arrow keys and
// snapping do not move it); absent while it is not.
inline constexpr char kKeyLocked[] = "LOCKED";
// The program file's name ("notepad.exe") a photo is tied to, shown only
// while that program's window is in front; absent while it is tied to none.
inline constexpr char kKeyShowWith[] = "SHOWWITH";
// The program's own options, and "1" while photos give way to full-screen
// programs (absent while they do not).
inline constexpr char kSectionOptions[] = "OPTIONS";
inline constexpr char kKeyHideFullScreen[] = "HIDEFULLSCREEN";

inline constexpr int kDefaultLeft = 100;
inline constexpr int kDefaultTop = 100;
// The photo's opacities in percent, as its menu offers them.
inline constexpr int kOpacityChoices[] = {100, 75, 50, 25};
inline constexpr int kDefaultOpacity = 100;
inline constexpr bool kDefaultClickThrough = false;
// The photo's scale in percent, and the range a saved one may take.
inline constexpr int kDefaultScale = 100;
inline constexpr int kMinScale = 10;
inline constexpr int kMaxScale = 800;

// The settings file of the program at `program_path`: its path with the
// extension ".ini" ("C:\\Tools\\desk.exe" has "C:\\Tools\\desk.ini").
std::string SettingsFilePath(std::string_view program_path);

// "TEMP" and the index in decimal: TEMP0 ... TEMP19.
std::string TempMenuKey(int index);

// The integer conversion of the settings file: an optional sign, then
// decimal digits or "$" and hexadecimal digits. Decimal values must fit in
// 32 bits; hexadecimal ones are a 32-bit pattern ("$FFFFFFFF" is -1). Any
// other text, the empty one included, gives nothing.
std::optional<std::int32_t> ParseInteger(std::string_view text);

// Reads an integer setting: a text longer than two characters that begins
// with "0x" or "0X" has those two replaced by "$" first; a text that does not
// convert gives the default.
std::int32_t ReadIntegerSetting(std::string_view text, std::int32_t default_value);

// A text setting (a photo's file, a temp menu entry) is read up to this many
// UTF-16 units, what the system's profile functions give through a buffer
// of 2048 characters; the rest of a longer text stays in the file.
inline constexpr std::size_t kMaxTextSettingUnits = 2047;

// Reads a text setting: its first kMaxTextSettingUnits units, never half a
// surrogate pair.
std::string ReadTextSetting(std::string_view text);

// Whether the file's text for a key already says what a save would write
// there, so the line stays as the user wrote it: the same text; or a text
// too long to read whole (past kMaxTextSettingUnits) that says it, which for
// an integer key (LEFT, TOP, TRANSPARENT, OPACITY, CLICKTHROUGH, SCALE,
// ANIMATION, LOCKED) is a text that reads as the same integer (thousands of leading
// zeros, say), and for a text key one that begins with the value (what the
// program read of it, and did not change). A shorter text is written in the
// program's own form ("0x10" as "16").
bool SaysTheSame(std::string_view key, std::string_view file_text, std::string_view written);

// Reads an on/off setting: an integer as above, on when it is not zero; a
// text that does not convert gives the default.
bool ReadFlagSetting(std::string_view text, bool default_value);

// Reads OPACITY: an integer as above that is one of kOpacityChoices; any
// other value, one the menu does not offer included, gives kDefaultOpacity.
int ReadOpacitySetting(std::string_view text);

// Reads CLICKTHROUGH: an integer as above, 1 on and 0 off; any other value
// gives the default, off. Unlike the other flags, a stray value never
// turns it on: a photo that takes no clicks must be asked for.
bool ReadClickThroughSetting(std::string_view text);

// Reads SCALE: an integer as above from kMinScale to kMaxScale; any other
// value gives kDefaultScale.
int ReadScaleSetting(std::string_view text);

// Reads ROTATE and FLIP: integers as above; ROTATE 90, 180 or 270 and
// FLIP 1 are taken, any other value reads as 0.
Orientation ReadOrientationSetting(std::string_view rotate, std::string_view flip);
// The texts ROTATE and FLIP take for `orientation`: nothing while 0.
std::optional<std::string> RotateText(Orientation orientation);
std::optional<std::string> FlipText(Orientation orientation);

// Reads HIDEFULLSCREEN: on only at 1 (by the integer rule), as an option
// that hides the photos must be asked for.
bool ReadHideFullScreenSetting(std::string_view text);

// What the settings file keeps of one photo.
struct PhotoSettings {
  std::string file_name;  // as the file names it (a relative path stays relative)
  int left = kDefaultLeft;
  int top = kDefaultTop;
  bool transparent = true;
  int opacity = kDefaultOpacity;
  bool click_through = kDefaultClickThrough;
  int scale = kDefaultScale;
  bool animation_stopped = false;
  Orientation orientation{};
  bool locked = false;
  std::string show_with;  // the program it is tied to; empty: none
  bool operator==(const PhotoSettings& other) const;
};

// The first photo keeps its file name under [PHOTO] and the rest under
// [WINDOW], as a file of one photo always has; photo n (2, 3, ...) keeps
// all of it in a section of its own, [PHOTOn]. `index` counts from 0.
struct PhotoSections {
  std::string file;    // the section of FILENAME
  std::string window;  // the section of the other keys
};
PhotoSections PhotoSectionsOf(std::size_t index);

// A setting's text as the file has it, "" when it is missing.
using SettingLookup = std::function<std::string(const std::string& section, const char* key)>;

// Reads photo `index` by the rules above; an empty FILENAME names
// `default_file`, the program's sample photo.
PhotoSettings ReadPhotoSettings(std::size_t index, const SettingLookup& value, const std::string& default_file);

// One change to the file: the key set to `value`, or removed when there is
// none (an optional key at its default).
struct SettingWrite {
  std::string section;
  const char* key;
  std::optional<std::string> value;
};

// What a save writes of photo `index`, in order: its file name, and then
// the other keys (the first photo's in the order of [WINDOW], which the
// program has always written as TRANSPARENT, LEFT, TOP, OPACITY,
// CLICKTHROUGH, SCALE, ANIMATION; the others' as FILENAME, LEFT, TOP,
// TRANSPARENT, SCALE, OPACITY, CLICKTHROUGH, ANIMATION; both then ROTATE,
// FLIP). The optional keys (OPACITY, CLICKTHROUGH, SCALE, ANIMATION,
// ROTATE, FLIP) are written only while they are not the defaults, so a
// file that never used them keeps none.
SettingWrite PhotoFileWrite(std::size_t index, const PhotoSettings& photo);
std::vector<SettingWrite> PhotoWindowWrites(std::size_t index, const PhotoSettings& photo);
// And after them, in the same section: LOCKED, "1" while the photo is
// locked in place, removed while it is not.
SettingWrite PhotoLockWrite(std::size_t index, const PhotoSettings& photo);

// Reads LOCKED: an integer as above, locked when it is not zero.
bool ReadLockedSetting(std::string_view text);
// The photo's tie, after the other keys of its section: SHOWWITH while it
// is tied to a program, no key while it is not.
SettingWrite PhotoTieWrite(std::size_t index, const PhotoSettings& photo);

}  // namespace fenwisp
