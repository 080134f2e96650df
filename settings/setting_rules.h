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

inline constexpr int kDefaultLeft = 100;
inline constexpr int kDefaultTop = 100;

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

}  // namespace fenwisp
