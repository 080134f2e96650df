// Capturing a part of the screen: the whole virtual screen is frozen at
// once, in physical pixels, and shown in one topmost window over every
// monitor, in which the user chooses the part (capture/frozen_screen.cpp).
// This is the capture's whole surface: whoever owns it starts it and gets
// the part chosen.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "capture/capture_rules.h"
#include "win/handles.h"

namespace fenwisp {

class TFrozenScreen;

// The virtual screen as it was: a top-down 32-bit DIB section of it, its
// top-left pixel the screen's at screen.left, screen.top.
struct FrozenPicture {
  CaptureRect screen;
  UniqueBitmap bitmap;
  std::uint32_t* pixels = nullptr;
  int Width() const { return screen.Width(); }
};

// The part chosen, read from the frozen picture: its place on the screen
// and its rows, 0xXXRRGGBB (the fourth byte means nothing).
class FrozenPart {
 public:
  FrozenPart(FrozenPicture& picture, const CaptureRect& rect) : picture_(picture), rect_(rect) {}
  const CaptureRect& Rect() const { return rect_; }
  // Row `y` of the part, 0 at its top: Rect().Width() pixels.
  const std::uint32_t* Row(int y) const;
  // Lets go of the frozen picture once the part is read; the rows are gone
  // then.
  void Free();

 private:
  FrozenPicture& picture_;
  CaptureRect rect_;
};

class ScreenCapture {
 public:
  // Runs with the part chosen, once the frozen window is gone; the frozen
  // picture is let go of after it (or when it calls Free). An error it
  // raises goes on to the caller's error box.
  using Chosen = std::function<void(FrozenPart& part)>;

  ScreenCapture();
  ~ScreenCapture();
  ScreenCapture(const ScreenCapture&) = delete;
  ScreenCapture& operator=(const ScreenCapture&) = delete;

  // From a start until the part is chosen or the capture ends without one
  // (Escape, a right click): a start meanwhile does nothing.
  bool Active() const { return active_; }
  // Freezes the screen now and shows it. No memory for the picture raises
  // "メモリが不足しているため画面を切り取れません", and nothing is shown.
  void Start(Chosen chosen);
  // The same once no menu of this thread is on the screen any more (a
  // capture chosen in a menu: the menu is never in the picture), looked at
  // on a timer of a message-only window of the capture's, whose window
  // procedure shows an error of the start in the error box.
  void StartAfterMenu(Chosen chosen);
  // Ends a capture in progress, taking nothing.
  void Cancel();
  // The frozen window while it is up, else null.
  HWND Window() const;

 private:
  class MenuWatch;
  // Whether the timer that looks for the menu to go runs now.
  bool WatchMenu();
  void MenuTick();
  void Ended(const std::optional<CaptureRect>& chosen);
  void StopTimer();

  bool active_ = false;
  Chosen chosen_;
  FrozenPicture picture_;
  // The frozen window: its object outlives its window until the next
  // start, as the window ends inside one of its own messages.
  std::unique_ptr<TFrozenScreen> window_;
  // The timer's window, made with the first capture after a menu.
  std::unique_ptr<MenuWatch> menu_watch_;
  bool timer_ = false;
  int quiet_ticks_ = 0;  // timer ticks with no menu on the screen
};

}  // namespace fenwisp
