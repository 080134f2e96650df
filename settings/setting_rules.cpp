/*
 * Turns the texts of the settings file into checked values and back, holding no state and never
 * opening the file. Numbers pass through SettingInteger and ParseInteger, and the readers above
 * them decide what a missing, malformed or out-of-range text means. ReadPhotoSettings fetches its
 * texts through the caller's lookup, while the Write functions return changes for the caller to
 * apply, where no value means the key is to be removed. Both sides take their section names from
 * PhotoSectionsOf, so a photo is read back from where it was saved as long as its index stays the
 * same.
 */
#include "settings/setting_rules.h"

#include "core/path_text.h"
#include "core/utf8.h"

namespace fenwisp {

std::string SettingsFilePath(std::string_view program_path) {
  return ChangeFileExt(program_path, ".ini");
}

std::string TempMenuKey(int index) { return "TEMP" + std::to_string(index); }

namespace {

// Gives -1 for a character that is no hex digit, which ParseInteger takes as the end of the whole
// conversion.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Empty text and a lone sign stop here, which also makes the read of text[i] below valid.
  if (i == text.size()) return std::nullopt;

  std::uint64_t value = 0;
  if (text[i] == '$') {
    ++i;
    // A bare "$" enters here and is refused. With more than eight digits, leading zeros are
    // skipped until eight remain: "$0000000010" loses two zeros and reads as 16, while
    // "$100000000" has no zero to skip and gives nothing.
    if (i == text.size() || text.size() - i > 8) {
      // More than eight hex digits cannot be a 32-bit pattern, unless they
      // are leading zeros.
      while (i < text.size() && text.size() - i > 8 && text[i] == '0') ++i;
      if (i == text.size() || text.size() - i > 8) return std::nullopt;
    }
    for (; i < text.size(); ++i) {
      const int d = HexDigit(text[i]);
      if (d < 0) return std::nullopt;
      value = value * 16 + static_cast<unsigned>(d);
    }
    // The eight digits are taken as a signed 32-bit pattern before the sign applies, so
    // "-$FFFFFFFF" is 1. Negating in 64 bits keeps "-$80000000" from overflowing.
    const auto pattern = static_cast<std::uint32_t>(value);
    const auto magnitude = static_cast<std::int64_t>(static_cast<std::int32_t>(pattern));
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  }

  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
    // Checked at every digit, so a text of any length cannot overflow `value`. The bound is the
    // magnitude of the lowest 32-bit integer, which is allowed only after a minus sign; the check
    // after the loop refuses it otherwise.
    if (value > 2147483648ull) return std::nullopt;
  }
  if (!negative && value > 2147483647ull) return std::nullopt;
  return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value)
                                            : static_cast<std::int64_t>(value));
}

namespace {

// The integer a setting's text reads as, when it reads as one.
std::optional<std::int32_t> SettingInteger(std::string_view text) {
  std::string converted(text);
  // The prefix counts only at the very start: "0x10" becomes "$10" and reads as 16, but "-0x10" is
  // left alone and fails at its "x".
  if (converted.size() > 2 && converted[0] == '0' && (converted[1] == 'x' || converted[1] == 'X')) {
    converted.replace(0, 2, "$");
  }
  return ParseInteger(converted);
}

}  // namespace

std::int32_t ReadIntegerSetting(std::string_view text, std::int32_t default_value) {
  return SettingInteger(text).value_or(default_value);
}

std::string ReadTextSetting(std::string_view text) { return TruncateToUtf16Units(text, kMaxTextSettingUnits); }

bool SaysTheSame(std::string_view key, std::string_view file_text, std::string_view written) {
  if (file_text == written) return true;
  const std::string read = ReadTextSetting(file_text);
  // Equal byte lengths mean nothing was cut off, so a short text that differs from `written` is to
  // be rewritten even if it means the same.
  if (read.size() == file_text.size()) return false;  // read whole
  static constexpr const char* kIntegerKeys[] = {kKeyLeft,         kKeyTop,   kKeyTransparent, kKeyOpacity,
                                                 kKeyClickThrough, kKeyScale, kKeyAnimation, kKeyLocked};
  for (const char* integer_key : kIntegerKeys) {
    if (key != integer_key) continue;
    // The whole file text is converted here, not the shortened one, since the digits that matter
    // may lie past the cut. A text that does not convert never counts as the same.
    const std::optional<std::int32_t> now = SettingInteger(file_text);
    return now && now == SettingInteger(written);
  }
  return read == written;
}

bool ReadFlagSetting(std::string_view text, bool default_value) {
  // The default goes in as 1 or 0, so it survives the test against zero when the text does not
  // convert. Any other nonzero number, such as -1, reads as on.
  return ReadIntegerSetting(text, default_value ? 1 : 0) != 0;
}

int ReadOpacitySetting(std::string_view text) {
  const std::int32_t percent = ReadIntegerSetting(text, kDefaultOpacity);
  for (const int offered : kOpacityChoices) {
    if (percent == offered) return percent;
  }
  return kDefaultOpacity;
}

bool ReadClickThroughSetting(std::string_view text) {
  switch (ReadIntegerSetting(text, kDefaultClickThrough ? 1 : 0)) {
    case 0:
      return false;
    case 1:
      return true;
    default:
      return kDefaultClickThrough;
  }
}

int ReadScaleSetting(std::string_view text) {
  const std::int32_t percent = ReadIntegerSetting(text, kDefaultScale);
  return percent >= kMinScale && percent <= kMaxScale ? percent : kDefaultScale;
}

Orientation ReadOrientationSetting(std::string_view rotate, std::string_view flip) {
  Orientation o;
  // Angles are not wrapped: 450 or -90 leaves the photo unturned.
  switch (ReadIntegerSetting(rotate, 0)) {
    case 90: o.quarter_turns = 1; break;
    case 180: o.quarter_turns = 2; break;
    case 270: o.quarter_turns = 3; break;
    default: break;
  }
  o.mirrored = ReadIntegerSetting(flip, 0) == 1;
  return o;
}

std::optional<std::string> RotateText(Orientation orientation) {
  if (orientation.quarter_turns == 0) return std::nullopt;
  // Reverses ReadOrientationSetting: three quarter turns give "270", which reads back as three.
  return std::to_string(orientation.quarter_turns * 90);
}

std::optional<std::string> FlipText(Orientation orientation) {
  if (!orientation.mirrored) return std::nullopt;
  return std::string("1");
}

bool ReadHideFullScreenSetting(std::string_view text) { return ReadIntegerSetting(text, 0) == 1; }

// Compares every field of PhotoSettings; a field added there must be added here too, or a change
// in it goes unnoticed by comparisons.
bool PhotoSettings::operator==(const PhotoSettings& o) const {
  return file_name == o.file_name && left == o.left && top == o.top && transparent == o.transparent &&
         opacity == o.opacity && click_through == o.click_through && scale == o.scale &&
         animation_stopped == o.animation_stopped && orientation == o.orientation && locked == o.locked &&
         show_with == o.show_with;
}

PhotoSections PhotoSectionsOf(std::size_t index) {
  // Index 1 gives "PHOTO2" for both sections; the name "PHOTO1" is never produced.
  if (index == 0) return {kSectionPhoto, kSectionWindow};
  const std::string own = kSectionPhoto + std::to_string(index + 1);
  return {own, own};
}

// The lookup gives "" for a missing key, and "" does not convert, so a missing number falls back
// to its default just as a malformed one does.
PhotoSettings ReadPhotoSettings(std::size_t index, const SettingLookup& value, const std::string& default_file) {
  const PhotoSections sections = PhotoSectionsOf(index);
  const auto window = [&](const char* key) { return value(sections.window, key); };
  PhotoSettings photo;
  photo.file_name = ReadTextSetting(value(sections.file, kKeyFileName));
  if (photo.file_name.empty()) photo.file_name = default_file;
  photo.transparent = ReadFlagSetting(window(kKeyTransparent), true);
  photo.left = ReadIntegerSetting(window(kKeyLeft), kDefaultLeft);
  photo.top = ReadIntegerSetting(window(kKeyTop), kDefaultTop);
  photo.opacity = ReadOpacitySetting(window(kKeyOpacity));
  photo.click_through = ReadClickThroughSetting(window(kKeyClickThrough));
  photo.scale = ReadScaleSetting(window(kKeyScale));
  // The key says whether the animation plays and the field whether it is stopped, hence the
  // negation: a missing key reads as playing, so not stopped.
  photo.animation_stopped = !ReadFlagSetting(window(kKeyAnimation), true);
  photo.orientation = ReadOrientationSetting(window(kKeyRotate), window(kKeyFlip));
  photo.locked = ReadLockedSetting(window(kKeyLocked));
  photo.show_with = ReadTextSetting(window(kKeyShowWith));
  return photo;
}

SettingWrite PhotoFileWrite(std::size_t index, const PhotoSettings& photo) {
  return {PhotoSectionsOf(index).file, kKeyFileName, photo.file_name};
}

std::vector<SettingWrite> PhotoWindowWrites(std::size_t index, const PhotoSettings& photo) {
  const std::string section = PhotoSectionsOf(index).window;
  const auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
  // Gives no value at the default, so a key saved earlier is removed when its setting returns
  // there. TRANSPARENT, LEFT and TOP bypass this and always carry a value.
  const auto optional = [](bool is_default, std::string text) {
    return is_default ? std::nullopt : std::optional<std::string>(std::move(text));
  };
  const SettingWrite transparent{section, kKeyTransparent, flag(photo.transparent)};
  const SettingWrite left{section, kKeyLeft, std::to_string(photo.left)};
  const SettingWrite top{section, kKeyTop, std::to_string(photo.top)};
  const SettingWrite opacity{section, kKeyOpacity,
                             optional(photo.opacity == kDefaultOpacity, std::to_string(photo.opacity))};
  const SettingWrite click_through{section, kKeyClickThrough,
                                   optional(photo.click_through == kDefaultClickThrough, flag(photo.click_through))};
  const SettingWrite scale{section, kKeyScale, optional(photo.scale == kDefaultScale, std::to_string(photo.scale))};
  // "0" while stopped; a playing animation is the default and leaves no key.
  const SettingWrite animation{section, kKeyAnimation, optional(!photo.animation_stopped, flag(false))};
  const SettingWrite rotate{section, kKeyRotate, RotateText(photo.orientation)};
  const SettingWrite flip{section, kKeyFlip, FlipText(photo.orientation)};
  // Both lists hold the same nine changes and differ only in order; a new key has to go into both,
  // or some photos would not save it.
  if (index == 0) return {transparent, left, top, opacity, click_through, scale, animation, rotate, flip};
  return {left, top, transparent, scale, opacity, click_through, animation, rotate, flip};
}

SettingWrite PhotoLockWrite(std::size_t index, const PhotoSettings& photo) {
  return {PhotoSectionsOf(index).window, kKeyLocked,
          photo.locked ? std::optional<std::string>("1") : std::nullopt};
}

bool ReadLockedSetting(std::string_view text) { return ReadFlagSetting(text, false); }

SettingWrite PhotoTieWrite(std::size_t index, const PhotoSettings& photo) {
  // An empty name removes the key, and a missing key reads back as an empty name, so an untied
  // photo stays untied.
  return {PhotoSectionsOf(index).window, kKeyShowWith,
          photo.show_with.empty() ? std::nullopt : std::optional<std::string>(photo.show_with)};
}

}  // namespace fenwisp
