#include "settings/settings_file.h"

#include <windows.h>

#include "core/path_text.h"
#include "win/ini_file.h"
#include "win/wide.h"

namespace fenwisp {

namespace {

// The file's last write time and size; nothing while it is not there.
std::optional<std::pair<std::uint64_t, std::uint64_t>> FileStamp(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  const auto time = (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
  const auto size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
  return std::make_pair(time, size);
}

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

// A photo not shown keeps its section as the file had it, unknown keys and
// all, under the number it has now.
void KeepSection(IniFile& ini, const std::string& section,
                 const std::vector<std::pair<std::string, std::string>>& kept) {
  if (ini.Entries(section) == kept) return;
  ini.EraseSection(section);
  for (const auto& [key, text] : kept) ini.WriteString(section.c_str(), key, text);
}

}  // namespace

SettingsFile::SettingsFile(std::string program_path)
    : program_path_(std::move(program_path)), path_(SettingsFilePath(program_path_)) {}

SettingsFile::~SettingsFile() = default;

std::string SettingsFile::FullPath(const std::string& path) const {
  return ResolveBesideProgram(program_path_, path);
}

IniFile& SettingsFile::Held() {
  if (!ini_ || FileStamp(path_) != seen_) {
    ini_ = std::make_unique<IniFile>(path_);
    Remember();
  }
  return *ini_;
}

void SettingsFile::Remember() { seen_ = FileStamp(path_); }

SettingsContents SettingsFile::Read() {
  const IniFile& ini = Held();
  const SettingLookup value = [&ini](const std::string& section, const char* key) {
    return ini.ReadString(section.c_str(), key, "");
  };
  const std::string default_photo = ChangeFileExt(program_path_, ".bmp");
  SettingsContents contents;
  contents.photos.push_back({ReadPhotoSettings(0, value, default_photo), std::nullopt});
  // The sections are numbered without gaps.
  for (std::size_t index = 1; ini.HasSection(PhotoSectionsOf(index).window); ++index) {
    contents.photos.push_back({ReadPhotoSettings(index, value, default_photo), ini.Entries(PhotoSectionsOf(index).window)});
  }
  // Entries whose file vanished are skipped.
  for (int n = 0; n < kMaxTempMenuEntries; ++n) {
    if (!ini.HasKey(kSectionTempMenu, TempMenuKey(n))) continue;
    std::string path = FullPath(ReadTextSetting(ini.ReadString(kSectionTempMenu, TempMenuKey(n), "")));
    if (FileExists(path)) contents.temp_menu.push_back(std::move(path));
  }
  contents.options.hide_full_screen =
      ReadHideFullScreenSetting(ini.ReadString(kSectionOptions, kKeyHideFullScreen, ""));
  contents.options.capture_key = ReadCaptureKeySetting(ini.ReadString(kSectionOptions, kKeyCaptureKey, ""));
  return contents;
}

// A line that already says what would be written (LEFT=0300 for 300, a
// file name too long to read whole) stays as it is. The first photo's file
// name, the list and the first photo's window keys come in the order a
// file of one photo has always had them. A photo in the program's folder,
// or below it, is named relative to it (the sample photo as
// "Fenwisp.bmp"), so the folder can move with it.
void SettingsFile::Write(const std::vector<SavedPhoto>& photos, const TempMenuList& temp_menu,
                         const ProgramOptions& options) {
  IniFile& ini = Held();
  SettingsWriter writer(ini, program_path_);
  std::vector<PhotoSettings> values;
  for (const SavedPhoto& photo : photos) {
    values.push_back(photo.values);
    values.back().file_name = RelativeToProgram(program_path_, values.back().file_name);
  }
  if (!values.empty()) writer.Write(PhotoFileWrite(0, values[0]));
  for (int i = 0; i < temp_menu.Count(); ++i) {
    const std::string key = TempMenuKey(i);
    writer.Write(SettingWrite{kSectionTempMenu, key.c_str(), temp_menu.Get(static_cast<std::size_t>(i))});
  }
  // Keys beyond the list are removed, so entries that vanished or were cut
  // do not come back at the next start as duplicates.
  for (int i = temp_menu.Count(); i < kMaxTempMenuEntries; ++i) {
    ini.DeleteKey(kSectionTempMenu, TempMenuKey(i));
  }
  for (std::size_t index = 0; index < photos.size(); ++index) {
    if (index > 0 && photos[index].kept) {
      KeepSection(ini, PhotoSectionsOf(index).window, *photos[index].kept);
      continue;
    }
    if (index > 0) writer.Write(PhotoFileWrite(index, values[index]));
    for (const SettingWrite& change : PhotoWindowWrites(index, values[index])) writer.Write(change);
    writer.Write(PhotoLockWrite(index, values[index]));
    writer.Write(PhotoTieWrite(index, values[index]));
  }
  for (std::size_t index = photos.size(); ini.HasSection(PhotoSectionsOf(index).window); ++index) {
    ini.EraseSection(PhotoSectionsOf(index).window);
  }
  WriteOptions(options);
  writer.Finish();
  const bool edited = ini.Edited();
  ini.Flush();
  if (edited) Remember();
}

// A section left with nothing in it goes.
void SettingsFile::WriteOptions(const ProgramOptions& options) {
  IniFile& ini = *ini_;
  const CaptureKeyWrite key =
      CaptureKeySettingWrite(options.capture_key, ini.ReadString(kSectionOptions, kKeyCaptureKey, ""));
  if (key.change && key.value) ini.WriteString(kSectionOptions, kKeyCaptureKey, *key.value);
  if (key.change && !key.value) ini.DeleteKey(kSectionOptions, kKeyCaptureKey);
  if (options.hide_full_screen) {
    ini.WriteString(kSectionOptions, kKeyHideFullScreen, "1");
  } else {
    ini.DeleteKey(kSectionOptions, kKeyHideFullScreen);
    if (ini.HasSection(kSectionOptions) && ini.Entries(kSectionOptions).empty()) ini.EraseSection(kSectionOptions);
  }
}

}  // namespace fenwisp
