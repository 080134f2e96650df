// The settings file beside the program: window position, colour key,
// opacity, click-through, scale and a stopped animation, photo path and the
// temp menu list.
#include "core/path_text.h"
#include "photo_window/main_form.h"
#include "win/ini_file.h"
#include "win/wide.h"
#include "settings/setting_rules.h"

namespace fenwisp {

std::string TMainForm::SettingsPath() const { return SettingsFilePath(program_path_); }

std::string TMainForm::BesideProgram(const std::string& path) const {
  return ResolveBesideProgram(program_path_, path);
}

void TMainForm::LoadSettings() {
  const IniFile ini(SettingsPath());
  const auto window_value = [&ini](const char* key) { return ini.ReadString(kSectionWindow, key, ""); };
  SetTransparentColor(ReadFlagSetting(window_value(kKeyTransparent), true));
  MnuTransparent.checked = TransparentColor();
  SetLeft(ReadIntegerSetting(window_value(kKeyLeft), kDefaultLeft));
  SetTop(ReadIntegerSetting(window_value(kKeyTop), kDefaultTop));
  SetOpacityPercent(ReadOpacitySetting(window_value(kKeyOpacity)));
  SetPhotoClickThrough(ReadClickThroughSetting(window_value(kKeyClickThrough)));
  SetScalePercent(ReadScaleSetting(window_value(kKeyScale)));
  animation_stopped_ = !ReadFlagSetting(window_value(kKeyAnimation), true);
  MnuStopAnimation.checked = animation_stopped_;
  // Kept as the file has it, a relative path included, so the file keeps
  // it that way; it is resolved where it is used. An empty value names no
  // photo: the default one.
  PhotoFileName = ini.ReadString(kSectionPhoto, kKeyFileName, "");
  if (PhotoFileName.empty()) PhotoFileName = ChangeFileExt(program_path_, ".bmp");
  // Entries whose file vanished are skipped; those found are renumbered
  // from 0.
  for (int n = 0; n < kMaxTempMenuEntries; ++n) {
    if (!ini.HasKey(kSectionTempMenu, TempMenuKey(n))) continue;
    std::string path = BesideProgram(ini.ReadString(kSectionTempMenu, TempMenuKey(n), ""));
    if (FileExists(path)) TempMenuFiles.Append(std::move(path));
  }
  SaveSettings();
}

// The file is read once and written once, and only when a value changed:
// a save that changes nothing leaves the file as it was, byte for byte. A
// write that fails raises its error and the rest of the save is skipped.
void TMainForm::SaveSettings() {
  IniFile ini(SettingsPath());
  ini.WriteString(kSectionPhoto, kKeyFileName, PhotoFileName);
  for (int i = 0; i < TempMenuFiles.Count(); ++i) {
    ini.WriteString(kSectionTempMenu, TempMenuKey(i), TempMenuFiles.Get(i));
  }
  // Keys beyond the list are removed, so entries that vanished or were cut
  // do not come back at the next start as duplicates.
  for (int i = TempMenuFiles.Count(); i < kMaxTempMenuEntries; ++i) {
    ini.DeleteKey(kSectionTempMenu, TempMenuKey(i));
  }
  ini.WriteBool(kSectionWindow, kKeyTransparent, TransparentColor());
  ini.WriteInteger(kSectionWindow, kKeyLeft, Left());
  ini.WriteInteger(kSectionWindow, kKeyTop, Top());
  // Written only while they differ from the default, so a file that never
  // used them stays as it always was.
  if (OpacityPercent() != kDefaultOpacity) {
    ini.WriteInteger(kSectionWindow, kKeyOpacity, OpacityPercent());
  } else {
    ini.DeleteKey(kSectionWindow, kKeyOpacity);
  }
  if (ClickThrough() != kDefaultClickThrough) {
    ini.WriteBool(kSectionWindow, kKeyClickThrough, ClickThrough());
  } else {
    ini.DeleteKey(kSectionWindow, kKeyClickThrough);
  }
  if (ScalePercent() != kDefaultScale) {
    ini.WriteInteger(kSectionWindow, kKeyScale, ScalePercent());
  } else {
    ini.DeleteKey(kSectionWindow, kKeyScale);
  }
  if (animation_stopped_) {
    ini.WriteBool(kSectionWindow, kKeyAnimation, false);
  } else {
    ini.DeleteKey(kSectionWindow, kKeyAnimation);
  }
  ini.Flush();
}

}  // namespace fenwisp
