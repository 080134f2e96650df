// Every photo at once: hidden and shown by hand (the icon, the hot key,
// Escape, the menu, a later start's request to come forward), one photo
// alone, and the list of photos in each photo's menu, which makes the photo
// chosen current, shows it and opens its menu where it can be seen (so a
// photo that is empty, see-through or off screen can still be reached and
// closed).
#include "photo_window/main_form.h"
#include "photo_window/visibility_rules.h"
#include "program/program.h"
#include "temp_menu/caption_rules.h"
#include "win/application.h"

namespace fenwisp {

std::vector<bool> TProgram::PhotosShown() const {
  std::vector<bool> shown;
  for (const PhotoEntry& photo : photos_) {
    if (photo.window) shown.push_back(photo.window->Visible());
  }
  return shown;
}

// The current photo comes last, so it ends up in front of the others.
void TProgram::ShowPhotos(bool bring_to_front) {
  for (const PhotoEntry& photo : photos_) {
    if (photo.window && photo.window != current_) ShowPhotoByHand(*photo.window, false);
  }
  if (current_) ShowPhotoByHand(*current_, bring_to_front);
}

// Shown by hand, the photo's tie says shown too, so a window of Fenwisp's
// own coming to the front (the photo clicked) keeps it up.
void TProgram::ShowPhotoByHand(TMainForm& photo, bool bring_to_front) {
  if (PhotoEntry* entry = EntryOf(photo)) {
    entry->give_way.held_back = false;
    entry->give_way.tie_hides = false;
    entry->give_way.shown_by_hand = true;
  }
  photo.ShowOnTop(bring_to_front);
}

// Hidden by hand, no rule shows them again: only the user does.
void TProgram::HidePhotos() {
  for (PhotoEntry& photo : photos_) {
    photo.give_way.held_back = false;
    photo.give_way.shown_by_hand = false;
    if (photo.window && photo.window->Visible()) photo.window->Hide();
  }
}

// Every photo shown: all hide; any one hidden (ほかの写真を隠す, say): all
// show (visibility_rules.h).
void TProgram::ToggleAllPhotos() {
  if (fenwisp::ToggleAllPhotos(PhotosShown()) == ToggleAction::kHideAll) {
    HidePhotos();
  } else {
    ShowPhotos(true);
  }
}

// The hot key brings every photo back and opens the current one's menu at
// its centre.
void TProgram::HotKey() {
  if (!current_) return;
  ShowPhotos(false);
  SetForegroundWindow(current_->Handle());
  UpdateWindow(current_->Handle());
  RECT r;
  GetWindowRect(current_->Handle(), &r);
  current_->PumPopupMenu.Popup(r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2);
}

// Every photo shown, the current one in front. While a modal form is up
// (the About box) the photos take no input: that form comes forward
// instead.
void TProgram::BringForward() {
  if (!current_) return;
  if (!IsWindowEnabled(current_->Handle())) {
    const HWND box = GetLastActivePopup(GetWindow(current_->Handle(), GW_OWNER));
    if (IsWindowVisible(box)) SetForegroundWindow(box);
    return;
  }
  ShowPhotos(true);
}

// The message loop ends; every photo is saved as the program ends.
void TProgram::Exit() { App().Terminate(); }

// The list as the photos are now, made afresh each time a menu opens; the
// items of the last one may still be running (a photo chosen in it opens
// this menu), so they are retired, not freed.
std::vector<MenuItem*> TProgram::PhotoListItems(TMainForm& photo) {
  for (auto& item : photo_list_items_) retired_list_items_.push_back(std::move(item));
  photo_list_items_.clear();
  std::vector<MenuItem*> items;
  for (std::size_t i = 0; i < photos_.size(); ++i) {
    const PhotoEntry& entry = photos_[i];
    auto item = std::make_unique<MenuItem>(
        PhotoListCaption(entry.window ? entry.window->PhotoFileName : entry.saved.values.file_name));
    item->checked = entry.window == &photo;
    item->enabled = entry.window != nullptr;  // its file could not be read
    if (entry.window) item->image = entry.window->ListPicture();
    item->tag = static_cast<int>(i);
    item->on_click = [this](MenuItem& sender) { ChoosePhoto(static_cast<std::size_t>(sender.tag)); };
    items.push_back(item.get());
    photo_list_items_.push_back(std::move(item));
  }
  return items;
}

// The tag is the photo's index when the list was made; a photo closed since
// (from another menu) leaves nothing to choose.
void TProgram::ChoosePhoto(std::size_t index) {
  if (index >= photos_.size() || !photos_[index].window) return;
  TMainForm& photo = *photos_[index].window;
  SetCurrentPhoto(photo);
  ShowPhotoByHand(photo, true);
  photo.OpenMenuWhereSeen();
}

// The others are hidden by hand, as ウインドウを隠す hides them: no rule
// shows them again, only the user does.
void TProgram::ShowAlone(TMainForm& photo) {
  SetCurrentPhoto(photo);
  for (PhotoEntry& entry : photos_) {
    if (!entry.window || entry.window == &photo) continue;
    entry.give_way.held_back = false;
    entry.give_way.shown_by_hand = false;
    if (entry.window->Visible()) entry.window->Hide();
  }
  ShowPhotoByHand(photo, true);
}

std::vector<ScreenRect> TProgram::OtherPhotoWindows(const TMainForm& photo) const {
  std::vector<ScreenRect> others;
  for (const PhotoEntry& entry : photos_) {
    if (!entry.window || entry.window == &photo || !entry.window->Visible()) continue;
    RECT r{};
    if (GetWindowRect(entry.window->Handle(), &r)) others.push_back({r.left, r.top, r.right, r.bottom});
  }
  return others;
}

}  // namespace fenwisp
