// Helpers for the Windows-side tests: a temporary folder, files in it, and
// the application object set up to collect errors instead of showing boxes.
#pragma once

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <functional>
#include <string>
#include <vector>

namespace fenwisp::test {

// A new empty folder under the temp path, removed with everything in it;
// given a name (any Unicode name), the folder has that name.
class TempDir {
 public:
  explicit TempDir(const std::string& name = {});
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "\\" + name; }

 private:
  std::string path_;
};

// Paths are UTF-8, as in the program.
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool MakeFolder(const std::string& path);

// A 24-bit BMP of the given size; pixel(x, y) gives 0xRRGGBB.
std::string MakeBmp24(int width, int height, unsigned (*pixel)(int x, int y));
// The same as a 24 or 32-bit file, stored bottom-up or top-down.
std::string MakeBmp(int bits, bool top_down, int width, int height, unsigned (*pixel)(int x, int y));

// Initialises the application object once and collects its errors.
std::vector<std::string>& CollectedErrors();

// An HDROP as the shell hands one to WM_DROPFILES: a DROPFILES header and
// then the paths in UTF-16, each NUL-ended, with one more NUL after the last.
HDROP MakeDrop(const std::vector<std::string>& paths);

// Runs the messages waiting for this thread.
void PumpMessages();

// Runs `work` as a window's message runs it, through a window procedure of
// the form layer: an error escaping it goes to the error box (collected).
void AsWindowMessage(const std::function<void()>& work);

// Records what the shell opens for files of one extension: while it lives,
// the extension's "open" command (open_recorder.exe, beside the tests)
// appends the path it was given, in UTF-8, to a log in the folder. Written to HKEY_CLASSES_ROOT itself: Wine 8's
// HKEY_CLASSES_ROOT does not show the current user's Software\Classes.
class OpenRecorder {
 public:
  OpenRecorder(const std::string& extension, const TempDir& folder);
  ~OpenRecorder();
  OpenRecorder(const OpenRecorder&) = delete;
  OpenRecorder& operator=(const OpenRecorder&) = delete;

  // The log so far: one line per file opened.
  std::string Recorded() const;
  // The log once it holds `lines` lines, or as it is after twenty seconds:
  // the shell starts the command on its own time, and a new Wine process
  // on a busy machine takes seconds.
  std::string WaitRecorded(int lines = 1) const;

 private:
  std::string extension_key_;
  std::string type_key_;
  std::string log_;
};

// Saves a shortcut file at link_path pointing at target, the way Explorer
// makes them (IShellLinkW::SetPath, then IPersistFile::Save).
bool MakeShortcut(const std::string& link_path, const std::string& target);

// A file in the folder of the running test program, where the build puts
// Fenwisp.exe and the small version test programs.
std::string BesideTests(const std::string& name);

// The short form of the project version ("1.01"), worked out another way
// than the program does (which cuts it out of the version text): the
// project's version numbers, formatted as numbers, the minor one with two
// digits.
std::string ProjectShortVersion();

// The Windows rule for a taskbar button: visible, and either
// WS_EX_APPWINDOW or unowned without WS_EX_TOOLWINDOW.
bool HasTaskbarButton(HWND window);

// A control's place in its parent's client area.
RECT PlaceInParent(HWND control);
// A window's text and its class's name, in UTF-8.
std::string WindowText(HWND window);
std::string ClassNameOf(HWND window);
// This thread's top-level windows of the window class `class_name`, in the
// order the system lists them.
std::vector<HWND> ThreadWindowsOfClass(const std::string& class_name);
// The program's own window (program/program_window.h) on this thread, for
// a test whose photo brings its program; null unless there is exactly one.
HWND OnlyProgramWindow();
// The font a control draws with.
LOGFONTW FontOf(HWND control);
// The extent of a control's text in the font it draws with.
SIZE TextExtent(HWND control);

// GDI objects this process holds now. On Windows that is GetGuiResources;
// under Wine, where GetGuiResources always answers 0, the live entries of
// the process's GDI handle table, which Wine maps at the PEB's
// GdiSharedHandleTable.
int LiveGdiObjects();

// A form of a test, ended through its own Destroy when it goes out of scope
// (or is deleted), as the application ends its forms: its FormDestroy runs
// while the whole form still exists, however the test ends.
template <class T>
class ScopedForm : public T {
 public:
  using T::T;
  ~ScopedForm() override { T::Destroy(); }
};

}  // namespace fenwisp::test
