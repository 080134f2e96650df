// TMainForm: the photo window. Borderless, always on top, exactly the size
// of the photo, with the photo's top-left colour see-through. Its designed
// components and its own fields are public, as a form's are.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <array>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "photo_window/placement_rules.h"
#include "photo_window/animation_rules.h"
#include "picture/bitmap.h"
#include "settings/setting_rules.h"
#include "win/form.h"
#include "win/image_list.h"
#include "win/open_dialog.h"
#include "win/popup_menu.h"
#include "win/single_instance.h"
#include "win/tray_icon.h"
#include "photo_window/zoom_rules.h"
#include "temp_menu/list_rules.h"

namespace fenwisp {

// Every monitor of the desktop with its work area.
std::vector<MonitorArea> DisplayMonitors();

class TMainForm : public Form {
 public:
  // `program_path` is the running program's full path; the settings file and
  // the default photo are found from it. `instance`, when given, is told
  // the window that later starts of the program bring forward.
  explicit TMainForm(std::string program_path, SingleInstance* instance = nullptr);

  // Settings file (settings/settings.cpp).
  std::string SettingsPath() const;
  // A path from the settings file as it names a file: a relative one is
  // taken from the program's folder, not the current folder.
  std::string BesideProgram(const std::string& path) const;
  void LoadSettings();
  void SaveSettings();

  // Photo and colour key (photo_window/photo.cpp).
  void LoadPhoto(const std::string& path);
  void MnuChangePhotoClick();
  void MnuTransparentClick();

  // The photo's opacity and click-through (photo_window/see_through.cpp).
  // The radio item chosen carries its opacity in percent as its tag.
  void MnuOpacityClick(const MenuItem& sender);
  void MnuClickThroughClick();
  // Shows the photo at `percent` (one of the menu's choices) and marks
  // that choice.
  void SetOpacityPercent(int percent);
  int OpacityPercent() const { return opacity_percent_; }
  // Turns click-through on or off with its check mark and the
  // notification-area icon's hint.
  void SetPhotoClickThrough(bool on);

  // The photo's scale (photo_window/zoom.cpp). The radio item chosen
  // carries its scale in percent as its tag; the photo's centre stays.
  void MnuScaleClick(const MenuItem& sender);
  int ScalePercent() const { return scale_percent_; }
  // The scale the next picture is shown at (settings, before the photo).
  void SetScalePercent(int percent);
  // Shows `picture` at the photo's scale and fits the window to it, its
  // top-left corner staying: at 100 % the picture itself, over its key
  // colour or its own outline; at any other scale a resampled copy, shown
  // with per-pixel alpha while the key is on. A scale the picture cannot
  // take within the limits falls to the nearest smaller step that fits.
  void ShowPicture(const Bitmap& picture);
  // Shows the photo at `percent` (one that fits), keeping the window's
  // client point `anchor` over the same place of the photo, or with
  // kKeepCentre its centre; saves the settings.
  void Zoom(int percent, POINT anchor);
  static constexpr POINT kKeepCentre{-1, -1};
  // Starting with Windows (photo_window/startup.cpp). On when the Run key's
  // value names this program and Windows has not switched it off.
  bool StartsWithWindows() const;
  void SetStartsWithWindows(bool on);
  // The Run value for this program: its path in double quotes.
  std::string StartupCommand() const;
  void MnuStartupClick();
  // At start: takes over a value that names a program no longer there.
  void FollowMovedStartupEntry();

  // Never lost off-screen (photo_window/placement.cpp).
  void MnuBackOnScreenClick();
  // Where the monitors come from: the desktop's by default.
  void SetMonitorSource(std::function<std::vector<MonitorArea>()> source) { monitors_ = std::move(source); }
  // The photo's animation (photo_window/animation.cpp).
  void MnuStopAnimationClick();
  bool AnimationStopped() const { return animation_stopped_; }

  // Menu, visibility, notification-area icon and hot key
  // (photo_window/visibility.cpp).
  void MnuHideClick();
  void TrayIconClick();
  void PumPopupMenuPopup();
  void MnuExitClick();

  // Temp menu entries at the top of the popup menu (temp_menu/temp_menu.cpp).
  void BuildTempMenu();
  void ClearTempMenu();
  void TempMenuItemClick(const MenuItem& sender);
  // The About submenu (about/about_commands.cpp).
  void MnuHomePageClick();
  void V1Click();

  // Designed components.
  PopupMenu PumPopupMenu;
  ImageList ImlIcons{16, 16};
  MenuItem MnuChangePhoto;
  MenuItem MnuTransparent;
  MenuItem MnuHide;
  MenuItem MnuOpacity;
  MenuItem MnuOpacityChoice[std::size(kOpacityChoices)];  // in the order of the choices
  MenuItem MnuClickThrough;
  MenuItem MnuScale;
  std::array<MenuItem, std::size(kScaleChoices)> MnuScales;
  MenuItem MnuStartup;
  MenuItem MnuBackOnScreen;
  MenuItem MnuStopAnimation;  // in the menu only while the photo is animated
  MenuItem MnuBar03{"-"};
  MenuItem MnuAbout;
  MenuItem MnuHomePage;
  MenuItem V1;
  MenuItem MnuBar01{"-"};
  MenuItem MnuExit;
  OpenDialog OpdPhoto;
  TrayIcon TrayIcon;

  // Own fields.
  Bitmap Photo;
  std::string PhotoFileName;
  TempMenuList TempMenuFiles;
  bool MovePending = false;
  // The About box that "バージョン情報(&V)" shows (V1Click), made by the entry;
  // not owned.
  Form* AboutBox = nullptr;

 protected:
  LRESULT Dispatch(UINT message, WPARAM wparam, LPARAM lparam) override;
  void CreateComponents() override;
  void FormCreate() override;
  void FormDestroy() override;
  void FormPaint(HDC dc) override;
  void FormKeyPress(char key) override;
  // Dragging and clicking (photo_window/pointer.cpp).
  void FormMouseDown(MouseButton button, ShiftState shift, int x, int y) override;
  void FormMouseMove(ShiftState shift, int x, int y) override;
  void FormMouseUp(MouseButton button, ShiftState shift, int x, int y) override;
  void FormClick() override;
  void FormMouseWheel(int delta, ShiftState shift, int screen_x, int screen_y) override;

 private:
  void WMEndSession(bool ending);
  // Files dropped on the photo (temp_menu/file_drop.cpp).
  void WMDropFiles(HDROP drop);
  void WMHotKey();
  // A later start of the program asks the photo to come forward.
  void WMBringForward();
  // The mouse capture went elsewhere (photo_window/pointer.cpp).
  void WMCaptureChanged();
  // The displays or the work area changed (photo_window/placement.cpp).
  void WMDisplayChange();
  void WMSettingChange(UINT action);
  // A photo out of reach moves into view.
  void KeepInView();
  ScreenRect PhotoRect() const;
  void MoveTo(const ScreenPoint& place);
  // The animation (photo_window/animation.cpp).
  void StartAnimation();
  void PlayAnimation(bool on_screen);
  void WMTimer(UINT_PTR id);
  void WMShowWindow(bool shown);
  bool ShowPhotoFrame();
  void PaintKeyedFrame(bool whole);
  void ShowAnimationItem();
  // Visible, at the top of the topmost windows again, and in front.
  void ShowOnTop(bool bring_to_front);

  std::string program_path_;
  SingleInstance* instance_;
  POINT press_point_{};
  int opacity_percent_ = 100;
  int scale_percent_ = kNaturalScale;
  WheelNotches wheel_;
  // The photo as the window shows it: an animation's canvas painted in its
  // key colour while the key is on, at 100 % or enlarged by a whole factor
  // (its pixels in shown_pixels_); at any other scale, resampled (a
  // top-down 32-bit DIB section, premultiplied); otherwise none, and the
  // photo itself is shown.
  UniqueBitmap shown_;
  std::uint32_t* shown_pixels_ = nullptr;
  bool shown_alpha_ = false;  // some of its pixels are less than opaque
  // While an animation is shown through its key colour: the side of the
  // block each canvas pixel is painted as (1 at 100 %, 2 at 200 %); 0
  // while it is not.
  int frame_block_ = 0;
  // The key colour of an animation shown through the colour key, 0xRRGGBB:
  // one no opaque pixel of the canvas has.
  std::uint32_t frame_key_ = 0x0B1A2C;
  std::function<std::vector<MonitorArea>()> monitors_ = &DisplayMonitors;
  // The animated photo's frame times; null for a still photo.
  std::unique_ptr<AnimationClock> animation_clock_;
  bool animation_stopped_ = false;
  // How many entries the last BuildTempMenu inserted (0 after a clear).
  int temp_menu_count_ = 0;
  // Every temp menu item ever made, entries and separators: removed items
  // stay alive until the window goes, so a menu that is open while the
  // entries are rebuilt never points at a freed item.
  std::vector<std::unique_ptr<MenuItem>> temp_menu_items_;
};

}  // namespace fenwisp
