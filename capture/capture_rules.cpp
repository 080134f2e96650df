/*
 * Turns a hot key's text into modifier bits and a key code and back, and works out which rectangle
 * a drag or a click takes. The functions keep no state; the screen is passed in where it is
 * needed. The settings reader and the save both go through ParseCaptureKey, and ChosenRect joins
 * IsDrag, DragRect and ClipRect into the final choice.
 */
#include "capture/capture_rules.h"

#include <algorithm>
#include <cstdlib>

namespace fenwisp {

namespace {

constexpr unsigned kVkF24 = kVkF1 + 23;

struct NamedModifier {
  const char* name;
  unsigned bit;
};
// In the order the program writes them.
constexpr NamedModifier kModifiers[] = {
    {"ctrl", CaptureKey::kControl},
    {"alt", CaptureKey::kAlt},
    {"shift", CaptureKey::kShift},
    {"win", CaptureKey::kWin},
};

struct NamedKey {
  const char* name;
  unsigned key;
};
constexpr NamedKey kNamedKeys[] = {
    {"PrintScreen", kVkPrintScreen}, {"Insert", kVkInsert}, {"Pause", kVkPause},
    {"Space", kVkSpace},             {"Enter", kVkEnter},
};

// ASCII letters only, whatever the locale; other bytes pass unchanged.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The key a (lower-case) name is, 0 for none.
unsigned KeyOf(const std::string& name) {
  // A letter's key code is its capital: "k" gives 0x4B.
  if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9'))) {
    return name[0] >= 'a' ? static_cast<unsigned>(name[0] - 'a' + 'A') : static_cast<unsigned>(name[0]);
  }
  // One or two digits with no leading zero, so atoi cannot overflow and "f05" is refused; "f12"
  // gives 0x70 + 11 = 0x7B.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' &&
      std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; }) && name[1] != '0') {
    const int n = std::atoi(name.c_str() + 1);
    if (n >= 1 && n <= 24) return kVkF1 + static_cast<unsigned>(n - 1);
    return 0;
  }
  for (const NamedKey& named : kNamedKeys) {
    if (name == Lower(named.name)) return named.key;
  }
  return 0;
}

bool TypesACharacter(unsigned key) {
  return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == kVkSpace || key == kVkEnter;
}

}  // namespace

std::optional<CaptureKey> ParseCaptureKey(std::string_view text) {
  text = Trimmed(text);
  // Tested before the loop, because KeyOf gives 0 for "none" and a key of 0 means failure below.
  if (Lower(text) == "none") return CaptureKey{};
  CaptureKey parsed;
  std::size_t start = 0;
  // Parts before a "+" must be modifiers; the last part is the key. In "Ctrl+Alt+F5", plus is 4,
  // then 8, then npos, and the key is 0x74. After a trailing "+", start equals the text's length,
  // which substr still allows, and the empty part gives no key.
  while (true) {
    const std::size_t plus = text.find('+', start);
    const std::string part = Lower(Trimmed(text.substr(start, plus == std::string_view::npos ? text.npos : plus - start)));
    if (plus == std::string_view::npos) {
      parsed.key = KeyOf(part);
      break;
    }
    const auto modifier = std::find_if(std::begin(kModifiers), std::end(kModifiers),
                                       [&](const NamedModifier& m) { return part == m.name; });
    if (modifier == std::end(kModifiers) || (parsed.modifiers & modifier->bit)) return std::nullopt;
    parsed.modifiers |= modifier->bit;
    start = plus + 1;
  }
  if (parsed.key == 0) return std::nullopt;
  // Shift does not count here, as a letter with Shift still types: "Shift+A" is refused,
  // "Shift+F5" passes.
  const unsigned commanding = CaptureKey::kControl | CaptureKey::kAlt | CaptureKey::kWin;
  if (TypesACharacter(parsed.key) && !(parsed.modifiers & commanding)) return std::nullopt;
  return parsed;
}

CaptureKey ReadCaptureKeySetting(std::string_view text) { return ParseCaptureKey(text).value_or(kDefaultCaptureKey); }

std::string CaptureKeyText(const CaptureKey& key) {
  if (key.Off()) return "none";
  std::string text;
  for (const NamedModifier& m : kModifiers) {
    if (!(key.modifiers & m.bit)) continue;
    text += static_cast<char>(m.name[0] - 'a' + 'A');
    text += m.name + 1;
    text += '+';
  }
  if ((key.key >= 'A' && key.key <= 'Z') || (key.key >= '0' && key.key <= '9')) {
    text += static_cast<char>(key.key);
  } else if (key.key >= kVkF1 && key.key <= kVkF24) {
    text += "F" + std::to_string(key.key - kVkF1 + 1);
  } else {
    for (const NamedKey& named : kNamedKeys) {
      if (named.key == key.key) text += named.name;
    }
  }
  return text;
}

CaptureKeyWrite CaptureKeySettingWrite(const CaptureKey& key, std::string_view file_text) {
  const std::optional<CaptureKey> now = ParseCaptureKey(file_text);
  if (now && *now == key) return {};
  if (key == kDefaultCaptureKey) {
    // A text that does not parse reads as the default already.
    if (!now) return {};
    return {true, std::nullopt};
  }
  // A key that is Off() comes here too and is written as "none"; without an entry the default key
  // would come back.
  return {true, CaptureKeyText(key)};
}

CaptureRect ClipRect(const CaptureRect& rect, const CaptureRect& screen) {
  CaptureRect r{std::max(rect.left, screen.left), std::max(rect.top, screen.top), std::min(rect.right, screen.right),
                std::min(rect.bottom, screen.bottom)};
  // Rectangles that do not meet give crossed edges: 0..50 against 100..200 gives left 100, right
  // 50. They become all zeros, so no negative width gets out.
  if (r.Empty()) return {};
  return r;
}

// A press at (300, 200) and a pointer at (100, 250) give 100..300 by 200..250. A move along one
// axis only leaves a side of 0, which is empty.
CaptureRect DragRect(CapturePoint press, CapturePoint now, const CaptureRect& screen) {
  return ClipRect({std::min(press.x, now.x), std::min(press.y, now.y), std::max(press.x, now.x),
                   std::max(press.y, now.y)},
                  screen);
}

bool IsDrag(CapturePoint press, CapturePoint now, int threshold) {
  return std::abs(now.x - press.x) > threshold || std::abs(now.y - press.y) > threshold;
}

std::optional<CaptureRect> WindowUnderPoint(CapturePoint point, const std::vector<CaptureRect>& front_to_back,
                                            const CaptureRect& screen) {
  for (const CaptureRect& window : front_to_back) {
    if (!window.Contains(point.x, point.y)) continue;
    const CaptureRect clipped = ClipRect(window, screen);
    // Reached only for a point off the screen: a window and a screen that both hold the point
    // overlap at least there.
    if (clipped.Empty()) return std::nullopt;
    return clipped;
  }
  return std::nullopt;
}

std::optional<CaptureRect> ChosenRect(CapturePoint press, CapturePoint release, int drag_threshold,
                                      const std::optional<CaptureRect>& window_under_press,
                                      const CaptureRect& screen) {
  // Starts empty, so a click on no window and a drag without area both leave through the Empty()
  // check.
  CaptureRect chosen;
  if (IsDrag(press, release, drag_threshold)) {
    chosen = DragRect(press, release, screen);
  } else if (window_under_press) {
    chosen = ClipRect(*window_under_press, screen);
  }
  if (chosen.Empty()) return std::nullopt;
  return chosen;
}

// With screen.left at -1920, a point at x = -1900 is column 20. Nothing is clamped: a point off
// the screen gives a place outside the picture, which the caller has to test before reading a
// pixel.
CapturePoint PicturePoint(CapturePoint point, const CaptureRect& screen) {
  return {point.x - screen.left, point.y - screen.top};
}

std::string SizeText(const CaptureRect& rect) {
  return std::to_string(rect.Width()) + " \xC3\x97 " + std::to_string(rect.Height());
}

CaptureRect BesidePointer(CapturePoint pointer, int width, int height, int gap, const CaptureRect& area) {
  int left = pointer.x + gap;
  int top = pointer.y + gap;
  // With a pointer at x = 1900, a gap of 20, a width of 120 and an area ending at 1920, left would
  // be 1920; it flips to 1900 - 20 - 120 = 1760.
  if (left + width > area.right) left = pointer.x - gap - width;
  if (top + height > area.bottom) top = pointer.y - gap - height;
  // The area's left and top edges win when the box is larger than the area.
  left = std::max(area.left, std::min(left, area.right - width));
  top = std::max(area.top, std::min(top, area.bottom - height));
  return {left, top, left + width, top + height};
}

}  // namespace fenwisp
