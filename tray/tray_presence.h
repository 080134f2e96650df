// The program's presence in the notification area and the one way to hide
// or show every photo: the icon, with the program's name as its hint (or
// that the photos let the mouse through), each click on it hiding or
// showing every photo, its menu the current photo's; and the menu item
// ウインドウを隠す(&H), captioned ウインドウを表示する(&V) while any photo is
// hidden.
#pragma once

#include <windows.h>

#include <functional>

#include "win/popup_menu.h"
#include "win/tray_icon.h"

namespace fenwisp {

inline constexpr char kApplicationTitle[] = "Fenwisp";
inline constexpr char kCaptionHide[] = "ウインドウを隠す(&H)";
inline constexpr char kCaptionShow[] = "ウインドウを表示する(&V)";
// The icon's hint while a photo lets the mouse through: then the icon and
// the hot key are the only ways to reach it.
inline constexpr char kHintClickThrough[] = "Fenwisp (マウスを透過中)";

class TrayPresence {
 public:
  TrayPresence();
  TrayPresence(const TrayPresence&) = delete;
  TrayPresence& operator=(const TrayPresence&) = delete;

  // The icon in the notification area, on the program's `window`, for
  // `form`: asked for, then the system's answer taken, raising when it
  // refused the icon (see TrayIcon::StartCreate); and out of it again.
  void StartShow(HWND window, HWND form);
  void FinishShow() { Icon.FinishCreate(); }
  void Remove() { Icon.Remove(); }
  // The photo the icon's menu is about: its menu, and its window brought
  // forward before the menu opens.
  void SetPhoto(PopupMenu& menu, HWND form);
  // Whether any photo lets the mouse through, for the hint.
  void SetClickThrough(bool any);
  // The item's caption: hide while every photo shows, show otherwise.
  void SetAllShown(bool all_shown);

  TrayIcon Icon;
  MenuItem MnuHide;
  // Each odd number of clicks on the icon, and the item chosen: every
  // photo hides or shows.
  std::function<void()> on_toggle;
};

}  // namespace fenwisp
