// libFuzzer entry for ShortenCaption (temp_menu/caption_rules.h): any bytes
// as a file name, at a limit taken from the input's last byte and at the
// program's own. Checked: a caption within the limit stays whole; a longer
// one is a start and an end of it, cut where code points begin, around
// "…", and is within the limit (shortening it again changes nothing), at
// exactly the limit when the name is UTF-8; the start keeps a character
// from a limit of 2 on; an extension of 21 to 40 plain ASCII characters
// is kept whole when it fits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/utf8.h"
#include "temp_menu/caption_rules.h"

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// Where code points begin, as the conversions read them, and whether every
// byte is in a well-formed sequence.
std::vector<bool> CodePointStarts(std::string_view text, bool& utf8) {
  std::vector<bool> starts(text.size() + 1, false);
  utf8 = true;
  for (std::size_t at = 0; at < text.size();) {
    starts[at] = true;
    std::size_t length = 0;
    const char32_t c = fenwisp::DecodeUtf8At(text, at, length);
    if (c == 0xFFFD && length == 1 && static_cast<unsigned char>(text[at]) >= 0x80) utf8 = false;
    at += length;
  }
  starts[text.size()] = true;
  return starts;
}

void Check(std::string_view name, std::size_t limit) {
  const std::string caption = fenwisp::ShortenCaption(name, limit);
  if (caption == name) {
    // Whole at one limit, whole at the next.
    if (fenwisp::ShortenCaption(name, limit + 1) != name) __builtin_trap();
    return;
  }
  if (limit == 0 && !caption.empty()) __builtin_trap();
  if (limit == 1 && caption != kEllipsis) __builtin_trap();
  if (limit < 2) return;

  // caption = name[0, head) + "…" + name[tail, end): find such a split.
  std::size_t prefix = 0;
  while (prefix < caption.size() && prefix < name.size() && caption[prefix] == name[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < caption.size() && suffix < name.size() &&
         caption[caption.size() - 1 - suffix] == name[name.size() - 1 - suffix]) {
    ++suffix;
  }
  bool utf8 = false;
  const std::vector<bool> starts = CodePointStarts(name, utf8);
  bool found = false;
  for (std::size_t head = 1; head <= prefix && head + kEllipsis.size() <= caption.size() && !found; ++head) {
    const std::size_t end_length = caption.size() - head - kEllipsis.size();
    const std::size_t tail = name.size() - end_length;
    found = caption.compare(head, kEllipsis.size(), kEllipsis) == 0 && end_length <= suffix &&
            head < tail && starts[head] && starts[tail];
  }
  if (!found) __builtin_trap();

  // Within the limit, and at it when the name reads as UTF-8 (with bytes
  // that are not, a mark after one may join the "…").
  if (fenwisp::ShortenCaption(caption, limit) != caption) __builtin_trap();
  if (utf8 && fenwisp::ShortenCaption(caption, limit - 1) == caption) __builtin_trap();

  // The extension, when it is plain ASCII of 21 to 40 characters (longer
  // than the usual end) and there is room for it beside the start.
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0) {
    const std::string_view extension = name.substr(dot);
    bool plain = true;
    for (const char c : extension) plain = plain && c >= 0x20 && c < 0x7F;
    if (plain && extension.size() > 20 && extension.size() <= 40 && extension.size() + 2 <= limit) {
      if (caption.size() < extension.size() ||
          caption.compare(caption.size() - extension.size(), extension.size(), extension) != 0) {
        __builtin_trap();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view name(reinterpret_cast<const char*>(data), size - 1);
  Check(name, data[size - 1] % 72);
  Check(name, fenwisp::kMaxCaptionCharacters);
  return 0;
}
