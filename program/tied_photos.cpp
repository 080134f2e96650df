// Giving way to full-screen programs and photos tied to a program, as the
// program has them: the window in front is followed by its
// ForegroundWatch (foreground/foreground_watch.h) while a photo is tied or
// the option is on, over the photos' windows and what it keeps of each.
#include <algorithm>

#include "photo_window/main_form.h"
#include "program/program.h"

namespace fenwisp {

TProgram::PhotoEntry* TProgram::EntryOf(const TMainForm& photo) {
  const std::size_t index = IndexOf(photo);
  return index < photos_.size() ? &photos_[index] : nullptr;
}

std::vector<WatchedPhoto> TProgram::WatchedPhotos() {
  std::vector<WatchedPhoto> watched;
  for (PhotoEntry& photo : photos_) {
    const HWND window = photo.window ? photo.window->Handle() : nullptr;
    watched.push_back({window, photo.window ? photo.window->ShowWith() : std::string(), &photo.give_way});
  }
  return watched;
}

// On, the window in front now is looked at at once; off, every photo that
// gave way comes back (but those their tie hides).
void TProgram::SetHideForFullScreen(bool on) {
  foreground_.SetHideForFullScreen(on);
  WatchForeground();
  CheckFullScreen();
}

void TProgram::WatchForeground() {
  if (ended_) return;
  foreground_.Watch(std::any_of(photos_.begin(), photos_.end(), [](const PhotoEntry& p) {
    return p.window && !p.window->ShowWith().empty();
  }));
}

void TProgram::CheckFullScreen() {
  if (!ended_) foreground_.Look();
}

// Chosen in the photo's menu, a window of Fenwisp's own is in front: the
// photo stays as it is until another program's comes there (one its old
// tie hid comes back).
void TProgram::TiePhoto(TMainForm& photo, const std::string& program) {
  photo.SetShowWith(program);
  if (PhotoEntry* entry = EntryOf(photo)) entry->give_way.tie_hides = false;
  WatchForeground();
  CheckFullScreen();
  SaveSettings();
}

}  // namespace fenwisp
