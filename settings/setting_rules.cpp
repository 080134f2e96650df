#include "settings/setting_rules.h"

#include "core/path_text.h"

namespace fenwisp {

std::string SettingsFilePath(std::string_view program_path) {
  return ChangeFileExt(program_path, ".ini");
}

std::string TempMenuKey(int index) { return "TEMP" + std::to_string(index); }

namespace {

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
  if (i == text.size()) return std::nullopt;

  std::uint64_t value = 0;
  if (text[i] == '$') {
    ++i;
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
    const auto pattern = static_cast<std::uint32_t>(value);
    const auto magnitude = static_cast<std::int64_t>(static_cast<std::int32_t>(pattern));
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  }

  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
    if (value > 2147483648ull) return std::nullopt;
  }
  if (!negative && value > 2147483647ull) return std::nullopt;
  return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value)
                                            : static_cast<std::int64_t>(value));
}

std::int32_t ReadIntegerSetting(std::string_view text, std::int32_t default_value) {
  std::string converted(text);
  if (converted.size() > 2 && converted[0] == '0' && (converted[1] == 'x' || converted[1] == 'X')) {
    converted.replace(0, 2, "$");
  }
  return ParseInteger(converted).value_or(default_value);
}

bool ReadFlagSetting(std::string_view text, bool default_value) {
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

}  // namespace fenwisp
