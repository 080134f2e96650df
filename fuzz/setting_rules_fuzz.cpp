// libFuzzer entry for the settings file's integers (settings/setting_rules.h):
// any text as a value of LEFT, TOP, OPACITY, SCALE or a flag, checked
// against strtoll and strtoull on the forms the rules accept: an optional
// sign, then decimal digits that fit in 32 bits, or "$" and hexadecimal
// digits taken as a 32-bit pattern (the sign then negating the pattern);
// ReadIntegerSetting also takes "0x" and "0X" for "$" on an unsigned text.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "settings/setting_rules.h"

namespace {

bool AllOf(std::string_view text, bool hex) {
  if (text.empty()) return false;
  for (const char c : text) {
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!digit && !(hex && letter)) return false;
  }
  return true;
}

// The value the text stands for, by the C library.
std::optional<std::int32_t> Expected(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  const bool hex = !text.empty() && text[0] == '$';
  if (hex) text.remove_prefix(1);
  if (!AllOf(text, hex)) return std::nullopt;
  const std::string digits(text);
  errno = 0;
  if (hex) {
    const unsigned long long pattern = std::strtoull(digits.c_str(), nullptr, 16);
    if (errno == ERANGE || pattern > 0xFFFFFFFFull) return std::nullopt;
    const std::uint32_t bits = negative ? 0u - static_cast<std::uint32_t>(pattern) : static_cast<std::uint32_t>(pattern);
    return static_cast<std::int32_t>(bits);
  }
  const long long value = std::strtoll((negative ? "-" + digits : digits).c_str(), nullptr, 10);
  if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int32_t> parsed = fenwisp::ParseInteger(text);
  if (parsed != Expected(text)) __builtin_trap();

  // "0x1F" reads as "$1F"; "-0x1F", "0x" and "x1F" do not.
  const bool c_hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::optional<std::int32_t> read = c_hex ? Expected("$" + std::string(text.substr(2))) : Expected(text);
  for (const std::int32_t fallback : {-1, 0, 100}) {
    if (fenwisp::ReadIntegerSetting(text, fallback) != read.value_or(fallback)) __builtin_trap();
  }

  // The settings made of it take only what their menus offer.
  const int opacity = fenwisp::ReadOpacitySetting(text);
  if (read && (*read == 100 || *read == 75 || *read == 50 || *read == 25) ? opacity != *read : opacity != 100) {
    __builtin_trap();
  }
  const int scale = fenwisp::ReadScaleSetting(text);
  if (read && *read >= 10 && *read <= 800 ? scale != *read : scale != 100) __builtin_trap();
  if (fenwisp::ReadClickThroughSetting(text) != (read == 1)) __builtin_trap();
  if (fenwisp::ReadFlagSetting(text, true) != (read.value_or(1) != 0)) __builtin_trap();
  return 0;
}
