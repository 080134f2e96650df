// TMainForm: one photo, in a window of its own. Borderless, always on
// top, exactly the size of the photo, with the photo's top-left colour
// see-through. It owns what each photo has and nothing else; what the
// program has once is the program's, which it reaches only through its
// PhotoHost (photo_window/photo_host.h). Its designed components and its
// own fields are public, as a form's are.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <array>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "photo_window/animation_rules.h"
#include "photo_window/photo_host.h"
#include "photo_window/placement_rules.h"
#include "photo_window/turn_rules.h"
#include "photo_window/viewport_rules.h"
#include "photo_window/zoom_rules.h"
#include "picture/bitmap.h"
#include "settings/setting_rules.h"
#include "win/form.h"
#include "win/open_dialog.h"
#include "win/popup_menu.h"

namespace fenwisp {

// Every monitor of the desktop with its work area.
std::vector<MonitorArea> DisplayMonitors();

class TMainForm : public Form {
 public:
  // The first photo of the program `host`, shown once its creation is
  // over (the program's start-up steps run then).
  explicit TMainForm(PhotoHost& host);
  // The same, its window made where the saved `settings` place it, with
  // their key, and at the size of `picture` (the photo's picture already
  // read, or null), as the program's start-up steps will make it: those
  // steps still apply the settings and the picture.
  struct First {};
  TMainForm(PhotoHost& host, First, const PhotoSettings& settings, const Bitmap* picture);
  // Another photo, made hidden with these values; the program loads its
  // picture and shows it. With `picture`, the photo's picture already read
  // (a saved photo at start), the window is made at the picture's size and
  // with its key as well as at its place.
  TMainForm(PhotoHost& host, const PhotoSettings& settings, const Bitmap* picture = nullptr);
  ~TMainForm() override;

  // The photo's place and size on the screen. While the photo is larger
  // than what the monitors can show of it, the window covers only the part
  // that can be seen (VisiblePart), and these are the photo's, not the
  // window's: its top-left corner may lie far off the screen, and its size
  // is the whole photo's at its scale (photo_window/viewport.cpp).
  int Left() const;
  int Top() const;
  void SetLeft(int left);
  void SetTop(int top);
  int ClientWidth() const;
  int ClientHeight() const;
  // The part of the photo its window covers, in the photo's pixels at its
  // scale: the whole photo while it fits the screen.
  ScreenRect ShownPart() const;
  // The picture the window shows (that part, resampled, or an animation's
  // keyed canvas): a top-down 32-bit DIB section; null while the window
  // shows the photo itself.
  HBITMAP ShownPicture() const { return shown_.get(); }

  // The photo's values as the settings file keeps them
  // (photo_window/photo_settings.cpp).
  PhotoSettings Settings() const;
  void ApplySettings(const PhotoSettings& settings);

  // Photo and colour key (photo_window/photo.cpp). LoadPhoto shows the
  // photo at the photo's scale where the window is (a saved photo at start);
  // LoadNewPhoto shows a photo new to the window (chosen, added, pasted,
  // opened from outside) whole on the monitor nearest `lands_near` (the
  // photo it replaces, or the one it is added beside). With `picture`, the
  // file's picture already read (a pasted one, made as its file was
  // written) is taken instead of reading the file again.
  void LoadPhoto(const std::string& path);
  // The same with the file's picture already read: `picture` is taken.
  void LoadPhoto(const std::string& path, Bitmap& picture);
  void LoadNewPhoto(const std::string& path, const ScreenRect& lands_near, Bitmap* picture = nullptr);
  void MnuChangePhotoClick();
  void MnuTransparentClick();
  // A new photo beside this one, and closing this one
  // (photo_window/photo.cpp).
  void MnuAddPhotoClick();
  void MnuClosePhotoClick();

  // The clipboard (photo_window/clipboard.cpp): a picture or files on it
  // become new photos beside this one; the photo goes on it at its own
  // size. Whether it holds anything a paste takes.
  void MnuPasteClick();
  void MnuCopyClick();
  static bool ClipboardCanPaste();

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
  // with per-pixel alpha while the key is on (an animation enlarged by a
  // whole factor: its frames in exact blocks, through the key colour). A
  // scale the picture cannot take within the limits falls to the nearest
  // smaller step that fits.
  void ShowPicture(const Bitmap& picture);
  // Shows the photo at `percent` (one that fits), keeping the window's
  // client point `anchor` over the same place of the photo, or with
  // kKeepCentre its centre; saves the settings.
  void Zoom(int percent, POINT anchor);
  static constexpr POINT kKeepCentre{-1, -1};
  // Zoom without saving: the wheel's steps, saved once it rests.
  void ShowAtScale(int percent, POINT anchor);

  // The photo turned and mirrored on screen (photo_window/turn.cpp): the
  // 回転と反転 submenu's commands, about the photo's centre, at its scale.
  void TurnPhoto(TurnCommand command);
  Orientation PhotoOrientation() const { return orientation_; }

  // Never lost off-screen (photo_window/placement.cpp).
  void MnuBackOnScreenClick();
  // Where the monitors come from: the desktop's by default.
  void SetMonitorSource(std::function<std::vector<MonitorArea>()> source) { monitors_ = std::move(source); }
  std::vector<MonitorArea> Monitors() const { return monitors_(); }
  const std::function<std::vector<MonitorArea>()>& MonitorSource() const { return monitors_; }
  ScreenRect PhotoRect() const;
  void MoveTo(const ScreenPoint& place);
  // The program the photo is tied to, shown only while that program's
  // window is in front: its file's name as the menu listed it, or empty
  // (the program follows the window in front). The 表示するプログラム
  // submenu is made afresh each time the menu opens, from the programs
  // running then (photo_window/show_with.cpp).
  const std::string& ShowWith() const { return show_with_; }
  void SetShowWith(std::string program) { show_with_ = std::move(program); }
  void BuildShowWithMenu(const std::vector<std::string>& programs,
                         const std::vector<std::shared_ptr<const UniqueBitmap>>& icons);
  // The photo's animation (photo_window/animation.cpp).
  void MnuStopAnimationClick();
  bool AnimationStopped() const { return animation_stopped_; }

  // Every photo within reach (photo_window/photo_list.cpp): the photo's
  // picture for the list of photos, 16 x 16 (null while it is empty);
  // whether its window shows, at screen point `at`, something a click
  // reaches; its menu opened at its centre, or at the pointer where its
  // centre shows nothing that takes a click; and the other photos hidden.
  std::shared_ptr<const UniqueBitmap> ListPicture() const;
  bool DrawnAt(POINT at) const;
  void OpenMenuWhereSeen();
  void MnuHideOthersClick();

  // Locked in place (photo_window/arrange.cpp): no drag, arrow key or
  // snapping moves the photo then; 画面内に戻す still does.
  bool Locked() const { return locked_; }
  void SetLocked(bool on);
  void MnuLockClick();

  // Visible, at the top of the topmost windows again, and in front
  // (photo_window/visibility.cpp).
  void ShowOnTop(bool bring_to_front);
  void ShowOnTopInactive();
  void PumPopupMenuPopup();
  // Lays out the menu: the program's items (the temp menu entries on top,
  // its commands among the photo's own) and the photo's; the stop item is
  // in it only while the photo is animated.
  void ArrangeMenu(const ProgramMenuItems& program);

  // Designed components of the photo's own.
  PopupMenu PumPopupMenu;
  MenuItem MnuChangePhoto;
  MenuItem MnuAddPhoto;
  MenuItem MnuPaste;
  MenuItem MnuCopy;
  MenuItem MnuClosePhoto;
  MenuItem MnuPhotoList;  // its items are the program's, made as the menu opens
  MenuItem MnuHideOthers;
  MenuItem MnuTransparent;
  MenuItem MnuOpacity;
  MenuItem MnuOpacityChoice[std::size(kOpacityChoices)];  // in the order of the choices
  MenuItem MnuClickThrough;
  MenuItem MnuScale;
  std::array<MenuItem, std::size(kScaleChoices)> MnuScales;
  MenuItem MnuTurn;
  MenuItem MnuTurnRight;
  MenuItem MnuTurnLeft;
  MenuItem MnuMirrorLeftRight;
  MenuItem MnuMirrorTopBottom;
  MenuItem MnuBackOnScreen;
  MenuItem MnuLock;
  MenuItem MnuShowWith;
  MenuItem MnuShowAlways;
  MenuItem MnuShowWithBar{"-"};
  MenuItem MnuStopAnimation;  // in the menu only while the photo is animated
  MenuItem MnuBar03{"-"};
  MenuItem MnuBar01{"-"};
  OpenDialog OpdPhoto;

  // Own fields.
  Bitmap Photo;
  std::string PhotoFileName;
  bool MovePending = false;

 protected:
  LRESULT Dispatch(UINT message, WPARAM wparam, LPARAM lparam) override;
  void CreateComponents() override;
  void FormCreate() override;
  void FormDestroy() override;
  void FormClose() override;
  void FormPaint(HDC dc) override;
  void FormKeyPress(wchar_t key) override;
  // The arrow keys nudge the photo (photo_window/arrange.cpp).
  void FormKeyDown(UINT key, ShiftState shift) override;
  // Dragging and clicking (photo_window/pointer.cpp).
  void FormMouseDown(MouseButton button, ShiftState shift, int x, int y) override;
  void FormMouseMove(ShiftState shift, int x, int y) override;
  void FormMouseUp(MouseButton button, ShiftState shift, int x, int y) override;
  void FormClick() override;
  void FormMouseWheel(int delta, ShiftState shift, int screen_x, int screen_y) override;

 private:
  TMainForm(PhotoHost& host, const FormDesign& design);
  // The constructor's steps: the menu's items, its radio choices and turns,
  // and the open dialog's filter.
  void MakeMenuItems();
  void MakeOpacityChoices();
  void MakeScaleChoices();
  void MakeTurnItems();
  void MakePhotoDialog();
  void LoadPhoto(const std::string& path, const std::optional<ScreenRect>& lands_near, Bitmap* picture = nullptr);
  // The mouse capture went elsewhere (photo_window/pointer.cpp).
  void WMCaptureChanged();
  // The displays or the work area changed (photo_window/placement.cpp).
  void WMDisplayChange();
  void WMSettingChange(UINT action);
  // The wheel has rested a second: its scale is saved (photo_window/zoom.cpp).
  void WheelRested();
  // The system's move (photo_window/arrange.cpp): where the pointer and the
  // window were at its start; the window proposed by each step, snapped.
  void MoveStarting();
  void Moving(RECT& proposed);
  // `rect` (the photo's, where the pointer puts it) snapped to the edges
  // near it; `off` while Alt has been held in this drag.
  ScreenPoint Snapped(const ScreenRect& rect, bool off) const;
  // The arrow keys have rested a second: the place is saved.
  void NudgeRested();
  // The photo is at `place` (its top-left corner), its picture not yet
  // drawn there: the window moves with it, or, while it shows a part of it,
  // the part follows at the next drawing (photo_window/viewport.cpp).
  void PlacePhoto(const ScreenPoint& place, UINT redraw);
  // Shows `picture` at `size` through a window that covers only `part`
  // of it (screen pixels), the photo's top-left corner at `origin`.
  void ShowPart(const Bitmap& picture, ScreenPoint origin, ShownSize size, const ScreenRect& part);
  // The ways ShowPicture shows a whole picture: none, an animation through
  // the colour key in whole blocks, the picture itself, or resampled.
  void ShowNoPicture(const Bitmap& picture);
  void ShowKeyedAnimation(const Bitmap& picture, ShownSize size, int block);
  void ShowNaturalSize(const Bitmap& picture);
  void ShowResampled(const Bitmap& picture, ShownSize size);
  // Leaves a part shown for the whole window again, at `origin`.
  void EndPartView(const ScreenPoint& origin);
  // The displays changed or a system move ended: the part shown follows.
  void RefreshView();
  // The window moved: by something else than the photo's own drawing, it
  // takes the photo with it.
  void WindowMoved(const WINDOWPOS& pos);
  // Dragging a photo whose window shows a part of it: the photo follows the
  // pointer, each move drawing what comes into view (photo_window/pointer.cpp).
  void DragTo(POINT screen);
  // A photo out of reach moves into view.
  void KeepInView();
  // The animation (photo_window/animation.cpp).
  void StartAnimation();
  void PlayAnimation(bool on_screen);
  void WMTimer(UINT_PTR id);
  void WMShowWindow(bool shown);
  bool ShowPhotoFrame();
  bool ShowResampledChange(std::uint32_t* shown, ShownSize size, const ScreenRect& part);
  void PaintKeyedFrame(bool whole);

  PhotoHost& host_;
  // Another photo's values, applied when its window is made.
  std::optional<PhotoSettings> initial_;
  POINT press_point_{};
  // While the window shows a part of the photo: the photo's place and size.
  struct PhotoView {
    ScreenPoint origin;
    ShownSize size{0, 0};
    ScreenRect part;  // the window, in screen pixels
  };
  std::optional<PhotoView> view_;
  bool placing_part_ = false;  // ShowPart is moving the window
  // A drag of such a photo: where the pointer and the photo were at its
  // start, in screen pixels.
  struct PhotoDrag {
    POINT pointer;
    ScreenPoint origin;
    bool snapping_off = false;  // Alt has been held during it
  };
  std::optional<PhotoDrag> drag_;
  POINT press_screen_{};
  // The system's move of the window: where it started.
  std::optional<PhotoDrag> system_move_;
  bool locked_ = false;
  // The picture in the list of photos, made when first asked for after the
  // picture changed.
  mutable std::shared_ptr<const UniqueBitmap> list_picture_;
  int opacity_percent_ = 100;
  int scale_percent_ = kNaturalScale;
  // How Photo is turned on screen; a new picture takes it too.
  Orientation orientation_;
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
  std::string show_with_;
  // The 表示するプログラム submenu's programs, as the menu last opened.
  std::vector<std::unique_ptr<MenuItem>> show_with_items_;
};

}  // namespace fenwisp
