#include "temp_menu/caption_rules.h"

#include <vector>

#include "core/utf8.h"

namespace fenwisp {

std::string TempMenuCaption(std::string_view path) {
  std::string name = ExtractFileName(path);
  const std::string ext = LowerFileExt(name);
  if (ext == ".lnk" || ext == ".url") name.resize(name.size() - ext.size());
  return name;
}

namespace {

// Code points that belong to the character before them.
bool JoinsThePrevious(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) ||    // combining diacritical marks
         (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         (c >= 0x20D0 && c <= 0x20FF) ||    // combining marks for symbols
         (c >= 0x3099 && c <= 0x309A) ||    // combining kana voicing marks
         (c >= 0xFE00 && c <= 0xFE0F) ||    // variation selectors
         (c >= 0xFE20 && c <= 0xFE2F) ||    // combining half marks
         c == 0x200C || c == 0x200D ||      // zero-width non-joiner and joiner
         (c >= 0x1F3FB && c <= 0x1F3FF) ||  // emoji skin tones
         (c >= 0xE0020 && c <= 0xE007F) ||  // tags (subdivision flags)
         (c >= 0xE0100 && c <= 0xE01EF);    // variation selectors supplement
}

bool IsRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

// Where each character of the UTF-8 text starts, as a reader counts them.
std::vector<std::size_t> CharacterStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  char32_t previous = 0;
  bool valid_previous = false;
  bool open_flag = false;  // the last character is one regional indicator
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length;
    const char32_t c = DecodeUtf8At(text, i, length);
    // A byte that starts no sequence decodes as U+FFFD of one byte.
    const bool valid = !(c == 0xFFFD && length == 1 && static_cast<unsigned char>(text[i]) >= 0x80);
    bool joins = false;
    if (valid && valid_previous && !starts.empty()) {
      joins = JoinsThePrevious(c) || previous == 0x200D || (open_flag && IsRegionalIndicator(c));
    }
    if (!joins) {
      starts.push_back(i);
      open_flag = valid && IsRegionalIndicator(c);
    } else if (IsRegionalIndicator(c)) {
      open_flag = false;
    }
    previous = c;
    valid_previous = valid;
    i += length;
  }
  return starts;
}

constexpr char kEllipsis[] = "\xE2\x80\xA6";  // "…", U+2026
constexpr std::size_t kTailCharacters = 20;
constexpr std::size_t kLongestExtension = 40;

}  // namespace

std::string ShortenCaption(std::string_view caption, std::size_t max_characters) {
  const std::vector<std::size_t> starts = CharacterStarts(caption);
  if (starts.size() <= max_characters) return std::string(caption);
  // No room for a character of the name beside the ellipsis.
  if (max_characters < 2) return max_characters == 1 ? kEllipsis : "";
  // The extension, from the last "." on, unless that dot opens the name:
  // the character that holds the dot (a dot after a zero-width joiner is
  // part of the character before it) and those after it.
  std::size_t tail = kTailCharacters;
  const std::size_t dot = caption.rfind('.');
  if (dot != std::string_view::npos && dot > 0) {
    std::size_t extension = 1;
    for (const std::size_t start : starts) extension += start > dot ? 1 : 0;
    if (extension <= kLongestExtension && extension > tail) tail = extension;
  }
  // One character is the ellipsis; the start keeps at least one, and with
  // room for two the end keeps none.
  if (tail > max_characters - 2) tail = max_characters - 2;
  const std::size_t head = max_characters - 1 - tail;
  std::string shortened(caption.substr(0, starts[head]));
  shortened += kEllipsis;
  if (tail > 0) shortened += caption.substr(starts[starts.size() - tail]);
  return shortened;
}

std::string MenuLiteral(std::string_view caption) {
  std::string literal;
  literal.reserve(caption.size());
  for (const char c : caption) {
    if (c == '&') literal += '&';
    literal += c;
  }
  return literal;
}

std::string PhotoListCaption(std::string_view path) { return MenuLiteral(ShortenCaption(ExtractFileName(path))); }

}  // namespace fenwisp
