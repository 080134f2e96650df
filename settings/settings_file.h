// The settings file beside the program, Fenwisp.ini: each photo's file,
// place, colour key, opacity, click-through, scale, a stopped animation,
// orientation, lock and the program it is tied to; the temp menu list; the
// program's options. One object for the program's life: the file is read
// once at start and held, each save writes only what changed into what it
// holds, and the file is read again only when something else changed it
// on the disk meanwhile.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "capture/capture_rules.h"
#include "settings/setting_rules.h"
#include "temp_menu/list_rules.h"

namespace fenwisp {

class IniFile;

// A photo as the file keeps it. One whose file could not be read at start
// has no window: it keeps its section as the file had it, unknown keys and
// all, written back under the number it has now.
struct SavedPhoto {
  PhotoSettings values;
  std::optional<std::vector<std::pair<std::string, std::string>>> kept;
};

// The program's options, each written only while it is not the default.
struct ProgramOptions {
  bool hide_full_screen = false;
  CaptureKey capture_key = kDefaultCaptureKey;
};

// What a start reads: photo 0 always (the program's default photo when the
// file names none), the temp menu entries whose files are there, the
// options.
struct SettingsContents {
  std::vector<SavedPhoto> photos;
  std::vector<std::string> temp_menu;
  ProgramOptions options;
};

class SettingsFile {
 public:
  // `program_path` is the running program's full path.
  explicit SettingsFile(std::string program_path);
  ~SettingsFile();
  SettingsFile(const SettingsFile&) = delete;
  SettingsFile& operator=(const SettingsFile&) = delete;

  const std::string& Path() const { return path_; }
  // A path from the settings file as it names a file: a relative one is
  // taken from the program's folder, not the current folder.
  std::string FullPath(const std::string& path) const;

  SettingsContents Read();
  // Writes every photo, shown or not, and the list; sections past the last
  // photo go. Only what changed is written: a save that changes nothing
  // leaves the file as it was, byte for byte. A write that fails raises
  // its error and the rest of the save is skipped.
  void Write(const std::vector<SavedPhoto>& photos, const TempMenuList& temp_menu, const ProgramOptions& options);

 private:
  // The file as last read or written, read again when it changed since.
  IniFile& Held();
  void Remember();
  void WriteOptions(const ProgramOptions& options);

  std::string program_path_;
  std::string path_;
  std::unique_ptr<IniFile> ini_;
  // The file's last write time and size when it was last read or written.
  std::optional<std::pair<std::uint64_t, std::uint64_t>> seen_;
};

}  // namespace fenwisp
