// The settings file beside the program: each photo's file, place, colour
// key, opacity, click-through, scale, a stopped animation, orientation and
// the program it is tied to, the temp menu list, and the program's options.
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
  s.locked = locked_;
  s.show_with = show_with_;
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
  SetLocked(s.locked);
  show_with_ = s.show_with;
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

namespace {

// Writes the settings' changes into the file held in memory: a value only
// where the file does not already say it. A file name that an older
// version wrote in full for a photo in the program's folder names the same
// file as its relative form: it is put relative only along with another
// change, so a start that changes nothing leaves the file as it was.
class SettingsWriter {
 public:
  SettingsWriter(IniFile& ini, const std::string& program_path) : ini_(ini), program_path_(program_path) {}

  void Write(const SettingWrite& change) {
    if (!change.value) {
      ini_.DeleteKey(change.section.c_str(), change.key);
      return;
    }
    const std::optional<std::string> now = ini_.Value(change.section.c_str(), change.key);
    if (now && *now != *change.value && RelativeToProgram(program_path_, *now) == *change.value) {
      made_relative_.push_back(change);
    } else if (!now || !SaysTheSame(change.key, *now, *change.value)) {
      ini_.WriteString(change.section.c_str(), change.key, *change.value);
    }
  }

  // The names put relative, when anything else changed.
  void Finish() {
    if (!ini_.Edited()) return;
    for (const SettingWrite& change : made_relative_) {
      ini_.WriteString(change.section.c_str(), change.key, *change.value);
    }
  }

 private:
  IniFile& ini_;
  const std::string& program_path_;
  std::vector<SettingWrite> made_relative_;
};

}  // namespace

// The file is read once and written once, and only when a value changed:
// a save that changes nothing leaves the file as it was, byte for byte, and
// a line that already says what would be written (LEFT=0300 for 300, a
// file name too long to read whole) stays as it is. A write that fails
// raises its error and the rest of the save is skipped.
// The first photo's file name, the list and the first photo's window keys
// come in the order a file of one photo has always had them.
void TProgram::SaveSettings() {
  IniFile ini(SettingsPath());
  SettingsWriter writer(ini, program_path_);
  // A photo in the program's folder, or below it, is named relative to it
  // (the sample photo as "Fenwisp.bmp"), so the folder can move with it.
  std::vector<PhotoSettings> values;
  for (const PhotoEntry& photo : photos_) {
    values.push_back(photo.window ? photo.window->Settings() : photo.settings);
    values.back().file_name = RelativeToProgram(program_path_, values.back().file_name);
  }
  if (!values.empty()) writer.Write(PhotoFileWrite(0, values[0]));
  for (int i = 0; i < TempMenuFiles.Count(); ++i) {
    const std::string key = TempMenuKey(i);
    writer.Write(SettingWrite{kSectionTempMenu, key.c_str(), TempMenuFiles.Get(i)});
  }
  // Keys beyond the list are removed, so entries that vanished or were cut
  // do not come back at the next start as duplicates.
  for (int i = TempMenuFiles.Count(); i < kMaxTempMenuEntries; ++i) {
    ini.DeleteKey(kSectionTempMenu, TempMenuKey(i));
  }
  for (std::size_t index = 0; index < photos_.size(); ++index) {
    const PhotoEntry& photo = photos_[index];
    if (index > 0 && !photo.window) {
      KeepSection(ini, PhotoSectionsOf(index).window, photo.kept);
      continue;
    }
    if (index > 0) writer.Write(PhotoFileWrite(index, values[index]));
    for (const SettingWrite& change : PhotoWindowWrites(index, values[index])) writer.Write(change);
    writer.Write(PhotoLockWrite(index, values[index]));
    writer.Write(PhotoTieWrite(index, values[index]));
  }
  for (std::size_t index = photos_.size(); ini.HasSection(PhotoSectionsOf(index).window); ++index) {
    ini.EraseSection(PhotoSectionsOf(index).window);
  }
  WriteOptions(ini);
  writer.Finish();
  ini.Flush();
}

// A photo not shown keeps its section as the file had it, unknown keys and
// all, under the number it has now.
void TProgram::KeepSection(IniFile& ini, const std::string& section,
                           const std::vector<std::pair<std::string, std::string>>& kept) {
  if (ini.Entries(section) == kept) return;
  ini.EraseSection(section);
  for (const auto& [key, text] : kept) ini.WriteString(section.c_str(), key, text);
}

// The program's options, each only while it is not the default; a section
// left with nothing in it goes.
void TProgram::WriteOptions(IniFile& ini) const {
  const CaptureKeyWrite key = CaptureKeySettingWrite(capture_key_, ini.ReadString(kSectionOptions, kKeyCaptureKey, ""));
  if (key.change && key.value) ini.WriteString(kSectionOptions, kKeyCaptureKey, *key.value);
  if (key.change && !key.value) ini.DeleteKey(kSectionOptions, kKeyCaptureKey);
  if (hide_full_screen_) {
    ini.WriteString(kSectionOptions, kKeyHideFullScreen, "1");
  } else {
    ini.DeleteKey(kSectionOptions, kKeyHideFullScreen);
    if (ini.HasSection(kSectionOptions) && ini.Entries(kSectionOptions).empty()) ini.EraseSection(kSectionOptions);
  }
}

}  // namespace fenwisp
