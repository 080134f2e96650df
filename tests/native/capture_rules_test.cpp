/*
 * Tables of inputs and expected results check the rules behind a screen capture: the text form of
 * its key, what of that key goes back to the settings, and the rectangles picked or drawn on
 * screen. The key tests go from text to a key and back to text, so parser and printer are held to
 * agree. The rectangle tests mostly share one virtual screen with negative coordinates, and treat
 * right and bottom edges as outside a rectangle. No state passes between tests, and a failing row
 * is named by its trace.
 */
#include "capture/capture_rules.h"

#include <gtest/gtest.h>

namespace fenwisp {
namespace {

constexpr unsigned kCtrl = CaptureKey::kControl, kAlt = CaptureKey::kAlt, kShift = CaptureKey::kShift,
                   kWin = CaptureKey::kWin;

// Modifiers are accepted in any order and with spaces round them, but print in the fixed order
// Ctrl, Alt, Shift, Win, so " Win + Shift + S " becomes Shift+Win+S. Function keys count up from
// kVkF1, which makes F24 kVkF1 + 23.
TEST(CaptureKeyText, ParsesAnyCaseAndPrintsItsOwnForm) {
  const struct {
    const char* in;
    CaptureKey want;
    const char* printed;
  } cases[] = {
      {"Ctrl+Alt+PrintScreen", {kCtrl | kAlt, kVkPrintScreen}, "Ctrl+Alt+PrintScreen"},
      {"ctrl+shift+f2", {kCtrl | kShift, kVkF1 + 1}, "Ctrl+Shift+F2"},
      {"ALT+CTRL+PRINTSCREEN", {kCtrl | kAlt, kVkPrintScreen}, "Ctrl+Alt+PrintScreen"},
      {" Win + Shift + S ", {kWin | kShift, 'S'}, "Shift+Win+S"},
      {"Ctrl+Alt+Shift+Win+Z", {kCtrl | kAlt | kShift | kWin, 'Z'}, "Ctrl+Alt+Shift+Win+Z"},
      {"Alt+0", {kAlt, '0'}, "Alt+0"},
      {"Ctrl+9", {kCtrl, '9'}, "Ctrl+9"},
      {"Ctrl+F1", {kCtrl, kVkF1}, "Ctrl+F1"},
      {"Ctrl+F24", {kCtrl, kVkF1 + 23}, "Ctrl+F24"},
      {"Ctrl+Insert", {kCtrl, kVkInsert}, "Ctrl+Insert"},
      {"Ctrl+Pause", {kCtrl, kVkPause}, "Ctrl+Pause"},
      {"Ctrl+Space", {kCtrl, kVkSpace}, "Ctrl+Space"},
      {"Win+Enter", {kWin, kVkEnter}, "Win+Enter"},
      // A key that types nothing may stand alone, or with Shift alone.
      {"PrintScreen", {0, kVkPrintScreen}, "PrintScreen"},
      {"F9", {0, kVkF1 + 8}, "F9"},
      {"Shift+Pause", {kShift, kVkPause}, "Shift+Pause"},
      {"none", {}, "none"},
      {"NONE", {}, "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    const std::optional<CaptureKey> parsed = ParseCaptureKey(c.in);
    // The lines below dereference the result, so the test has to end here when nothing was parsed.
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->modifiers, c.want.modifiers);
    EXPECT_EQ(parsed->key, c.want.key);
    EXPECT_EQ(CaptureKeyText(*parsed), c.printed);
    // Its own form reads back as the same key.
    EXPECT_EQ(ParseCaptureKey(CaptureKeyText(*parsed)), parsed);
  }
}

// Many of these texts sit just past what is accepted: F0 and F25 on either side of F1 to F24, a
// repeated modifier, a modifier after the key. A setting that fails to parse gives the default
// key, while "none" is a valid value and reads as a key that is off.
TEST(CaptureKeyText, BadValuesParseAsNothingAndReadAsTheDefault) {
  const char* const cases[] = {
      "", " ", "+", "Ctrl+", "+A", "Ctrl++A", "Ctrl+Ctrl+A", "Ctrl+Alt", "Ctrl", "Ctrl+F0", "Ctrl+F25",
      "Ctrl+F01", "Ctrl+FF", "Ctrl+AB", "Ctrl+Esc", "Ctrl+PrintScreen+Alt", "Control+A", "Ctrl+Ä", "none+A",
      "Ctrl+none",
      // A key that types a character, with no Ctrl, Alt or Win.
      "A", "7", "Shift+A", "Space", "Enter", "Shift+Enter",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseCaptureKey(text).has_value());
    EXPECT_EQ(ReadCaptureKeySetting(text), kDefaultCaptureKey);
  }
  EXPECT_EQ(CaptureKeyText(kDefaultCaptureKey), "Ctrl+Alt+PrintScreen");
  EXPECT_TRUE(ReadCaptureKeySetting("none").Off());
}

// The stored text is compared as a key, not as a string: "ctrl+shift+F2" already means f2, so the
// user's spelling stays. "garbage" reads as the default, so choosing the default changes nothing
// there. Leaving f2 for the default is a change that carries no value.
TEST(CaptureKeySetting, WrittenOnlyWhileNotTheDefaultAndAsTheUserSpeltIt) {
  const CaptureKey f2{kCtrl | kShift, kVkF1 + 1};
  const struct {
    CaptureKey key;
    const char* file;
    bool change;
    std::optional<std::string> value;
  } cases[] = {
      {kDefaultCaptureKey, "", false, std::nullopt},
      {kDefaultCaptureKey, "Ctrl+Alt+PrintScreen", false, std::nullopt},
      {kDefaultCaptureKey, "garbage", false, std::nullopt},
      {kDefaultCaptureKey, "Ctrl+Shift+F2", true, std::nullopt},
      {f2, "ctrl+shift+F2", false, std::nullopt},
      {f2, "", true, "Ctrl+Shift+F2"},
      {CaptureKey{}, "None", false, std::nullopt},
      {CaptureKey{}, "", true, "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const CaptureKeyWrite write = CaptureKeySettingWrite(c.key, c.file);
    EXPECT_EQ(write.change, c.change);
    EXPECT_EQ(write.value, c.value);
  }
}

// The virtual screen of a monitor left of a 1920 x 1080 primary, 1280 x
// 1024, its top above the primary's.
constexpr CaptureRect kScreen{-1280, -200, 1920, 1080};

// The four rows are the same two corners with their coordinates swapped, so the rectangle must
// come from the smaller and larger x and y. From 10 to 110 is 100 pixels wide: column 110 is not
// part of it.
TEST(CaptureRectRules, ADragInAnyDirectionTakesTheSameRectangleWithoutTheLargerCornersPixel) {
  const CaptureRect want{10, 20, 110, 70};
  const struct {
    const char* trace;
    CapturePoint press, release;
  } cases[] = {
      {"down right", {10, 20}, {110, 70}},
      {"up left", {110, 70}, {10, 20}},
      {"down left", {110, 20}, {10, 70}},
      {"up right", {10, 70}, {110, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trace);
    EXPECT_EQ(DragRect(c.press, c.release, kScreen), want);
    // The 4 is the drag distance. These drags move 100 by 50 pixels, so the pointer's path decides
    // and no window is needed.
    EXPECT_EQ(ChosenRect(c.press, c.release, 4, std::nullopt, kScreen), want);
  }
}

// Each edge is cut on its own: a drag from (-1500, -300) to (-1200, -100) starts at (-1280, -200),
// the screen's corner, and keeps its other corner.
TEST(CaptureRectRules, ClippedToTheScreenAcrossMonitorsAndAtNegativeCoordinates) {
  const struct {
    const char* trace;
    CapturePoint press, release;
    CaptureRect want;
  } cases[] = {
      {"left monitor", {-1000, -150}, {-900, -50}, {-1000, -150, -900, -50}},
      {"across both monitors", {-100, 10}, {100, 60}, {-100, 10, 100, 60}},
      {"past the left and top edges", {-1500, -300}, {-1200, -100}, {-1280, -200, -1200, -100}},
      {"past the right and bottom edges", {1900, 1000}, {2500, 1500}, {1900, 1000, 1920, 1080}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trace);
    EXPECT_EQ(DragRect(c.press, c.release, kScreen), c.want);
  }
  // Wholly off the screen: nothing.
  EXPECT_TRUE(DragRect({2000, 0}, {2100, 50}, kScreen).Empty());
  // A drag with nothing left after clipping chooses no rectangle at all, rather than an empty one.
  EXPECT_FALSE(ChosenRect({2000, 0}, {2100, 50}, 4, std::nullopt, kScreen).has_value());
}

// The list runs from front to back and the first window holding the point wins. The front window
// spans x from 100 up to but not including 300, so (300, 150) falls through to the one behind.
TEST(CaptureRectRules, AClickTakesTheWindowUnderThePointerClippedToTheScreen) {
  const std::vector<CaptureRect> windows = {
      {100, 100, 300, 200},     // in front
      {50, 50, 500, 400},       // behind it
      {-1400, -300, -1100, 0},  // half off the left monitor
  };
  const struct {
    const char* trace;
    CapturePoint at;
    std::optional<CaptureRect> want;
  } cases[] = {
      {"the front one", {150, 150}, CaptureRect{100, 100, 300, 200}},
      {"its right edge belongs to the one behind", {300, 150}, CaptureRect{50, 50, 500, 400}},
      {"the one behind", {60, 60}, CaptureRect{50, 50, 500, 400}},
      {"clipped", {-1200, -100}, CaptureRect{-1280, -200, -1100, 0}},
      {"no window", {1000, 900}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trace);
    const std::optional<CaptureRect> under = WindowUnderPoint(c.at, windows, kScreen);
    EXPECT_EQ(under, c.want);
    // A press and a release within the drag distance are a click.
    EXPECT_EQ(ChosenRect(c.at, {c.at.x + 4, c.at.y - 4}, 4, under, kScreen), c.want);
  }
  // Past the drag distance it is a drag, whatever window is under it.
  EXPECT_EQ(ChosenRect({150, 150}, {155, 150}, 4, CaptureRect{100, 100, 300, 200}, kScreen),
            (CaptureRect{150, 150, 155, 150}.Empty() ? std::nullopt : std::optional<CaptureRect>()));
  // The drag of 10 by 20 pixels gives its own rectangle, although a window is passed in as well.
  EXPECT_EQ(ChosenRect({150, 150}, {160, 170}, 4, CaptureRect{100, 100, 300, 200}, kScreen),
            (CaptureRect{150, 150, 160, 170}));
}

// The screen's corner is subtracted from the point: (0, 0) less (-1280, -200) is (1280, 200). The
// last screen pixel, (1919, 1079), becomes (3199, 1279), the last of a 3200 x 1280 picture.
TEST(CaptureRectRules, ThePicturesPixelsAreTheScreensWhateverTheScale) {
  // The frozen picture starts at the virtual screen's corner: a screen
  // point left of and above the primary is a pixel of the picture, one for
  // one (physical pixels at every scale: nothing is divided by the DPI).
  const struct {
    CapturePoint screen, picture;
  } cases[] = {
      {{-1280, -200}, {0, 0}},
      {{0, 0}, {1280, 200}},
      {{-1, -1}, {1279, 199}},
      {{1919, 1079}, {3199, 1279}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.x) + "," + std::to_string(c.screen.y));
    const CapturePoint p = PicturePoint(c.screen, kScreen);
    EXPECT_EQ(p.x, c.picture.x);
    EXPECT_EQ(p.y, c.picture.y);
  }
}

// The box is 100 x 80 with a gap of 20. At x = -50 it would end at 70, past the monitor's edge at
// 0, so it flips to end at -50 - 20 = -70. At y = 800 it would end at 900, past 824, so it ends at
// 780 instead.
TEST(CaptureOverlay, TheSizeLabelAndTheMagnifierStayBesideThePointerOnItsMonitor) {
  // The two escaped bytes are the multiplication sign in UTF-8, so the label is compared as UTF-8
  // bytes.
  EXPECT_EQ(SizeText({10, 20, 110, 70}), "100 \xC3\x97 50");
  const CaptureRect monitor{-1280, -200, 0, 824};
  const struct {
    const char* trace;
    CapturePoint pointer;
    CaptureRect want;
  } cases[] = {
      {"right and below", {-1000, 0}, {-980, 20, -880, 100}},
      {"left at the right edge", {-50, 0}, {-170, 20, -70, 100}},
      {"above at the bottom edge", {-1000, 800}, {-980, 700, -880, 780}},
      {"kept on the monitor at its top-left corner", {-1270, -190}, {-1250, -170, -1150, -90}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trace);
    EXPECT_EQ(BesidePointer(c.pointer, 100, 80, 20, monitor), c.want);
  }
}

}  // namespace
}  // namespace fenwisp
