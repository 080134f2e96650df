// The one way a photo window reaches beyond itself: what it tells the
// program that has it, and the little it asks of it. The program
// (program/program.h) implements it; a photo knows nothing else of it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "photo_window/placement_rules.h"

namespace fenwisp {

class Bitmap;
class ImageList;
class MenuItem;
class PastedFile;
class TMainForm;

// The program's items in a photo's menu, each shown in its place among the
// photo's own (TMainForm::ArrangeMenu): the temp menu entries on top, with
// their icons, and the commands that act on the program.
struct ProgramMenuItems {
  ImageList* images = nullptr;
  std::vector<MenuItem*> top;
  MenuItem* capture = nullptr;
  MenuItem* hide = nullptr;
  MenuItem* startup = nullptr;
  MenuItem* hide_full_screen = nullptr;
  MenuItem* about = nullptr;
  MenuItem* exit = nullptr;
};

// What happened to a photo, as its window tells the program.
enum class PhotoEvent {
  kWindowMade,         // the window is there, its creation not yet over
  kCreated,            // its creation is over
  kDestroyed,          // its window went
  kClosedFromOutside,  // Alt+F4, taskkill without /F, a session tool
  kTouched,            // pressed, dragged, zoomed: the photo the hot key is about
  kMenuOpening,        // its menu is about to open
  kSettingsChanged,    // a value the settings file keeps changed
  kClickThroughChanged,
  kClicked,            // a plain click, no drag
  kHideAsked,          // Escape: every photo hides
  kHideOthersAsked,    // ほかの写真を隠す
  kCloseAsked,         // この写真を閉じる
};

class PhotoHost {
 public:
  virtual void Happened(TMainForm& photo, PhotoEvent event) = 0;

  // The program's items for the photo's menu, as they are now.
  virtual const ProgramMenuItems& MenuItems() const = 0;
  // The list of photos for the photo's menu, made afresh.
  virtual std::vector<MenuItem*> PhotoListItems(TMainForm& photo) = 0;
  // The 表示するプログラム choice: the program the photo is shown with, or
  // empty for always.
  virtual void TieChosen(TMainForm& photo, const std::string& program) = 0;
  // Files dropped on the photo, in the order the shell reports them.
  virtual void FilesDropped(TMainForm& photo, std::vector<std::string> paths) = 0;

  // Photos shown now, and the windows of the shown ones but `photo`.
  virtual std::size_t ShownPhotoCount() const = 0;
  virtual std::vector<ScreenRect> OtherPhotoWindows(const TMainForm& photo) const = 0;

  // The program's full path; a path as the settings file names it, made
  // full from the program's folder.
  virtual const std::string& ProgramPath() const = 0;
  virtual std::string FullPath(const std::string& path) const = 0;
  // New photos beside `beside`: pictures named by path (one that does not
  // load raises its error, several are named in one box), or a pasted
  // picture's file, its picture already read when given.
  virtual void OpenPhotos(TMainForm& beside, const std::vector<std::string>& paths) = 0;
  virtual void AddPastedPhoto(TMainForm& beside, PastedFile& pasted, Bitmap* picture) = 0;

 protected:
  ~PhotoHost() = default;
};

}  // namespace fenwisp
