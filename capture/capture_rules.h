// The rules of capturing a part of the screen, with no Windows in them:
// the hot key's text in the settings file, and the rectangle a press and a
// release (or a click on a window) choose. Points and rectangles are
// physical screen pixels of the virtual screen, which may lie left of or
// above the primary monitor (negative coordinates); right and bottom are
// exclusive, as Windows gives them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fenwisp {

// The capture's setting under [OPTIONS].
inline constexpr char kKeyCaptureKey[] = "CAPTUREKEY";

// A hot key: modifier bits as RegisterHotKey takes them, and a virtual-key
// code. A key of 0 is no hot key at all ("none").
struct CaptureKey {
  static constexpr unsigned kAlt = 0x1;      // MOD_ALT
  static constexpr unsigned kControl = 0x2;  // MOD_CONTROL
  static constexpr unsigned kShift = 0x4;    // MOD_SHIFT
  static constexpr unsigned kWin = 0x8;      // MOD_WIN
  unsigned modifiers = 0;
  unsigned key = 0;
  bool Off() const { return key == 0; }
  bool operator==(const CaptureKey& other) const { return modifiers == other.modifiers && key == other.key; }
  bool operator!=(const CaptureKey& other) const { return !(*this == other); }
};

// The virtual-key codes of the keys a capture key may end in, besides the
// letters and digits (their own ASCII codes) and F1..F24 (0x70..0x87).
inline constexpr unsigned kVkEnter = 0x0D;
inline constexpr unsigned kVkPause = 0x13;
inline constexpr unsigned kVkSpace = 0x20;
inline constexpr unsigned kVkPrintScreen = 0x2C;
inline constexpr unsigned kVkInsert = 0x2D;
inline constexpr unsigned kVkF1 = 0x70;

// Ctrl+Alt+PrintScreen.
inline constexpr CaptureKey kDefaultCaptureKey{CaptureKey::kControl | CaptureKey::kAlt, kVkPrintScreen};

// Reads a key's text: modifiers ("Ctrl", "Alt", "Shift", "Win", each at
// most once) and one key last ("A".."Z", "0".."9", "F1".."F24",
// "PrintScreen", "Insert", "Pause", "Space", "Enter"), joined by "+", in
// any case, spaces around the parts allowed; "none" is no hot key. A key
// that types a character (a letter, a digit, Space, Enter) needs Ctrl, Alt
// or Win with it, or every such key typed anywhere would be taken. Any
// other text gives nothing.
std::optional<CaptureKey> ParseCaptureKey(std::string_view text);

// CAPTUREKEY as the program reads it: the key it parses as, the default
// for a text that does not parse (an absent key included).
CaptureKey ReadCaptureKeySetting(std::string_view text);

// The key's text in the program's own form, as the menu shows it and the
// settings file takes it: "Ctrl+Alt+PrintScreen", modifiers in the order
// Ctrl, Alt, Shift, Win; "none" for no hot key.
std::string CaptureKeyText(const CaptureKey& key);

// What a save writes for CAPTUREKEY, given the file's text now: nothing to
// change (the text already reads as `key`, in whatever spelling the user
// wrote it), the key removed while it is the default, or its text.
struct CaptureKeyWrite {
  bool change = false;
  std::optional<std::string> value;  // removed when none
};
CaptureKeyWrite CaptureKeySettingWrite(const CaptureKey& key, std::string_view file_text);

// The rectangles of the capture: screen pixels, right and bottom exclusive.
struct CaptureRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool operator==(const CaptureRect& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
};

struct CapturePoint {
  int x = 0;
  int y = 0;
};

// The part of `rect` on `screen`; empty when they do not meet.
CaptureRect ClipRect(const CaptureRect& rect, const CaptureRect& screen);

// The rectangle between a press and the pointer now (or its release), in
// any direction: from the smaller to the larger coordinate on each axis,
// the larger one's pixel not included; clipped to the screen.
CaptureRect DragRect(CapturePoint press, CapturePoint now, const CaptureRect& screen);

// Whether the pointer went far enough from the press to be a drag: more
// than `threshold` pixels on either axis (the system's drag distance).
bool IsDrag(CapturePoint press, CapturePoint now, int threshold);

// The window under `point` among top-level windows listed front to back:
// the first whose rectangle holds it, clipped to the screen; nothing when
// none does.
std::optional<CaptureRect> WindowUnderPoint(CapturePoint point, const std::vector<CaptureRect>& front_to_back,
                                            const CaptureRect& screen);

// What a release takes: the drag's rectangle; for a click (no drag), the
// window under the press, or nothing when there is none. An empty
// rectangle takes nothing.
std::optional<CaptureRect> ChosenRect(CapturePoint press, CapturePoint release, int drag_threshold,
                                      const std::optional<CaptureRect>& window_under_press,
                                      const CaptureRect& screen);

// A pixel of the frozen screen's picture: its top-left pixel is the
// virtual screen's, at `screen`'s top-left corner.
CapturePoint PicturePoint(CapturePoint point, const CaptureRect& screen);

// The size label while dragging: "w × h".
std::string SizeText(const CaptureRect& rect);

// A box of `width` x `height` beside the pointer: `gap` pixels right of
// and below it, or on the other side where that would leave `area` (the
// pointer's monitor), and kept on it.
CaptureRect BesidePointer(CapturePoint pointer, int width, int height, int gap, const CaptureRect& area);

}  // namespace fenwisp
