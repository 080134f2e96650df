/*
 * Lists running programs by walking the top-level windows, from window to process to program file.
 * ListWindow filters each window and gathers names and paths in a Listing that lives on
 * ProgramsWithWindows's stack for the length of the walk.
 */
#include "foreground/running_programs.h"

#include <algorithm>
#include <utility>

#include "core/path_text.h"
#include "foreground/full_screen_rules.h"
#include "foreground/tied_photo_rules.h"
#include "win/handles.h"
#include "win/system_library.h"
#include "win/wide.h"

namespace fenwisp {

namespace {

struct Listing {
  DWORD excluded;
  std::vector<std::pair<DWORD, std::string>> paths;  // each process looked up once
  std::vector<RunningProgram> programs;
};

BOOL CALLBACK ListWindow(HWND window, LPARAM param) {
  Listing& listing = *reinterpret_cast<Listing*>(param);
  DWORD process = 0;
  if (!IsWindowVisible(window) || GetWindowTextLengthW(window) == 0 ||
      !GetWindowThreadProcessId(window, &process) || process == listing.excluded || IsShellWindow(window) ||
      dwmapi::Cloaked(window)) {
    // TRUE even for a window passed over: FALSE would end the whole enumeration.
    return TRUE;
  }
  const auto known = std::find_if(listing.paths.begin(), listing.paths.end(),
                                  [process](const auto& p) { return p.first == process; });
  if (known != listing.paths.end()) return TRUE;
  std::string path = ProgramPathOfProcess(process);
  // Recorded even when the path is empty, so a process that cannot be opened is not tried again
  // for its next window.
  listing.paths.emplace_back(process, path);
  std::string name = ExtractFileName(path);
  if (name.empty()) return TRUE;
  // Compared by file name alone: C:\A\app.exe and C:\B\APP.EXE make one entry, with the path met
  // first.
  const bool listed = std::any_of(listing.programs.begin(), listing.programs.end(),
                                  [&name](const RunningProgram& p) { return SameProgramName(p.name, name); });
  if (!listed) listing.programs.push_back({std::move(name), std::move(path)});
  return TRUE;
}

}  // namespace

bool IsShellWindow(HWND window) {
  if (window == GetShellWindow() || window == GetDesktopWindow()) return true;
  wchar_t name[256] = L"";
  return GetClassNameW(window, name, 256) > 0 && IsShellClass(Utf8(name));
}

std::string ProgramPathOfProcess(DWORD process) {
  const UniqueHandle handle(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process));
  if (!handle) return {};
  // A path that fits gives a length below size, as the terminator is not counted; size itself thus
  // means too small, and 0 any other failure.
  const std::wstring path = GrowingBuffer([&](wchar_t* buffer, DWORD size) {
    DWORD length = size;
    if (QueryFullProcessImageNameW(handle.get(), 0, buffer, &length)) return length;
    return GetLastError() == ERROR_INSUFFICIENT_BUFFER ? size : DWORD{0};
  });
  return Utf8(path);
}

std::vector<RunningProgram> ProgramsWithWindows(DWORD excluded) {
  Listing listing{excluded, {}, {}};
  EnumWindows(&ListWindow, reinterpret_cast<LPARAM>(&listing));
  return std::move(listing.programs);
}

}  // namespace fenwisp
