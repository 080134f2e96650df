// When a window in front is a full-screen program's, for which the photos
// on its monitor give way: rectangles and a few facts about the window in,
// a yes or no out. No Windows here.
#pragma once

#include <string_view>

namespace fenwisp {

// Screen pixels, right and bottom exclusive, as Windows gives them.
struct FullScreenBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The foreground window as the rule needs it.
struct ForegroundFacts {
  FullScreenBox rect;        // the whole window
  bool shell = false;        // the desktop or the shell (ShellWindow, IsShellClass)
  bool captioned = false;    // has a title bar (WS_CAPTION)
  bool maximised = false;
  bool visible = true;
};

// The window classes of the desktop and of the shell's own bars (the
// taskbar, on every monitor): never a program in full screen, however much
// of the monitor they cover, an auto-hidden taskbar sliding in included.
bool IsShellClass(std::string_view class_name);

// Whether `window`, in front, is a program shown full screen on the monitor
// whose whole area is `monitor`: a visible window of a program's own that
// covers every pixel of it (a window larger than the monitor too). A
// captioned window that is merely maximised covers it only when the taskbar
// hides itself, and is not full screen; the desktop and the shell never are.
bool CoversAsFullScreen(const ForegroundFacts& window, const FullScreenBox& monitor);

}  // namespace fenwisp
