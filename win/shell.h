// Shell services: opening an item with its default action, small shell
// icons, following shortcut (.lnk) chains, accepting dropped files, and
// reading a value from a file's version information. Texts and paths are
// UTF-8, as everywhere in the program.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <string_view>
#include <vector>

#include "win/com.h"
#include "win/handles.h"

namespace fenwisp {

// Opens a file, folder or address with the shell's default action for it
// (no verb, no owner window, shown normally). Whether the shell managed is
// not reported: the launch is asynchronous anyway. Call on the window thread:
// COM is entered there first (EnsureCom), as the shell's handlers expect.
// A path of MAX_PATH characters or more is given as ShellOpenablePath
// gives it; a path with "%" in it as a file URL (core/path_text.h's
// ShellOpenText), so that "%PATH%.txt" opens that file.
void OpenItem(const std::string& text);

// What the shell is given to open a path: the path itself, or, for a path
// of MAX_PATH characters or more (which the shell does not open, in either
// its plain or its "\\?\" form), the same path through its folders' short
// (8.3) names with the item's own name kept whole, since the shell chooses
// the program by that name's extension; only when that is still too long,
// the whole short form. Short names exist where the volume keeps them.
// Anything else (an address, a path with nothing there) comes back as it
// is.
std::wstring ShellOpenablePath(const std::wstring& path);

// The shell's small icon for a file or folder, or null when the shell knows
// nothing at that path (a missing file, or an empty path). Enters COM on the
// calling thread first, as the shell asks of callers that want an icon.
UniqueIcon GetSmallShellIcon(const std::string& path);

// The most shortcuts ResolveShortcut follows before giving up; it is what
// ends a cycle of shortcuts pointing at each other.
inline constexpr int kMaxShortcutHops = 32;

// Follows a chain of shortcut files to the item at its end.
//  - A path whose extension is not ".lnk" (any case) is returned unchanged,
//    whether or not anything is there.
//  - A .lnk path with no file at it (or a folder) gives "".
//  - A shortcut that cannot be read or has no target path gives "".
//  - A chain longer than kMaxShortcutHops (a cycle) gives "".
// The target need not exist: a shortcut to a deleted file resolves to the
// path where the file was. Enters COM on the calling thread at the first
// shortcut (EnsureCom); a shortcut read when COM cannot be had gives "".
std::string ResolveShortcut(const std::string& path);

// Lets the window receive WM_DROPFILES.
void AcceptDroppedFiles(HWND window);

// The paths of a WM_DROPFILES drop, in the order the shell reports them,
// each whole, however long. Finishes the drop: the handle is
// freed and must not be used again.
std::vector<std::string> DroppedFiles(HDROP drop);
// The same paths of a drop that stays its owner's (the clipboard's
// CF_HDROP): read, not finished.
std::vector<std::string> DropPaths(HDROP drop);

// The text at value_path (for instance
// "\\StringFileInfo\\041103A4\\FileVersion") in the version information of
// the file at path; "" when the file has none, it cannot be read, or the
// value is not there.
std::string ReadVersionValue(const std::string& path, std::string_view value_path);

}  // namespace fenwisp
