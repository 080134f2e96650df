// One running copy per settings file. A second start with the same
// settings file brings the running copy's window forward and ends; copies
// with settings files of their own (other folders) run side by side.
//
// Nothing here trusts a window title or class, which any program can copy:
// - A mutex of the session, named from a hash of the settings file's
//   normalised path, is held by the running copy for its whole life. The
//   system releases it when that copy ends however it ends, so a copy that
//   crashed never keeps a later start from running (the later start finds
//   the mutex gone, or abandoned, and takes it).
// - A file mapping named from the same hash, made by the mutex's holder
//   only, holds that copy's process id and the window it brings forward. A
//   later start sends its request to that window only after the system
//   confirms that the window belongs to that process.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "win/handles.h"

namespace fenwisp {

// The message a later start sends to the running copy's window: come
// forward (shown if hidden). Registered once per session.
UINT BringForwardMessage();

// The tag of the WM_COPYDATA block in which a later start hands the running
// copy the paths it was given (core/handed_paths.h), "FWOP".
inline constexpr ULONG_PTR kHandedPathsTag = 0x46574F50;

class SingleInstance {
 public:
  // The settings file's path (UTF-8) as the program builds it; it is
  // normalised here (full path, links and short names resolved, letter
  // case folded).
  explicit SingleInstance(const std::string& settings_path);

  // True when this copy is the one to run: no other copy holds the
  // settings file, or the one that did has ended. Otherwise the running
  // copy's window has been asked to come forward (or, if that copy is still
  // starting and has no window after `wait_ms`, nothing is asked), and this
  // copy should end at once, writing nothing. When the system refuses the
  // mutex altogether the copy runs, as it would without this guard.
  bool Claim(DWORD wait_ms = 1500) { return Claim({}, wait_ms); }
  // The same for a start given paths (full ones) to open: when another
  // copy runs, they are handed to it instead of asking it to come forward.
  bool Claim(const std::vector<std::string>& paths, DWORD wait_ms = 1500);

  // The running copy: names the window that later starts bring forward.
  void Publish(HWND window);

  // The normalised path whose hash names the objects (for tests).
  const std::string& Key() const { return key_; }

 private:
  bool TakeMutex();
  bool AskRunningCopy(const std::vector<std::string>& paths);

  std::string key_;
  // Members go in the reverse order: the published window (view and
  // mapping) before the mutex is released, so a start in between waits for
  // the mutex rather than asking a window that is about to go.
  UniqueHandle mutex_;
  HeldMutex held_;
  UniqueHandle mapping_;
  UniqueView view_;
};

// A path (UTF-8) as the system names the file, in UTF-8: full, the
// folder's links, short names and drive mappings resolved where the system
// can say, upper-cased as the file system compares names. The file itself
// need not exist; its folder should.
std::string NormalisedPath(const std::string& path);

}  // namespace fenwisp
