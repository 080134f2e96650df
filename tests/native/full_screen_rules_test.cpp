// When the photos give way: the foreground window against each monitor.
#include <gtest/gtest.h>

#include "foreground/full_screen_rules.h"

namespace fenwisp {
namespace {

// Two monitors side by side: 1920 x 1080 and, to its right, 1280 x 1024.
constexpr FullScreenBox kLeftMonitor{0, 0, 1920, 1080};
// The box holds edges, not sizes: 1920 + 1280 gives the right edge 3200. This monitor is 56 pixels
// shorter than the left one, so a box 1080 high covers both.
constexpr FullScreenBox kRightMonitor{1920, 0, 3200, 1024};

TEST(CoversAsFullScreen, TheForegroundWindowAgainstEachMonitor) {
  const struct {
    const char* what;
    // Rows name just the leading fields and leave the others at their defaults. After the box
    // come, as the rows use them, shell window, caption, maximised and shown; the last must
    // default to true, or the first row would not count as covering.
    ForegroundFacts window;
    bool left_covered;
    bool right_covered;
  } cases[] = {
      {"a borderless window exactly the monitor's size", {{0, 0, 1920, 1080}}, true, false},
      {"a game's window larger than the monitor", {{-8, -8, 1928, 1088}}, true, false},
      {"the same on the other monitor", {{1920, 0, 3200, 1024}}, false, true},
      {"a window spanning both monitors whole", {{0, 0, 3200, 1080}}, true, true},
      {"one pixel short of the right edge", {{0, 0, 1919, 1080}}, false, false},
      {"one pixel short of the top", {{0, 1, 1920, 1080}}, false, false},
      {"half on each monitor", {{960, 0, 2560, 1024}}, false, false},
      {"a plain window in a corner", {{100, 100, 900, 700}}, false, false},
      // Maximised with the taskbar set to hide itself: the whole monitor
      // and its borders beyond, still a window with a title bar.
      {"a maximised captioned window, taskbar auto-hidden", {{-8, -8, 1928, 1088}, false, true, true}, false,
       false},
      {"a maximised window without a caption", {{0, 0, 1920, 1080}, false, false, true}, true, false},
      {"a captioned window sized over the monitor by hand", {{-8, -31, 1928, 1088}, false, true, false}, true,
       false},
      {"the desktop", {{0, 0, 3200, 1080}, true}, false, false},
      {"an auto-hidden taskbar sliding in", {{0, 1040, 1920, 1080}, true}, false, false},
      {"a full-screen window not shown", {{0, 0, 1920, 1080}, false, false, false, false}, false, false},
  };
  // Each window is held against both monitors, because reaching into one is not covering it: the
  // box ending at 1928 covers the left monitor and overlaps the right one by 8 pixels, which must
  // give false there.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CoversAsFullScreen(c.window, kLeftMonitor), c.left_covered);
    EXPECT_EQ(CoversAsFullScreen(c.window, kRightMonitor), c.right_covered);
  }
}

// Names are compared whole but without regard to case, as "SHELL_TRAYWND" shows. An empty name is
// no shell window, so it does not keep a window from counting as full screen.
TEST(IsShellClass, TheDesktopAndTheTaskbarsAreTheShells) {
  const struct {
    const char* name;
    bool shell;
  } cases[] = {
      {"Progman", true},       {"WorkerW", true},         {"Shell_TrayWnd", true},
      {"Shell_SecondaryTrayWnd", true}, {"#32769", true}, {"UnityWndClass", false},
      {"Chrome_WidgetWin_1", false},    {"SHELL_TRAYWND", true}, {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsShellClass(c.name), c.shell);
  }
}

}  // namespace
}  // namespace fenwisp
