// fwprobe: reads and pokes Fenwisp's windows from another process of the
// same Wine session, through Win32, for the end-to-end tests. Prints
// "key=value" lines in UTF-8, whatever the system's code page: texts are
// read through the Unicode ("W") calls.
//
//   fwprobe main           the photo window: place, size, styles, colour key
//   fwprobe modules        the DLLs loaded in the program's process
//   fwprobe windows        every top-level window of the program, with the
//                          taskbar rule's verdict for each
//   fwprobe box            the error box's text, if one is up
//   fwprobe box-ok         presses the error box's OK button
//   fwprobe about          the About box: the window, its client area's
//                          screen origin, a screen point on its close
//                          button, and each control's class, text, place
//                          in the client area and style
//   fwprobe menu           the open popup menu: place and items
//   fwprobe menu-items     the open popup menu's items as Fenwisp's own
//                          process reads them, and its ANSI code page
//   fwprobe dialog         the open-file dialog: caption, file types, X window
//   fwprobe tooltip        the text of the tooltip showing now, of any program
//   fwprobe hold-hotkey S  holds Ctrl+Alt+Enter for S seconds, as another
//                          program might
//   fwprobe backdrop X Y W H RRGGBB S
//                          a plain window of one colour at (X, Y), W x H,
//                          for S seconds, below the photo as any other
//                          program's window: prints "ready=1", then a line
//                          for every button it gets ("left_down=x,y",
//                          "left_up=x,y", "right_down=x,y", "right_up=x,y",
//                          client coordinates)
//   fwprobe front KIND S   another program's window brought to the front
//                          for S seconds or until it is closed, when the
//                          probe ends: KIND "popup", borderless and the
//                          size of the first monitor (a game, a video
//                          shown full screen), "grows", borderless and
//                          small, grown to that size two seconds later,
//                          "maximised", a window with a title bar,
//                          maximised, or "window", a plain one with a
//                          title bar at the bottom right of the screen;
//                          prints "ready=1" and "hwnd=<handle>". It
//                          reports its coming to the front, its growing
//                          and its end to the system's event hooks itself,
//                          as Windows does and Wine 8 does not. Copies of
//                          fwprobe.exe under other names in standins/
//                          stand for other programs
//   fwprobe raise HWND     such a window comes to the front again, as a
//                          click on it brings it, and says so
//   fwprobe close          closes the photo window as the user would
//   fwprobe sync           returns once the photo window's thread has
//                          handled what it was handling (a message sent to
//                          it waits for that): a change it was making, such
//                          as its settings file, is then made
//   fwprobe close-class C [T]  posts WM_CLOSE to the program's top-level
//                          windows of class C (and title T), as taskkill
//                          without /F does
//   fwprobe char HEX       gives the photo window a typed character
//                          (WM_CHAR), one UTF-16 unit given in hex, and
//                          returns once the window has handled it
//   fwprobe endsession N   sends the end-of-session message with wParam N
//                          to the program's own window
//   fwprobe displaychange  sends the photo window the message Windows sends
//                          every window when the displays change
//   fwprobe frozen         the frozen screen of a capture, while it is up
//   fwprobe mains          every photo window of any copy: count, then each
//                          one's hwnd, process id, visibility and program
//   fwprobe clip-put K PATH  puts the file at PATH on the clipboard, as
//                          another program copies a picture: K "png" puts
//                          its bytes in the registered "PNG" format, K "dib"
//                          a BMP file's bytes after its file header as
//                          CF_DIB
//   fwprobe clip-read PATH  what the clipboard holds: "png=<bytes>" (the
//                          "PNG" format, also written to the file PATH),
//                          "dib=W,H,BITS" and "dibv5=W,H,BITS,ALPHAMASK"
//                          from their headers, "file=<path>" for each path
//                          of CF_HDROP
//   fwprobe serve          the commands above but backdrop, front and hold-hotkey,
//                          one per line of standard input: the program's
//                          Windows path (or nothing), a tab, the command
//                          and its arguments separated by tabs, in UTF-8.
//                          Each answer ends with a line "end=<exit code>".
//                          A test asks many questions: one process answers
//                          them all, where each run of its own costs a
//                          start of a Windows program.
//
// With FENWISP_PROBE_EXE set to a program's Windows path, the commands
// address the photo window of that copy only (copies in other folders run
// side by side).
#include <windows.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "win/dib.h"
#include "win/wide.h"

namespace {

using fenwisp::Utf8;
using fenwisp::Wide;

std::string WindowText(HWND w) {
  wchar_t text[4096] = L"";
  GetWindowTextW(w, text, 4096);
  return Utf8(text);
}

std::string ClassOf(HWND w) {
  wchar_t cls[256] = L"";
  GetClassNameW(w, cls, 256);
  return Utf8(cls);
}

// The full path of the program a window's process runs, or "".
std::wstring ProgramOf(HWND w) {
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!process) return {};
  std::wstring path(32768, L'\0');
  DWORD size = static_cast<DWORD>(path.size());
  if (!QueryFullProcessImageNameW(process, 0, path.data(), &size)) size = 0;
  CloseHandle(process);
  path.resize(size);
  return path;
}

// The program whose photo window the commands address; empty: any copy's.
std::wstring g_exe;

HWND FindMainWindow() {
  HWND w = nullptr;
  while ((w = FindWindowExW(nullptr, w, L"FenwispForm", L"MainForm")) != nullptr) {
    if (g_exe.empty() || lstrcmpiW(ProgramOf(w).c_str(), g_exe.c_str()) == 0) return w;
  }
  return nullptr;
}
// The program's own hidden window (the hot keys, later starts, the end of
// the session), of the process whose photo window the commands address.
HWND FindProgramWindow() {
  HWND main = FindMainWindow();
  if (!main) return nullptr;
  DWORD pid = 0;
  GetWindowThreadProcessId(main, &pid);
  HWND w = nullptr;
  while ((w = FindWindowExW(nullptr, w, L"FenwispProgram", nullptr)) != nullptr) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner == pid) return w;
  }
  return nullptr;
}
HWND FindAboutBox() { return FindWindowW(L"FenwispForm", L"バージョン情報"); }

HWND FindErrorBox() {
  // A dialog box captioned with the application title, of the program's process.
  HWND main = FindMainWindow();
  DWORD pid = 0;
  if (main) GetWindowThreadProcessId(main, &pid);
  HWND box = nullptr;
  while ((box = FindWindowExW(nullptr, box, L"#32770", L"Fenwisp")) != nullptr) {
    DWORD box_pid = 0;
    GetWindowThreadProcessId(box, &box_pid);
    if (!pid || box_pid == pid) return box;
  }
  return nullptr;
}

// The Windows rule for a taskbar button: visible, and either
// WS_EX_APPWINDOW or unowned without WS_EX_TOOLWINDOW.
bool HasTaskbarButton(HWND w) {
  const LONG ex = GetWindowLongA(w, GWL_EXSTYLE);
  if (!IsWindowVisible(w)) return false;
  if (ex & WS_EX_APPWINDOW) return true;
  return GetWindow(w, GW_OWNER) == nullptr && !(ex & WS_EX_TOOLWINDOW);
}

void PrintWindow(HWND w) {
  RECT r{}, c{};
  GetWindowRect(w, &r);
  GetClientRect(w, &c);
  const std::string title = WindowText(w);
  std::printf("hwnd=%lu\ntitle=%s\nvisible=%d\nleft=%ld\ntop=%ld\nwidth=%ld\nheight=%ld\n",
              static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(w)), title.c_str(),
              IsWindowVisible(w) ? 1 : 0, r.left, r.top, r.right - r.left, r.bottom - r.top);
  std::printf("client_width=%ld\nclient_height=%ld\nstyle=%08lx\nexstyle=%08lx\n", c.right,
              c.bottom, static_cast<unsigned long>(GetWindowLongA(w, GWL_STYLE)),
              static_cast<unsigned long>(GetWindowLongA(w, GWL_EXSTYLE)));
  std::printf("xid=%lu\n", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(
                               GetPropA(w, "__wine_x11_whole_window"))));
  std::printf("owned=%d\ntaskbar=%d\nforeground=%d\n", GetWindow(w, GW_OWNER) ? 1 : 0,
              HasTaskbarButton(w) ? 1 : 0, GetForegroundWindow() == w ? 1 : 0);
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  // A window drawn from a picture of its own (UpdateLayeredWindow) has no
  // attributes to read: attributes=0.
  const bool attributes = GetLayeredWindowAttributes(w, &key, &alpha, &flags) != 0;
  std::printf("attributes=%d\n", attributes ? 1 : 0);
  if (attributes) {
    std::printf("colorkey=%d\nkey=%06lx\n", (flags & LWA_COLORKEY) ? 1 : 0,
                static_cast<unsigned long>(key));
    // The whole window's opacity: 255 unless LWA_ALPHA is set.
    std::printf("alpha=%d\n", (flags & LWA_ALPHA) ? alpha : 255);
  }
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  std::printf("btnface=%02x%02x%02x\n", GetRValue(face), GetGValue(face), GetBValue(face));
}

struct EnumState {
  DWORD pid;
  int count;
};

BOOL CALLBACK PrintIfOfProcess(HWND w, LPARAM param) {
  auto* state = reinterpret_cast<EnumState*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid != state->pid) return TRUE;
  std::printf("[window]\nclass=%s\n", ClassOf(w).c_str());
  PrintWindow(w);
  ++state->count;
  return TRUE;
}

struct CloseState {
  DWORD pid;
  const char* cls;
  const char* title;  // null: any
  int count;
};

BOOL CALLBACK CloseIfOfClass(HWND w, LPARAM param) {
  auto* state = reinterpret_cast<CloseState*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid == state->pid && ClassOf(w) == state->cls &&
      (!state->title || WindowText(w) == state->title)) {
    PostMessageA(w, WM_CLOSE, 0, 0);
    ++state->count;
  }
  return TRUE;
}

BOOL CALLBACK PrintControl(HWND w, LPARAM param) {
  int& index = *reinterpret_cast<int*>(param);
  const std::string cls = ClassOf(w), text = WindowText(w);
  RECT r{};
  GetWindowRect(w, &r);
  MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
  std::printf("control%d=%s|%s|%ld,%ld,%ld,%ld|%08lx\n", index, cls.c_str(), text.c_str(), r.left, r.top,
              r.right - r.left, r.bottom - r.top,
              static_cast<unsigned long>(GetWindowLongA(w, GWL_STYLE)));
  ++index;
  return TRUE;
}

LRESULT CALLBACK BackdropProc(HWND w, UINT message, WPARAM wparam, LPARAM lparam) {
  const char* name = nullptr;
  switch (message) {
    case WM_LBUTTONDOWN: name = "left_down"; break;
    case WM_LBUTTONUP: name = "left_up"; break;
    case WM_RBUTTONDOWN: name = "right_down"; break;
    case WM_RBUTTONUP: name = "right_up"; break;
    default: break;
  }
  // Never activated by a click: without a window manager an active window
  // is raised, and would then cover the photo.
  if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  if (name) {
    std::printf("%s=%d,%d\n", name, static_cast<short>(LOWORD(lparam)),
                static_cast<short>(HIWORD(lparam)));
    std::fflush(stdout);
    return 0;
  }
  return DefWindowProcA(w, message, wparam, lparam);
}

int Backdrop(int x, int y, int width, int height, unsigned long rgb, int seconds) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = &BackdropProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = CreateSolidBrush(fenwisp::ColorOfPixel(rgb));
  wc.lpszClassName = "FenwispBackdrop";
  RegisterClassA(&wc);
  HWND w = CreateWindowExA(WS_EX_NOACTIVATE, wc.lpszClassName, "Backdrop", WS_POPUP, x, y, width, height, nullptr,
                           nullptr, wc.hInstance, nullptr);
  if (!w) return 1;
  // Below every other window, the topmost photo included.
  SetWindowPos(w, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  UpdateWindow(w);
  std::printf("ready=1\n");
  std::fflush(stdout);
  SetTimer(w, 1, static_cast<UINT>(seconds) * 1000, nullptr);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == w) break;
    DispatchMessageA(&msg);
  }
  DestroyWindow(w);
  return 0;
}

// Asks a window in front ("front") to come to the front again.
constexpr UINT kMsgComeToFront = WM_APP + 1;

LRESULT CALLBACK FrontProc(HWND w, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kMsgComeToFront) {
    SetForegroundWindow(w);
    NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, w, OBJID_WINDOW, CHILDID_SELF);
    return 0;
  }
  if (message == WM_DESTROY) {
    NotifyWinEvent(EVENT_OBJECT_DESTROY, w, OBJID_WINDOW, CHILDID_SELF);
    PostQuitMessage(0);
  }
  if (message == WM_ERASEBKGND) {
    RECT r;
    GetClientRect(w, &r);
    FillRect(reinterpret_cast<HDC>(wparam), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return 1;
  }
  return DefWindowProcW(w, message, wparam, lparam);
}

int Front(const std::string& kind, int seconds) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = &FrontProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = L"FenwispFrontWindow";
  RegisterClassW(&wc);
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  const bool grows = kind == "grows";
  HWND w = nullptr;
  if (kind == "popup" || grows) {
    w = CreateWindowExW(0, wc.lpszClassName, L"Full screen", WS_POPUP, grows ? 300 : 0, grows ? 300 : 0,
                        grows ? 200 : width, grows ? 150 : height, nullptr, nullptr, wc.hInstance, nullptr);
    ShowWindow(w, SW_SHOW);
  } else if (kind == "window") {
    w = CreateWindowExW(0, wc.lpszClassName, L"Stand-in", WS_OVERLAPPEDWINDOW, width - 260, height - 180, 240, 160,
                        nullptr, nullptr, wc.hInstance, nullptr);
    ShowWindow(w, SW_SHOWNORMAL);
  } else {
    w = CreateWindowExW(0, wc.lpszClassName, L"Maximised", WS_OVERLAPPEDWINDOW, 50, 50, 400, 300, nullptr, nullptr,
                        wc.hInstance, nullptr);
    ShowWindow(w, SW_SHOWMAXIMIZED);
  }
  if (!w) return 1;
  SetForegroundWindow(w);
  NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, w, OBJID_WINDOW, CHILDID_SELF);
  UpdateWindow(w);
  std::printf("ready=1\nhwnd=%lu\nforeground=%d\nmaximised=%d\n",
              static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(w)), GetForegroundWindow() == w ? 1 : 0,
              IsZoomed(w) ? 1 : 0);
  std::fflush(stdout);
  SetTimer(w, 1, static_cast<UINT>(seconds) * 1000, nullptr);
  if (grows) SetTimer(w, 2, 2000, nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == w && msg.wParam == 2) {
      KillTimer(w, 2);
      SetWindowPos(w, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
      NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, w, OBJID_WINDOW, CHILDID_SELF);
      continue;
    }
    if (msg.message == WM_TIMER && msg.hwnd == w) {
      DestroyWindow(w);
      continue;
    }
    DispatchMessageW(&msg);
  }
  return 0;
}

int Fail(const char* what) {
  std::printf("error=%s\n", what);
  return 1;
}

// Opens the clipboard, trying again while the program holds it.
bool OpenClipboardAgain() {
  for (int i = 0; i < 100; ++i) {
    if (OpenClipboard(nullptr)) return true;
    Sleep(20);
  }
  return false;
}

// The file's bytes (a BMP file's after its file header) read straight into
// the memory put on the clipboard: a picture of hundreds of megabytes is
// held once.
int PutOnClipboard(const std::string& kind, const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Fail("no file");
  const DWORD skip = kind == "dib" ? 14 : 0;
  const DWORD size = GetFileSize(file, nullptr);
  HGLOBAL memory = size > skip ? GlobalAlloc(GMEM_MOVEABLE, size - skip) : nullptr;
  DWORD read = 0;
  const bool whole = memory && SetFilePointer(file, static_cast<LONG>(skip), nullptr, FILE_BEGIN) == skip &&
                     ReadFile(file, GlobalLock(memory), size - skip, &read, nullptr) && read == size - skip;
  CloseHandle(file);
  if (memory) GlobalUnlock(memory);
  if (!whole) {
    if (memory) GlobalFree(memory);
    return Fail(size > skip ? "no memory" : "no file");
  }
  const UINT format = kind == "png" ? RegisterClipboardFormatW(L"PNG") : CF_DIB;
  if (!OpenClipboardAgain()) {
    GlobalFree(memory);
    return Fail("clipboard busy");
  }
  EmptyClipboard();
  const bool put = SetClipboardData(format, memory) != nullptr;
  CloseClipboard();
  if (!put) {
    GlobalFree(memory);
    return Fail("not put");
  }
  std::printf("done=1\n");
  return 0;
}

unsigned Field32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<unsigned>(p[3]) << 24; }

int ReadClipboard(const std::wstring& png_path) {
  if (!OpenClipboardAgain()) return Fail("clipboard busy");
  if (HANDLE png = GetClipboardData(RegisterClipboardFormatW(L"PNG"))) {
    const void* bytes = GlobalLock(png);
    const SIZE_T size = GlobalSize(png);
    HANDLE file = CreateFileW(png_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    if (file != INVALID_HANDLE_VALUE) {
      WriteFile(file, bytes, static_cast<DWORD>(size), &written, nullptr);
      CloseHandle(file);
    }
    GlobalUnlock(png);
    std::printf("png=%lu\n", static_cast<unsigned long>(size));
  }
  for (const UINT format : {UINT{CF_DIB}, UINT{CF_DIBV5}}) {
    HANDLE dib = GetClipboardData(format);
    if (!dib) continue;
    const auto* h = static_cast<const unsigned char*>(GlobalLock(dib));
    if (!h) continue;
    const unsigned size = Field32(h);
    std::printf("%s=%d,%d,%d", format == CF_DIB ? "dib" : "dibv5", static_cast<int>(Field32(h + 4)),
                static_cast<int>(Field32(h + 8)), h[14]);
    if (format == CF_DIBV5) std::printf(",%08X", size >= 56 ? Field32(h + 52) : 0u);
    std::printf("\n");
    GlobalUnlock(dib);
  }
  if (HANDLE drop = GetClipboardData(CF_HDROP)) {
    const UINT count = DragQueryFileW(static_cast<HDROP>(drop), 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      wchar_t path[4096];
      DragQueryFileW(static_cast<HDROP>(drop), i, path, 4096);
      std::printf("file=%s\n", Utf8(path).c_str());
    }
  }
  CloseClipboard();
  return 0;
}

// One command. args[0] is the program, args[1] the command; wide_args the
// same in UTF-16.
int Run(const std::vector<std::string>& args, const std::vector<std::wstring>& wide_args) {
  const size_t argc = args.size();
  if (argc < 2) return Fail("usage");
  const std::string& command = args[1];
  if (command == "main") {
    HWND w = FindMainWindow();
    if (!w) return Fail("no main window");
    PrintWindow(w);
  } else if (command == "modules") {
    HWND w = FindMainWindow();
    if (!w) return Fail("no main window");
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pid);
    if (snapshot == INVALID_HANDLE_VALUE) return Fail("no snapshot");
    MODULEENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Module32First(snapshot, &entry); more; more = Module32Next(snapshot, &entry)) {
      std::printf("module=%s\n", entry.szModule);
    }
    CloseHandle(snapshot);
  } else if (command == "windows") {
    HWND w = FindMainWindow();
    if (!w) return Fail("no main window");
    EnumState state{0, 0};
    GetWindowThreadProcessId(w, &state.pid);
    EnumWindows(&PrintIfOfProcess, reinterpret_cast<LPARAM>(&state));
  } else if (command == "box") {
    HWND box = FindErrorBox();
    if (!box) return Fail("no box");
    std::printf("text=%s\n", WindowText(GetDlgItem(box, 0xFFFF)).c_str());
    const UINT icon_id = 0x0014;  // the dialog's icon control
    std::printf("has_icon=%d\n", GetDlgItem(box, icon_id) ? 1 : 0);
  } else if (command == "box-ok") {
    HWND box = FindErrorBox();
    if (!box) return Fail("no box");
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    std::printf("done=1\n");
  } else if (command == "about") {
    HWND w = FindAboutBox();
    if (!w) return Fail("no about box");
    PrintWindow(w);
    std::printf("enabled=%d\nmain_enabled=%d\n", IsWindowEnabled(w) ? 1 : 0,
                IsWindowEnabled(FindMainWindow()) ? 1 : 0);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    std::printf("client_x=%ld\nclient_y=%ld\n", origin.x, origin.y);
    // A point on the close button, found by asking the window what lies
    // under the points of its caption's right end.
    RECT r{};
    GetWindowRect(w, &r);
    for (int y = r.top; y < r.top + 40; ++y) {
      bool found = false;
      for (int x = r.right - 1; x > r.right - 60 && !found; --x) {
        if (SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
          // The middle of the button's row of hits.
          int left = x;
          while (SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(left - 1, y)) == HTCLOSE) --left;
          std::printf("close_x=%d\nclose_y=%d\n", (left + x) / 2, y + 5);
          found = true;
        }
      }
      if (found) break;
    }
    int index = 0;
    EnumChildWindows(w, &PrintControl, reinterpret_cast<LPARAM>(&index));
    std::printf("controls=%d\n", index);
  } else if (command == "menu") {
    // The open popup menu: its place and, where the system lets another
    // process read it, its items.
    HWND menu_window = FindWindowW(L"#32768", nullptr);
    if (!menu_window || !IsWindowVisible(menu_window)) return Fail("no menu");
    RECT r{};
    GetWindowRect(menu_window, &r);
    std::printf("left=%ld\ntop=%ld\nright=%ld\nbottom=%ld\n", r.left, r.top, r.right, r.bottom);
    const auto menu = reinterpret_cast<HMENU>(SendMessageA(menu_window, 0x01E1, 0, 0));
    const int count = menu ? GetMenuItemCount(menu) : -1;
    std::printf("count=%d\n", count);
    for (int i = 0; i < count; ++i) {
      wchar_t text[512] = L"";
      GetMenuStringW(menu, static_cast<UINT>(i), text, 512, MF_BYPOSITION);
      std::printf("item%d=%s\n", i, Utf8(text).c_str());
    }
  } else if (command == "menu-items") {
    // The open menu's items, read inside Fenwisp's process by
    // fwprobehook.dll (another process cannot read them), with that
    // process's ANSI code page.
    HWND main = FindMainWindow();
    if (!main) return Fail("no main window");
    const DWORD thread = GetWindowThreadProcessId(main, nullptr);
    wchar_t dll[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, dll, MAX_PATH);
    *(wcsrchr(dll, L'\\') + 1) = L'\0';
    lstrcatW(dll, L"fwprobehook.dll");
    HMODULE module = LoadLibraryW(dll);
    auto* proc = module ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(module, "ProbeGetMessage"))) : nullptr;
    if (!proc) return Fail("no hook dll");
    wchar_t out[MAX_PATH + 32] = L"";
    GetTempPathW(MAX_PATH, out);
    lstrcatW(out, L"FenwispProbeMenu.txt");
    DeleteFileW(out);
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, proc, module, thread);
    if (!hook) return Fail("no hook");
    std::string text;
    for (int i = 0; i < 50 && text.empty(); ++i) {
      PostThreadMessageW(thread, WM_APP + 0x3F0, 0, 0);
      Sleep(100);
      HANDLE file = CreateFileW(out, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
      if (file == INVALID_HANDLE_VALUE) continue;
      char buffer[8192];
      DWORD read = 0;
      if (ReadFile(file, buffer, sizeof buffer, &read, nullptr)) text.assign(buffer, read);
      CloseHandle(file);
    }
    UnhookWindowsHookEx(hook);
    if (text.empty()) return Fail("no answer");
    std::fputs(text.c_str(), stdout);
  } else if (command == "dialog" || (command == "dialog-name" && argc > 2)) {
    HWND main = FindMainWindow();
    DWORD pid = 0;
    if (main) GetWindowThreadProcessId(main, &pid);
    HWND dialog = nullptr;
    while ((dialog = FindWindowExW(nullptr, dialog, L"#32770", nullptr)) != nullptr) {
      DWORD dialog_pid = 0;
      GetWindowThreadProcessId(dialog, &dialog_pid);
      if (dialog_pid == pid && IsWindowVisible(dialog) && WindowText(dialog) != "Fenwisp") break;
    }
    if (!dialog) return Fail("no dialog");
    if (command == "dialog-name") {
      // Types the file name into the dialog's name field, as the keyboard
      // would: any text, whatever the keyboard can type.
      const std::wstring& name = wide_args.at(2);
      for (const int id : {0x47C, 0x480}) {  // cmb13, edt1: the name field
        if (HWND field = GetDlgItem(dialog, id)) SetWindowTextW(field, name.c_str());
      }
      std::printf("typed=1\n");
      std::fflush(stdout);
      return 0;
    }
    std::printf("title=%s\nxid=%lu\n", WindowText(dialog).c_str(),
                static_cast<unsigned long>(
                    reinterpret_cast<ULONG_PTR>(GetPropA(dialog, "__wine_x11_whole_window"))));
    HWND types = GetDlgItem(dialog, 0x470);  // the file-type box
    const int count = types ? static_cast<int>(SendMessageA(types, CB_GETCOUNT, 0, 0)) : 0;
    std::printf("types=%d\nselected=%d\n", count,
                types ? static_cast<int>(SendMessageA(types, CB_GETCURSEL, 0, 0)) : -1);
    for (int i = 0; i < count; ++i) {
      // Read as UTF-16: the ANSI form of this message does not convert
      // across processes in Wine.
      wchar_t wide[256] = L"";
      SendMessageW(types, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(wide));
      std::printf("type%d=%s\n", i, Utf8(wide).c_str());
    }
  } else if (command == "tooltip") {
    // The notification area's hints are shown by the shell's own tooltip
    // window, not by the program's.
    HWND tip = nullptr;
    while ((tip = FindWindowExW(nullptr, tip, L"tooltips_class32", nullptr)) != nullptr) {
      if (IsWindowVisible(tip)) break;
    }
    if (!tip) return Fail("no tooltip");
    wchar_t wide[256] = L"";
    SendMessageW(tip, WM_GETTEXT, sizeof wide / sizeof wide[0], reinterpret_cast<LPARAM>(wide));
    std::printf("text=%s\n", Utf8(wide).c_str());
  } else if (command == "hold-hotkey" && argc > 2) {
    if (!RegisterHotKey(nullptr, 1, MOD_CONTROL | MOD_ALT, VK_RETURN)) return Fail("taken");
    std::printf("held=1\n");
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(std::atoi(args[2].c_str())) * 1000);
    UnregisterHotKey(nullptr, 1);
  } else if (command == "backdrop" && argc > 7) {
    if (Backdrop(std::atoi(args[2].c_str()), std::atoi(args[3].c_str()), std::atoi(args[4].c_str()),
                 std::atoi(args[5].c_str()), std::strtoul(args[6].c_str(), nullptr, 16),
                 std::atoi(args[7].c_str())) != 0) {
      return Fail("no window");
    }
  } else if (command == "front" && argc > 3) {
    if (Front(args[2], std::atoi(args[3].c_str())) != 0) return Fail("no window");
  } else if (command == "close") {
    HWND w = FindMainWindow();
    if (!w) return Fail("no main window");
    PostMessageA(w, WM_CLOSE, 0, 0);
    std::printf("done=1\n");
  } else if (command == "sync") {
    HWND w = FindMainWindow();
    if (!w) return Fail("no main window");
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result)) return Fail("no answer");
    std::printf("done=1\n");
  } else if (command == "close-class" && argc > 2) {
    HWND w = FindMainWindow();
    if (!w) return Fail("no main window");
    CloseState state{0, args.at(2).c_str(), argc > 3 ? args.at(3).c_str() : nullptr, 0};
    GetWindowThreadProcessId(w, &state.pid);
    EnumWindows(&CloseIfOfClass, reinterpret_cast<LPARAM>(&state));
    if (state.count == 0) return Fail("no such window");
    std::printf("closed=%d\n", state.count);
  } else if (command == "window" && argc > 2) {
    // One window by its handle, as "mains" lists them: where several
    // photos are up, each is addressed this way.
    HWND w = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(std::strtoul(args[2].c_str(), nullptr, 10)));
    if (!IsWindow(w)) return Fail("no window");
    PrintWindow(w);
  } else if (command == "raise" && argc > 2) {
    HWND w = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(std::strtoul(args[2].c_str(), nullptr, 10)));
    if (!IsWindow(w)) return Fail("no window");
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(w, kMsgComeToFront, 0, 0, SMTO_NORMAL, 10000, &result)) return Fail("no answer");
    std::printf("done=1\n");
  } else if (command == "close-window" && argc > 2) {
    HWND w = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(std::strtoul(args[2].c_str(), nullptr, 10)));
    if (!IsWindow(w)) return Fail("no window");
    PostMessageA(w, WM_CLOSE, 0, 0);
    std::printf("done=1\n");
  } else if (command == "frozen") {
    // The frozen screen of a capture, while it is up.
    HWND w = FindWindowW(L"FenwispForm", L"画面の切り取り");
    if (!w || !IsWindowVisible(w)) return Fail("no frozen screen");
    PrintWindow(w);
  } else if (command == "mains") {
    int count = 0;
    HWND w = nullptr;
    while ((w = FindWindowExW(nullptr, w, L"FenwispForm", L"MainForm")) != nullptr) {
      DWORD pid = 0;
      GetWindowThreadProcessId(w, &pid);
      std::printf("hwnd%d=%lu\npid%d=%lu\nvisible%d=%d\nprogram%d=%s\n", count,
                  static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(w)), count,
                  static_cast<unsigned long>(pid), count, IsWindowVisible(w) ? 1 : 0, count,
                  Utf8(ProgramOf(w).c_str()).c_str());
      ++count;
    }
    std::printf("count=%d\n", count);
  } else if (command == "char" && argc > 2) {
    // The message the keyboard's translation posts, sent so that it has
    // been handled when the probe answers.
    HWND w = FindMainWindow();
    if (!w) return Fail("no main window");
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(w, WM_CHAR, static_cast<WPARAM>(std::strtoul(args[2].c_str(), nullptr, 16)), 1,
                             SMTO_NORMAL, 10000, &result)) {
      return Fail("no answer");
    }
    std::printf("done=1\n");
  } else if (command == "endsession" && argc > 2) {
    // Windows tells every top-level window; the program's own answers it.
    HWND w = FindProgramWindow();
    if (!w) return Fail("no program window");
    SendMessageA(w, WM_ENDSESSION, static_cast<WPARAM>(std::atoi(args[2].c_str())), 0);
    std::printf("done=1\n");
  } else if (command == "clip-put" && argc > 3) {
    return PutOnClipboard(args[2], wide_args[3]);
  } else if (command == "clip-read" && argc > 2) {
    return ReadClipboard(wide_args[2]);
  } else if (command == "displaychange") {
    HWND w = FindMainWindow();
    if (!w) return Fail("no main window");
    // Colour depth and the primary screen's size, as Windows sends them.
    SendMessageA(w, WM_DISPLAYCHANGE, 32,
                 MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
    std::printf("done=1\n");
  } else {
    return Fail("usage");
  }
  return 0;
}

int Serve() {
  // Read in binary: a line of the test ends in "\n" alone.
  _setmode(_fileno(stdin), _O_BINARY);
  std::string line;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, stdin)) {
    line += buffer;
    if (line.back() != '\n') continue;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
      const size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    line.clear();
    g_exe = Wide(fields[0]);
    fields[0] = "fwprobe";
    const bool served = fields.size() > 1 && fields[1] != "serve" && fields[1] != "backdrop" &&
                        fields[1] != "front" && fields[1] != "hold-hotkey";
    std::vector<std::wstring> wide_fields;
    for (const std::string& field : fields) wide_fields.push_back(Wide(field));
    const int rc = served ? Run(fields, wide_fields) : Fail("usage");
    std::printf("end=%d\n", rc);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main() {
  // The arguments as given, in UTF-8 and UTF-16: argv holds them in the
  // ANSI code page, which may not hold them at all.
  std::vector<std::wstring> wide_args;
  std::vector<std::string> args;
  int count = 0;
  LPWSTR* list = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 0; i < count; ++i) {
    wide_args.emplace_back(list[i]);
    args.push_back(Utf8(list[i]));
  }
  LocalFree(list);
  if (args.size() == 2 && args[1] == "serve") return Serve();
  if (const wchar_t* exe = _wgetenv(L"FENWISP_PROBE_EXE")) g_exe = exe;
  const int rc = Run(args, wide_args);
  std::fflush(stdout);
  return rc;
}
