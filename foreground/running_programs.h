// The programs behind windows: the program file a window's process runs,
// and the programs that show a window now, as the 表示するプログラム
// submenu lists them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace fenwisp {

// The shell's desktop or one of its taskbars (foreground/full_screen_rules.h's
// IsShellClass), or the desktop window itself.
bool IsShellWindow(HWND window);

// The full path of the program file the process runs, or "" when the
// system does not tell (the process ended, or it is not allowed to).
std::string ProgramPathOfProcess(DWORD process);

struct RunningProgram {
  std::string name;  // its file's name, "notepad.exe"
  std::string path;  // the whole path, for its icon
};

// The programs with a top-level window that is visible now and has a
// title, but process `excluded`'s (Fenwisp's own) and the shell's desktop
// and taskbar: one entry per program file, in the order the windows come.
std::vector<RunningProgram> ProgramsWithWindows(DWORD excluded);

}  // namespace fenwisp
