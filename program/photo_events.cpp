// What the photos tell the program (PhotoHost::Happened, drops, a plain
// click), and the program's items in every photo's menu as they are when
// a menu opens.
#include <algorithm>

#include "photo_window/main_form.h"
#include "photo_window/visibility_rules.h"
#include "program/program.h"

namespace fenwisp {

void TProgram::ClickThroughChanged() {
  tray_.SetClickThrough(std::any_of(photos_.begin(), photos_.end(), [](const PhotoEntry& p) {
    return p.window && p.window->ClickThrough();
  }));
}

void TProgram::ArrangeMenus() {
  menu_items_.top = temp_menu_.Items();
  for (const PhotoEntry& photo : photos_) {
    if (photo.window) photo.window->ArrangeMenu(menu_items_);
  }
}

// The start-up check shows the registry as it is now; the photo then sets
// its own items and lays out its menu with these.
void TProgram::MenuOpening(TMainForm& photo) {
  FreeRetiredItems();
  tray_.SetAllShown(fenwisp::ToggleAllPhotos(PhotosShown()) == ToggleAction::kHideAll);
  startup_.MenuOpening();
  capture_.MenuOpening();
  // The programs running now, unless a menu is still open: its items stay
  // as they are until it closes.
  if (!PopupMenu::AnyOpen()) {
    std::vector<std::string> names;
    std::vector<std::shared_ptr<const UniqueBitmap>> icons;
    foreground_.ListPrograms(photo.ShowWith(), names, icons);
    photo.BuildShowWithMenu(names, icons);
  }
}

void TProgram::FreeRetiredItems() {
  temp_menu_.MenuOpening();
  if (!PopupMenu::AnyOpen()) retired_list_items_.clear();
}

void TProgram::Happened(TMainForm& photo, PhotoEvent event) {
  switch (event) {
    case PhotoEvent::kWindowMade:
      PhotoWindowMade(photo);
      break;
    case PhotoEvent::kCreated:
      if (!started_with_ && !photos_.empty() && photos_.front().window == &photo) StartWith(photo);
      break;
    case PhotoEvent::kDestroyed:
      PhotoDestroyed(photo);
      break;
    case PhotoEvent::kClosedFromOutside:
      Exit();
      break;
    case PhotoEvent::kTouched:
      SetCurrentPhoto(photo);
      break;
    case PhotoEvent::kMenuOpening:
      MenuOpening(photo);
      break;
    case PhotoEvent::kSettingsChanged:
      SaveSettings();
      break;
    case PhotoEvent::kClickThroughChanged:
      ClickThroughChanged();
      break;
    case PhotoEvent::kClicked:
      OpenNewestEntry();
      break;
    case PhotoEvent::kHideAsked:
      HidePhotos();
      break;
    case PhotoEvent::kHideOthersAsked:
      ShowAlone(photo);
      break;
    case PhotoEvent::kCloseAsked:
      ClosePhoto(photo);
      break;
  }
}

// Dropped on any photo, the files join the one list, which is saved at
// once: a program killed after a drop must not lose what the user just
// dropped.
void TProgram::FilesDropped(TMainForm&, std::vector<std::string> paths) {
  temp_menu_.Drop(std::move(paths));
  SaveSettings();
}

void TProgram::OpenNewestEntry() {
  if (!temp_menu_.OpenNewest()) about_.OpenVersionPage();
}

}  // namespace fenwisp
