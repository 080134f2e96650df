// TProgram: what the program has once, and its photos.
//
// The program owns its parts, each an object of its feature's folder: its
// own hidden window (program/program_window.h), the settings file
// (settings/settings_file.h), the notification-area icon and the hide/show
// item (tray/tray_presence.h), the temp menu (temp_menu/temp_menu.h),
// starting with Windows (startup/startup_entry.h), the window in front
// followed for full-screen programs and tied photos
// (foreground/foreground_watch.h), the About submenu and box
// (about/about_menu.h) and the capture (capture/capture_command.h). Each
// photo is a TMainForm, which owns what each photo has and tells the
// program what happened through PhotoHost (photo_window/photo_host.h),
// which the program implements; the program puts its items into each
// photo's menu.
//
// The photos are numbered from 0 in the order of the settings file; the
// first keeps [PHOTO]/[WINDOW], photo n + 1 the section [PHOTOn+1]. A
// photo whose file could not be read at start has no window: it is kept,
// with its section as it was, so it comes back when its file does.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "about/about_menu.h"
#include "capture/capture_command.h"
#include "foreground/foreground_watch.h"
#include "photo_window/photo_host.h"
#include "picture/bitmap.h"
#include "program/program_window.h"
#include "settings/settings_file.h"
#include "startup/startup_entry.h"
#include "temp_menu/temp_menu.h"
#include "tray/tray_presence.h"

namespace fenwisp {

class Bitmap;
class PastedFile;
class SingleInstance;
class TMainForm;

// The paths given on the command line, each made full from the current
// folder ("Open with", "Send to", a shortcut or a script).
std::vector<std::string> OpenedOnCommandLine();

class TProgram : public PhotoHost {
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

  // The program's own window: the hot keys, later starts, the private
  // messages, the end of the session. Null before the first photo's window
  // is made and after the end.
  HWND Handle() const { return window_.Handle(); }
  const std::string& ProgramPath() const override { return program_path_; }

  // The settings file: the first photo's values applied to it, the others'
  // kept for ShowSavedPhotos, the temp menu list and the options read, and
  // the file written back. A save writes every photo, shown or not, and the
  // list; only what changed is written.
  void LoadSettings();
  void SaveSettings();
  std::string FullPath(const std::string& path) const override { return settings_.FullPath(path); }

  // The photos, shown or not.
  std::size_t PhotoCount() const { return photos_.size(); }
  // Photo `index`'s window; null for a photo that is not shown.
  TMainForm* Photo(std::size_t index) const { return photos_.at(index).window; }
  std::size_t ShownPhotoCount() const override;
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
  // Each path that loads becomes a new photo, each beside the one before
  // (the first beside `beside`, the current photo when null). One path
  // that does not load raises its own error; of several, those that do
  // not load are named in one error raised after the others are open,
  // each with its reason.
  void OpenPhotos(const std::vector<std::string>& paths, const TMainForm* beside = nullptr);
  // Closes one photo for good: its section goes, the later ones move down.
  // The last photo shown is never closed.
  void ClosePhoto(TMainForm& photo);

  // Visibility, every photo at once. Whether each photo with a window is
  // shown now, in order.
  std::vector<bool> PhotosShown() const;
  // Every photo shown by hand, the current one last.
  void ShowPhotos(bool bring_to_front);
  // The one way a photo is shown by hand (the icon, the hot key, the menu,
  // a later start): shown on top, and no rule (its tie, a full-screen
  // program) hides it again until another window comes to the front.
  void ShowPhotoByHand(TMainForm& photo, bool bring_to_front);
  void HidePhotos();
  // Every photo shown: all hide; any one hidden: all show.
  void ToggleAllPhotos();
  void HotKey();
  void BringForward();
  void Exit();

  // Giving way to full-screen programs (全画面では隠す) and photos tied to
  // a program (表示するプログラム): the option, saved in the settings file,
  // and which photos a rule hides now, kept in memory only.
  bool HidesForFullScreen() const { return foreground_.HidesForFullScreen(); }
  void SetHideForFullScreen(bool on);
  void CheckFullScreen();
  std::size_t GivenWayCount() const { return foreground_.GivenWayCount(); }
  // `program` empty unties the photo. Saved at once.
  void TiePhoto(TMainForm& photo, const std::string& program);
  // Whether the system's foreground changes are followed now: while a
  // photo is tied or photos give way to full-screen programs.
  bool WatchesForeground() const { return foreground_.Active(); }

  // A later start of the program hands over the paths it was given
  // (WM_COPYDATA): taken here, opened once the sender has its answer.
  bool ReceiveHandedPaths(const COPYDATASTRUCT& data);
  void OpenHandedPaths();
  void FreeClosedPhotos();

  // The program's parts.
  TrayPresence& Tray() { return tray_; }
  TempMenu& TemporaryMenu() { return temp_menu_; }
  StartupEntry& Startup() { return startup_; }
  AboutMenu& About() { return about_; }
  CaptureCommand& Capture() { return capture_; }
  ForegroundWatch& Foreground() { return foreground_; }
  // The items of the list of photos alive now, in the menu that opened
  // last and those an open menu may still use.
  std::size_t PhotoListItemCount() const { return photo_list_items_.size() + retired_list_items_.size(); }

 private:
  struct PhotoEntry {
    TMainForm* window = nullptr;       // null: not shown
    std::unique_ptr<TMainForm> owned;  // null for a photo made by the caller
    // Of a photo not shown: its values and its section as the file has it.
    SavedPhoto saved;
    GiveWayState give_way;
  };

  // PhotoHost: what the photos tell the program and ask of it.
  void Happened(TMainForm& photo, PhotoEvent event) override;
  const ProgramMenuItems& MenuItems() const override { return menu_items_; }
  std::vector<MenuItem*> PhotoListItems(TMainForm& photo) override;
  void TieChosen(TMainForm& photo, const std::string& program) override { TiePhoto(photo, program); }
  void FilesDropped(TMainForm& photo, std::vector<std::string> paths) override;
  std::vector<ScreenRect> OtherPhotoWindows(const TMainForm& photo) const override;
  void OpenPhotos(TMainForm& beside, const std::vector<std::string>& paths) override {
    OpenPhotos(paths, &beside);
  }
  void AddPastedPhoto(TMainForm& beside, PastedFile& pasted, Bitmap* picture) override;

  // The photo's window is made: with the first one come the program's own
  // window, its hot keys, and the icon.
  void PhotoWindowMade(TMainForm& photo);
  // The first photo, its window not made yet.
  std::unique_ptr<TMainForm> MakeFirstPhoto();
  // The first photo's creation: the program's start-up steps.
  void StartWith(TMainForm& first);
  void PhotoDestroyed(TMainForm& photo);
  // The photo's menu is about to open: the program's items as they are now.
  void MenuOpening(TMainForm& photo);
  // Every photo's menu laid out again with the program's items as they are.
  void ArrangeMenus();
  void ClickThroughChanged();
  // A plain click on a photo: the newest entry, or the version-check page.
  void OpenNewestEntry();
  // The photo chosen in the list made current, shown, brought to the front
  // and its menu opened; one photo shown alone.
  void ChoosePhoto(std::size_t index);
  void ShowAlone(TMainForm& photo);

  std::size_t IndexOf(const TMainForm& photo) const;
  PhotoEntry* EntryOf(const TMainForm& photo);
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
  std::unique_ptr<TMainForm> MakePhoto(const PhotoSettings& settings);
  // A photo made and loaded becomes one of the program's, the current one.
  TMainForm& TakeNewPhoto(std::unique_ptr<TMainForm> photo);
  // The file of a picture made a photo (pasted, captured): kept under its
  // name in "Pasted" and handed to `add` as the settings file names it,
  // relative to the program's folder. When no photo comes of it, the file
  // goes too.
  void AddPastedFile(PastedFile& pasted, const std::function<void(const std::string& name)>& add);
  // The part of the screen captured becomes a new photo in its place.
  void Captured(PastedFile& pasted, const CaptureRect& place);
  // The foreground hook set while a photo is tied or photos give way.
  void WatchForeground();
  std::vector<WatchedPhoto> WatchedPhotos();
  void FreeRetiredItems();

  std::string program_path_;
  SingleInstance* instance_;
  SettingsFile settings_;
  std::vector<PhotoEntry> photos_;
  TMainForm* current_ = nullptr;
  bool ended_ = false;
  bool starting_ = false;  // Start has not finished
  bool started_with_ = false;  // the first photo's start-up steps ran
  // What Start read before the first photo's window was made, for that
  // photo's start-up steps: the settings, and its picture where it read.
  struct ReadPicture {
    std::string path;
    Bitmap picture;
  };
  std::optional<SettingsContents> read_at_start_;
  std::optional<ReadPicture> first_picture_;
  std::vector<std::string> handed_paths_;
  // Windows of closed photos, destroyed but freed only once the message
  // that closed them is over.
  std::vector<std::unique_ptr<TMainForm>> closed_;
  // The list of photos' items, in the menu that opened last, and those of
  // earlier ones, which an open menu may still show or choose: freed once
  // no menu is open.
  std::vector<std::unique_ptr<MenuItem>> photo_list_items_;
  std::vector<std::unique_ptr<MenuItem>> retired_list_items_;

  TrayPresence tray_;
  TempMenu temp_menu_;
  StartupEntry startup_;
  AboutMenu about_;
  ForegroundWatch foreground_;
  CaptureCommand capture_;
  MenuItem exit_;
  ProgramMenuItems menu_items_;
  // Last, so that it goes first: its end ends the program while every
  // part of it is there.
  ProgramWindow window_{*this};
};

}  // namespace fenwisp
