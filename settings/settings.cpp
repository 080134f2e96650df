// The settings file beside the program: window position, colour key, photo
// path and the temp menu list.
#include "photo_window/main_form.h"
#include "platform/ansi.h"
#include "platform/ini_file.h"
#include "settings/setting_rules.h"

namespace fenwisp {

std::string TMainForm::SettingsPath() const {
  return ChangeFileExt(program_path_, ".ini", SystemLeadBytes());
}

void TMainForm::LoadSettings() {
  const IniFile ini(SettingsPath());
  SetTransparentColor(ini.ReadBool(kSectionWindow, kKeyTransparent, true));
  MnuTransparent.checked = TransparentColor();
  SetLeft(ini.ReadInteger(kSectionWindow, kKeyLeft, kDefaultLeft));
  SetTop(ini.ReadInteger(kSectionWindow, kKeyTop, kDefaultTop));
  PhotoFileName = ini.ReadString(kSectionPhoto, kKeyFileName,
                                 ChangeFileExt(program_path_, ".bmp", SystemLeadBytes()));
  // Entries whose file vanished are skipped; those found are renumbered
  // from 0. A key that is not there would read as "", no file: only the keys
  // there are read, since each read opens the file anew.
  const IniKeys temp_keys = ini.ReadKeys(kSectionTempMenu);
  for (int n = 0; n < kMaxTempMenuEntries; ++n) {
    if (!temp_keys.Has(TempMenuKey(n))) continue;
    std::string path = ini.ReadString(kSectionTempMenu, TempMenuKey(n), "");
    if (FileExists(path)) TempMenuFiles.Append(std::move(path));
  }
  SaveSettings();
}

// Every value goes to the file at once; the first write that fails raises
// its error and the rest of the save is skipped.
void TMainForm::SaveSettings() {
  IniFile ini(SettingsPath());
  ini.WriteString(kSectionPhoto, kKeyFileName, PhotoFileName);
  for (int i = 0; i < TempMenuFiles.Count(); ++i) {
    ini.WriteString(kSectionTempMenu, TempMenuKey(i), TempMenuFiles.Get(i));
  }
  // Keys beyond the list are removed, so entries that vanished or were cut
  // do not come back at the next start as duplicates. Removing a key that is
  // not there would change nothing: only those there are removed.
  const IniKeys temp_keys = ini.ReadKeys(kSectionTempMenu);
  for (int i = TempMenuFiles.Count(); i < kMaxTempMenuEntries; ++i) {
    if (temp_keys.Has(TempMenuKey(i))) ini.DeleteKey(kSectionTempMenu, TempMenuKey(i));
  }
  ini.WriteBool(kSectionWindow, kKeyTransparent, TransparentColor());
  ini.WriteInteger(kSectionWindow, kKeyLeft, Left());
  ini.WriteInteger(kSectionWindow, kKeyTop, Top());
}

}  // namespace fenwisp
