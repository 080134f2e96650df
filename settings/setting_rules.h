// How the settings file's texts are read and named. No Windows here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

}  // namespace fenwisp
