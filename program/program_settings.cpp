// The settings file as the program has it: read into the photos, the temp
// menu list and the options at start, and each photo, shown or not, the
// list and the options written back at each save (settings/settings_file.h).
#include "photo_window/main_form.h"
#include "program/program.h"

namespace fenwisp {

// The first photo takes photo 0's values; the others are shown by
// ShowSavedPhotos, each kept as its section has it until then. Entries
// found of the temp menu list are numbered from 0 again.
void TProgram::LoadSettings() {
  SettingsContents contents = read_at_start_ ? std::move(*read_at_start_) : settings_.Read();
  read_at_start_.reset();
  photos_.front().window->ApplySettings(contents.photos.front().values);
  photos_.resize(1);
  for (std::size_t index = 1; index < contents.photos.size(); ++index) {
    PhotoEntry photo;
    photo.saved = std::move(contents.photos[index]);
    photos_.push_back(std::move(photo));
  }
  for (std::string& path : contents.temp_menu) temp_menu_.Files().Append(std::move(path));
  SetHideForFullScreen(contents.options.hide_full_screen);
  capture_.SetKey(contents.options.capture_key);
  SaveSettings();
}

void TProgram::SaveSettings() {
  std::vector<SavedPhoto> photos;
  for (const PhotoEntry& photo : photos_) {
    photos.push_back(photo.window ? SavedPhoto{photo.window->Settings(), std::nullopt} : photo.saved);
  }
  settings_.Write(photos, temp_menu_.Files(), {foreground_.HidesForFullScreen(), capture_.Key()});
}

}  // namespace fenwisp
