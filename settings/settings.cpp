// The settings file beside the program: each photo's file, place, colour
// key, opacity, click-through, scale, a stopped animation and orientation,
// the temp menu list, and the program's options.
#include "core/path_text.h"
#include "photo_window/main_form.h"
#include "program/program.h"
#include "settings/setting_rules.h"
#include "win/ini_file.h"
#include "win/wide.h"

namespace fenwisp {

std::string TProgram::SettingsPath() const { return SettingsFilePath(program_path_); }

std::string TProgram::BesideProgram(const std::string& path) const {
  return ResolveBesideProgram(program_path_, path);
}

PhotoSettings TMainForm::Settings() const {
  PhotoSettings s;
  s.file_name = PhotoFileName;
  s.left = Left();
  s.top = Top();
  s.transparent = TransparentColor();
  s.opacity = OpacityPercent();
  s.click_through = ClickThrough();
  s.scale = ScalePercent();
  s.animation_stopped = animation_stopped_;
  s.orientation = orientation_;
  return s;
}

// The file name is kept as the file has it, a relative path included, so
// the file keeps it that way; it is resolved where it is used.
void TMainForm::ApplySettings(const PhotoSettings& s) {
  SetTransparentColor(s.transparent);
  MnuTransparent.checked = s.transparent;
  SetLeft(s.left);
  SetTop(s.top);
  SetOpacityPercent(s.opacity);
  SetPhotoClickThrough(s.click_through);
  SetScalePercent(s.scale);
  animation_stopped_ = s.animation_stopped;
  MnuStopAnimation.checked = s.animation_stopped;
  orientation_ = s.orientation;
  PhotoFileName = s.file_name;
}

void TProgram::LoadSettings() {
  const IniFile ini(SettingsPath());
  const SettingLookup value = [&ini](const std::string& section, const char* key) {
    return ini.ReadString(section.c_str(), key, "");
  };
  const std::string default_photo = ChangeFileExt(program_path_, ".bmp");
  photos_.front().window->ApplySettings(ReadPhotoSettings(0, value, default_photo));
  // The others are shown by ShowSavedPhotos; until then each is kept as
  // its section has it. The sections are numbered without gaps.
  photos_.resize(1);
  for (std::size_t index = 1; ini.HasSection(PhotoSectionsOf(index).window); ++index) {
    PhotoEntry photo;
    photo.settings = ReadPhotoSettings(index, value, default_photo);
    photo.kept = ini.Entries(PhotoSectionsOf(index).window);
    photos_.push_back(std::move(photo));
  }
  // Entries whose file vanished are skipped; those found are renumbered
  // from 0.
  for (int n = 0; n < kMaxTempMenuEntries; ++n) {
    if (!ini.HasKey(kSectionTempMenu, TempMenuKey(n))) continue;
    std::string path = BesideProgram(ReadTextSetting(ini.ReadString(kSectionTempMenu, TempMenuKey(n), "")));
    if (FileExists(path)) TempMenuFiles.Append(std::move(path));
  }
  SetHideForFullScreen(ReadHideFullScreenSetting(ini.ReadString(kSectionOptions, kKeyHideFullScreen, "")));
  SetCaptureHotKey(ReadCaptureKeySetting(ini.ReadString(kSectionOptions, kKeyCaptureKey, "")));
  SaveSettings();
}

// The file is read once and written once, and only when a value changed:
// a save that changes nothing leaves the file as it was, byte for byte, and
// a line that already says what would be written (LEFT=0300 for 300, a
// file name too long to read whole) stays as it is. A write that fails
// raises its error and the rest of the save is skipped.
// The first photo's file name, the list and the first photo's window keys
// come in the order a file of one photo has always had them.
void TProgram::SaveSettings() {
  IniFile ini(SettingsPath());
  const auto write = [&ini](const SettingWrite& change) {
    if (change.value) {
      const std::optional<std::string> now = ini.Value(change.section.c_str(), change.key);
      if (!now || !SaysTheSame(change.key, *now, *change.value)) {
        ini.WriteString(change.section.c_str(), change.key, *change.value);
      }
    } else {
      ini.DeleteKey(change.section.c_str(), change.key);
    }
  };
  std::vector<PhotoSettings> values;
  for (const PhotoEntry& photo : photos_) {
    values.push_back(photo.window ? photo.window->Settings() : photo.settings);
  }
  if (!values.empty()) write(PhotoFileWrite(0, values[0]));
  for (int i = 0; i < TempMenuFiles.Count(); ++i) {
    const std::string key = TempMenuKey(i);
    write(SettingWrite{kSectionTempMenu, key.c_str(), TempMenuFiles.Get(i)});
  }
  // Keys beyond the list are removed, so entries that vanished or were cut
  // do not come back at the next start as duplicates.
  for (int i = TempMenuFiles.Count(); i < kMaxTempMenuEntries; ++i) {
    ini.DeleteKey(kSectionTempMenu, TempMenuKey(i));
  }
  for (std::size_t index = 0; index < photos_.size(); ++index) {
    const PhotoEntry& photo = photos_[index];
    const std::string section = PhotoSectionsOf(index).window;
    if (index > 0 && !photo.window) {
      // A photo not shown keeps its section as the file had it, unknown
      // keys and all, under the number it has now.
      if (ini.Entries(section) != photo.kept) {
        ini.EraseSection(section);
        for (const auto& [key, text] : photo.kept) ini.WriteString(section.c_str(), key, text);
      }
      continue;
    }
    if (index > 0) write(PhotoFileWrite(index, values[index]));
    for (const SettingWrite& change : PhotoWindowWrites(index, values[index])) write(change);
  }
  for (std::size_t index = photos_.size(); ini.HasSection(PhotoSectionsOf(index).window); ++index) {
    ini.EraseSection(PhotoSectionsOf(index).window);
  }
  // The program's options, each only while it is not the default; a
  // section left with nothing in it goes.
  const CaptureKeyWrite key = CaptureKeySettingWrite(capture_key_, ini.ReadString(kSectionOptions, kKeyCaptureKey, ""));
  if (key.change && key.value) ini.WriteString(kSectionOptions, kKeyCaptureKey, *key.value);
  if (key.change && !key.value) ini.DeleteKey(kSectionOptions, kKeyCaptureKey);
  if (hide_full_screen_) {
    ini.WriteString(kSectionOptions, kKeyHideFullScreen, "1");
  } else {
    ini.DeleteKey(kSectionOptions, kKeyHideFullScreen);
    if (ini.HasSection(kSectionOptions) && ini.Entries(kSectionOptions).empty()) ini.EraseSection(kSectionOptions);
  }
  ini.Flush();
}

}  // namespace fenwisp
