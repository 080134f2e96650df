// TProgram: what the program has once, and its photos.
//
// Once per process: its own hidden window (program/program_window.h), the
// settings file, the one-copy guard, the notification-area icon, the hot
// keys, the temp menu list with its menu
// entries and icons, the About box, starting with Windows, and the items of
// every photo's menu that act on the program (hide/show, start-up, About,
// exit). Each photo is a TMainForm, which owns what each photo has: its
// picture and file, colour key, place, scale, opacity, click-through,
// animation and its own menu items.
//
// The photos are numbered from 0 in the order of the settings file; the
// first keeps [PHOTO]/[WINDOW], photo n + 1 the section [PHOTOn+1]. A
// photo whose file could not be read at start has no window: it is kept,
// with its section as it was, so it comes back when its file does.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "photo_window/placement_rules.h"
#include "program/program_window.h"
#include "capture/capture_rules.h"
#include "settings/setting_rules.h"
#include "temp_menu/list_rules.h"
#include "win/image_list.h"
#include "win/popup_menu.h"
#include "win/tray_icon.h"
#include "win/win_event_hook.h"

namespace fenwisp {

class Bitmap;
class IniFile;

class Form;
class FrozenPart;
class PastedFile;
class ScreenCapture;
class SingleInstance;
class TMainForm;

// The paths given on the command line, each made full from the current
// folder ("Open with", "Send to", a shortcut or a script).
std::vector<std::string> OpenedOnCommandLine();

class TProgram {
 public:
  // `program_path` is the running program's full path; the settings file
  // and the default photo are found from it. `instance`, when given, is
  // told the window that later starts of the program talk to: the
  // program's own, made with its first photo.
  explicit TProgram(std::string program_path, SingleInstance* instance = nullptr);
  ~TProgram();
  TProgram(const TProgram&) = delete;
  TProgram& operator=(const TProgram&) = delete;

  // The program's start: the first photo window (whose creation runs the
  // start-up steps), the About box, the other saved photos, and then the
  // pictures named on the command line as new photos. Raises when the first
  // photo cannot be made (the program does not run); the failures of the
  // later steps come once every step ran, as StepErrors (the program runs).
  void Start(const std::vector<std::string>& opened);
  // The program's end: every photo is saved, the icon goes, and so do the
  // photo windows and then the program's own; a failed save is raised once
  // they are gone. Runs once; the program's window or a photo window
  // destroyed from outside (the first photo, made on its own; the owner
  // window gone) ends the program the same way.
  void End();

  // The program's own window (program/program_window.h): the hot keys,
  // later starts, the private messages, the end of the session. Null
  // before the first photo's window is made and after the end.
  HWND Handle() const { return window_.Handle(); }

  const std::string& ProgramPath() const { return program_path_; }

  // The settings file (settings/settings.cpp).
  std::string SettingsPath() const;
  // A path from the settings file as it names a file: a relative one is
  // taken from the program's folder, not the current folder.
  std::string BesideProgram(const std::string& path) const;
  // Applies the first photo's values to it, keeps the others' for
  // ShowSavedPhotos, reads the temp menu list, and writes the file back.
  void LoadSettings();
  // Writes every photo, shown or not, and the list; sections past the last
  // photo go. Only what changed is written.
  void SaveSettings();

  // The photos, shown or not.
  std::size_t PhotoCount() const { return photos_.size(); }
  // Photo `index`'s window; null for a photo that is not shown.
  TMainForm* Photo(std::size_t index) const { return photos_.at(index).window; }
  std::size_t ShownPhotoCount() const;
  // The photo the hot key and the icon's menu are about: the one last
  // clicked, dragged, zoomed or added (the first at start).
  TMainForm* CurrentPhoto() const { return current_; }
  void SetCurrentPhoto(TMainForm& photo);

  // Shows the saved photos after the first; those whose files cannot be
  // read are kept, not shown, and named in one error raised after.
  void ShowSavedPhotos();
  // A new photo of the picture at `path`, placed beside `beside` (or at the
  // default place), saved at once. A file that does not load, or holds
  // nothing to show (an empty file, a picture of no size), raises its error
  // and nothing changes. With `picture`, the file's picture already read is
  // shown (TMainForm::LoadNewPhoto).
  TMainForm& AddPhoto(const std::string& path, const TMainForm* beside, Bitmap* picture = nullptr);
  // A new photo with these values, at exactly their place and scale (a
  // part of the screen, where it stood), current and saved at once. A file
  // that does not load, or holds nothing to show, raises its error and
  // nothing changes.
  TMainForm& AddPhotoInPlace(const PhotoSettings& settings);
  // The file of a picture made a photo (pasted, captured): kept under its
  // name in "Pasted" and handed to `add` as the settings file names it,
  // relative to the program's folder. When no photo comes of it, the file
  // goes too.
  void AddPastedPhoto(PastedFile& pasted, const std::function<void(const std::string& name)>& add);
  // Each path that loads becomes a new photo, each beside the one before
  // (the first beside `beside`, the current photo when null). One path
  // that does not load raises its own error; of several, those that do
  // not load are named in one error raised after the others are open,
  // each with its reason.
  void OpenPhotos(const std::vector<std::string>& paths, const TMainForm* beside = nullptr);
  // Closes one photo for good: its section goes, the later ones move down.
  // The last photo shown is never closed.
  void ClosePhoto(TMainForm& photo);

  // Every photo within reach (photo_window/photo_list.cpp): the list of
  // photos in `photo`'s menu, one item per photo in the order of the
  // settings file; the photo chosen in it made current, shown, brought to
  // the front and its menu opened; one photo shown alone; and the windows
  // of the shown photos but one, which a dragged photo snaps to.
  void BuildPhotoList(TMainForm& photo);
  void ChoosePhoto(std::size_t index);
  void ShowAlone(TMainForm& photo);
  std::vector<ScreenRect> OtherPhotoWindows(const TMainForm& photo) const;

  // Visibility: every photo at once (photo_window/visibility.cpp).
  // Whether each photo with a window is shown now, in order.
  std::vector<bool> PhotosShown() const;
  // Every photo shown by hand, the current one last.
  void ShowPhotos(bool bring_to_front);
  // The one way a photo is shown by hand (the icon, the hot key, the menu,
  // a later start): shown on top, and no rule (its tie, a full-screen
  // program) hides it again until another window comes to the front.
  void ShowPhotoByHand(TMainForm& photo, bool bring_to_front);
  void HidePhotos();
  void MnuHideClick();
  void TrayIconClicks(int clicks);
  void HotKey();
  void BringForward();
  void MnuExitClick();

  // Starting with Windows (photo_window/startup.cpp). On when the Run key's
  // value names this program and Windows has not switched it off.
  bool StartsWithWindows() const;
  void SetStartsWithWindows(bool on);
  // The Run value for this program: its path in double quotes.
  std::string StartupCommand() const;
  void MnuStartupClick();
  // At start: takes over a value that names a program no longer there.
  void FollowMovedStartupEntry();

  // Giving way to full-screen programs (program/full_screen.cpp). While
  // on, the photos on a monitor that the foreground window covers as a
  // full-screen program are hidden, and come back when it goes; the system
  // tells of every change of foreground and of that window's place, so
  // nothing runs while nothing changes. Which photos gave way is kept in
  // memory only, never in the settings file.
  bool HidesForFullScreen() const { return hide_full_screen_; }
  void SetHideForFullScreen(bool on);
  void MnuHideFullScreenClick();
  void CheckFullScreen();
  // Photos hidden now by a rule: a full-screen program, or another
  // program than the one a photo is tied to, in front.
  std::size_t GivenWayCount() const;

  // Photos tied to a program (program/tied_photos.cpp): a tied photo is
  // shown while a window of that program (by its file's name, without
  // regard to case) is in front and hidden while another program's is; a
  // window of Fenwisp's own in front changes nothing. `program` empty
  // unties it. Saved at once.
  void TiePhoto(TMainForm& photo, const std::string& program);
  // Whether the system's foreground changes are followed now: while a
  // photo is tied or photos give way to full-screen programs.
  bool WatchesForeground() const { return foreground_hook_.Active(); }

  // Capturing a part of the screen as a new photo, where it stood
  // (capture/capture_photo.cpp): from the menu, once the menu is gone, or
  // by its hot key at once; while a capture is up, neither does more.
  void MnuCaptureClick();
  void CaptureKeyPressed();
  bool Capturing() const;
  // The capture's hot key (CAPTUREKEY), registered on the program's window
  // beside the menu's; whether the system gave it to the program.
  CaptureKey CaptureHotKey() const { return capture_key_; }
  void SetCaptureHotKey(const CaptureKey& key);
  bool CaptureKeyRegistered() const { return capture_key_registered_; }
  // The frozen screen's window while a capture is up, else null.
  HWND CaptureWindow() const;

  // The temp menu (temp_menu/temp_menu.cpp, temp_menu/file_drop.cpp).
  void BuildTempMenu();
  void ClearTempMenu();
  void TempMenuItemClick(const MenuItem& sender);
  void DropFiles(HDROP drop);
  // A plain click on a photo: the newest entry, or the version-check page.
  void OpenNewestEntry();
  // Temp menu items alive now, those on show and those an open menu may
  // still use.
  std::size_t TempMenuItemCount() const { return temp_menu_items_.size() + retired_items_.size(); }

  // The About submenu (about/about_commands.cpp).
  void MnuHomePageClick();
  void V1Click();

  // A later start of the program hands over the paths it was given
  // (WM_COPYDATA): taken here, opened once the sender has its answer.
  bool ReceiveHandedPaths(const COPYDATASTRUCT& data);
  void OpenHandedPaths();
  void FreeClosedPhotos();

  // What the photo windows tell the program.
  // The photo's window is made: with the first one come the program's own
  // window, its hot keys, and the icon.
  void PhotoWindowMade(TMainForm& photo);
  // The first photo's creation: the program's start-up steps.
  void StartWith(TMainForm& first);
  void PhotoDestroyed(TMainForm& photo);
  // The photo's menu is about to open: the program's items as they are now.
  void MenuOpening(TMainForm& photo);
  // Lays out the photo's menu: the temp menu entries, then the fixed items.
  void ArrangeMenu(TMainForm& photo);
  // A photo's click-through changed: the icon's hint says whether any
  // photo lets the mouse through.
  void ClickThroughChanged();

  // Designed components, shared by every photo's menu.
  ImageList ImlIcons{16, 16};
  MenuItem MnuCapture;
  MenuItem MnuHide;
  MenuItem MnuStartup;
  MenuItem MnuHideFullScreen;
  MenuItem MnuAbout;
  MenuItem MnuHomePage;
  MenuItem V1;
  MenuItem MnuExit;
  TrayIcon TrayIcon;

  TempMenuList TempMenuFiles;
  // The About box that "バージョン情報(&V)" shows, made by Start (or given
  // by the caller); not owned.
  Form* AboutBox = nullptr;

 private:
  struct PhotoEntry {
    TMainForm* window = nullptr;              // null: not shown
    std::unique_ptr<TMainForm> owned;         // null for a photo made by the caller
    PhotoSettings settings;                   // of a photo not shown: as read
    std::vector<std::pair<std::string, std::string>> kept;  // its section as the file has it
    // In memory only, never in the settings file. A tied photo starts
    // hidden by its tie, unless its program is in front at the first look.
    bool tie_hides = true;       // what its tie said at the last look
    bool held_back = false;      // hidden by a rule: shown again once none hides it
    bool shown_by_hand = false;  // since the window in front came there
  };

  std::size_t IndexOf(const TMainForm& photo) const;
  // End, for the destructor: a failure there has no error box to go to.
  void EndQuietly() noexcept;
  // ShowSavedPhotos in two steps: the photos that read shown, the paths of
  // those that do not returned (each after a line break); then the error
  // naming them, when there are any.
  std::string ShowReadablePhotos();
  void TellUnreadable(const std::string& unreadable);
  // The first photo with a window, or null.
  TMainForm* FirstPhotoShown() const;
  // The program's window made, its hot keys registered, and published to
  // later starts.
  void MakeWindow();
  std::vector<ScreenPoint> PhotoCorners() const;
  // Parts of a save (settings/settings.cpp).
  static void KeepSection(IniFile& ini, const std::string& section,
                          const std::vector<std::pair<std::string, std::string>>& kept);
  void WriteOptions(IniFile& ini) const;
  std::unique_ptr<TMainForm> MakePhoto(const PhotoSettings& settings);
  void StartCapture(bool after_menu);
  // The part chosen becomes a PNG in "Pasted" and a new photo in its place.
  void CapturedPart(FrozenPart& part);
  // The capture's hot key on the program's window, in place of any before.
  void RegisterCaptureKey();
  void CaptionCaptureItem();
  // A photo made and loaded becomes one of the program's, the current one.
  TMainForm& TakeNewPhoto(std::unique_ptr<TMainForm> photo);
  void FreeRetiredItems();
  // Full-screen programs (program/full_screen.cpp).
  void FullScreenEvent(DWORD event, HWND window, LONG object);
  void FollowForeground(HWND foreground);
  // The photos held back by a rule, shown again where they are.
  void GiveBackPhotos();
  // The foreground hook is set while a photo is tied or photos give way,
  // and gone otherwise.
  void WatchForeground();
  bool AnyPhotoTied() const;
  PhotoEntry* EntryOf(const TMainForm& photo);
  // The 表示するプログラム submenu of `photo`, from the programs running now.
  void ArrangeShowWithMenu(TMainForm& photo);

  std::string program_path_;
  SingleInstance* instance_;
  std::vector<PhotoEntry> photos_;
  TMainForm* current_ = nullptr;
  bool ended_ = false;
  bool starting_ = false;  // Start has not finished
  std::vector<std::string> handed_paths_;
  // Windows of closed photos, destroyed but freed only once the message
  // that closed them is over.
  std::vector<std::unique_ptr<TMainForm>> closed_;
  // The temp menu's items on show, entries and separator.
  std::vector<std::unique_ptr<MenuItem>> temp_menu_items_;
  // The list of photos' items, in the menu that opened last.
  std::vector<std::unique_ptr<MenuItem>> photo_list_items_;
  // Items taken off the menu while a menu was open, which may still show or
  // choose them: freed once no menu is open.
  std::vector<std::unique_ptr<MenuItem>> retired_items_;
  // Giving way to full-screen programs and tied photos: the option, the
  // hook on every change of foreground, and, for giving way, the one on
  // the foreground window's process (the window's moves, its hiding, its
  // end).
  bool hide_full_screen_ = false;
  WinEventHook foreground_hook_;
  WinEventHook foreground_window_hook_;
  HWND foreground_ = nullptr;       // the foreground window last looked at
  bool new_foreground_ = false;     // the system said the foreground changed
  HWND front_gone_ = nullptr;       // the foreground window the system said went
  bool check_posted_ = false;
  // The 表示するプログラム submenu's icons, each program's as the menu
  // last listed it, drawn for the menu by a list that keeps none.
  struct ListedIcon {
    std::string path;
    std::shared_ptr<const UniqueBitmap> bitmap;
  };
  std::vector<ListedIcon> program_icons_;
  ImageList icon_renderer_{16, 16};
  CaptureKey capture_key_ = kDefaultCaptureKey;
  bool capture_key_registered_ = false;
  std::unique_ptr<ScreenCapture> capture_;
  // Last, so that it goes first: its end ends the program while every
  // part of it is there.
  ProgramWindow window_{*this};
};

}  // namespace fenwisp
