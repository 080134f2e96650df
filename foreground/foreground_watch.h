// The window in front, followed through the system's event hooks: giving
// way to full-screen programs (全画面では隠す(&F)) and photos tied to a
// program (表示するプログラム). While either is asked for, a hook on the
// system's foreground changes, and, for giving way, one on the foreground
// window's process (the window's moves and size, its hiding, its end), ask
// for one look at the foreground window, posted by the program to itself.
// Each photo is then hidden while a rule hides it (its tie,
// foreground/tied_photo_rules.h; a full-screen program on its monitor,
// foreground/full_screen_rules.h) and shown again, where it was and
// without taking the focus, once none does. No timer: nothing runs while
// nothing changes, and with neither asked for no hook is held. Which
// photos a rule hid is kept in memory only, so a crash never leaves photos
// hidden at the next start.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "win/handles.h"
#include "win/image_list.h"
#include "win/popup_menu.h"
#include "win/win_event_hook.h"

namespace fenwisp {

// What the watch keeps of each photo. A tied photo starts hidden by its
// tie, unless its program is in front at the first look.
struct GiveWayState {
  bool tie_hides = true;       // what its tie said at the last look
  bool held_back = false;      // hidden by a rule: shown again once none hides it
  bool shown_by_hand = false;  // since the window in front came there
};

// A photo as the watch sees it: its window, the program it is tied to
// (empty: none), and its state.
struct WatchedPhoto {
  HWND window = nullptr;
  std::string tied;
  GiveWayState* state = nullptr;
};

class ForegroundWatch {
 public:
  using Photos = std::function<std::vector<WatchedPhoto>()>;
  // `photos` lists the photos with a window; `post_look` posts one look
  // (Look) for later, false when it could not.
  ForegroundWatch(Photos photos, std::function<bool()> post_look);
  ForegroundWatch(const ForegroundWatch&) = delete;
  ForegroundWatch& operator=(const ForegroundWatch&) = delete;

  // On, the window in front now is looked at at once; off, every photo
  // that gave way comes back (but those their tie hides).
  bool HidesForFullScreen() const { return hide_full_screen_; }
  void SetHideForFullScreen(bool on);
  // The hooks set while a photo is tied or photos give way, gone otherwise.
  void Watch(bool any_tied);
  bool Active() const { return foreground_hook_.Active(); }
  // The look: every photo hidden or shown again as the rules say.
  void Look();
  // The program ends: no hook, no look.
  void Stop();
  // Photos hidden now by a rule.
  std::size_t GivenWayCount() const;

  // The 表示するプログラム submenu's programs, from those running now,
  // each with its file's icon (null for the tied one when it is not
  // running): an icon read at an earlier opening is kept for as long as
  // its program is listed, so a menu opened again reads only the icons of
  // programs new to it.
  void ListPrograms(const std::string& tied, std::vector<std::string>& names,
                    std::vector<std::shared_ptr<const UniqueBitmap>>& icons);

  // 全画面では隠す(&F); `on_option_changed` runs once it is chosen (the
  // program saves it).
  MenuItem item;
  std::function<void()> on_option_changed;

 private:
  void Event(DWORD event, HWND window, LONG object);
  void Follow(HWND foreground);
  void GiveBackPhotos();

  Photos photos_;
  std::function<bool()> post_look_;
  bool hide_full_screen_ = false;
  bool stopped_ = false;
  WinEventHook foreground_hook_;
  WinEventHook foreground_window_hook_;
  HWND foreground_ = nullptr;    // the foreground window last looked at
  bool new_foreground_ = false;  // the system said the foreground changed
  HWND front_gone_ = nullptr;    // the foreground window the system said went
  bool look_posted_ = false;
  // The submenu's icons, each program's as the menu last listed it, drawn
  // for the menu by a list that keeps none.
  struct ListedIcon {
    std::string path;
    std::shared_ptr<const UniqueBitmap> bitmap;
  };
  std::vector<ListedIcon> program_icons_;
  ImageList icon_renderer_{16, 16};
};

}  // namespace fenwisp
