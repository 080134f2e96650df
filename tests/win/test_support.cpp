#include "test_support.h"

#include <version.h>  // the generated FENWISP_VERSION_NUMBERS

#include <algorithm>
#include <cstdio>

#include "core/path_text.h"
#include "program/program_window.h"
#include "win/application.h"
#include "win/handles.h"
#include "win/hidden_window.h"
#include "win/wide.h"
#include <shobjidl.h>

#include "win/com.h"
#include "win/shell.h"

namespace fenwisp::test {

// The process id keeps test programs running side by side apart, and the counter separates folders
// within one process. With a name, path_ ends up as the inner folder, as in
// fenwisp-test-1234-1\name.
TempDir::TempDir(const std::string& name) {
  const std::string base = Utf8(GrowingBuffer([](wchar_t* buffer, DWORD size) {
    return GetTempPathW(size, buffer);
  }));
  static int counter = 0;
  path_ = base + "fenwisp-test-" + std::to_string(GetCurrentProcessId()) + "-" +
          std::to_string(++counter);
  CreateDirectoryW(Wide(path_).c_str(), nullptr);
  if (!name.empty()) {
    path_ += "\\" + name;
    CreateDirectoryW(Wide(path_).c_str(), nullptr);
  }
}

namespace {
// Works depth first, because RemoveDirectoryW only removes an empty folder.
void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(Wide(folder + "\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = Utf8(data.cFileName);
      // Without this skip the recursion would re-enter the same folder or climb into its parent.
      if (name == "." || name == "..") continue;
      const std::string full = folder + "\\" + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(full);
      } else {
        // DeleteFileW refuses a read-only file, so the attributes are reset first.
        SetFileAttributesW(Wide(full).c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(Wide(full).c_str());
      }
    } while (FindNextFileW(find, &data));
    // The search handle must be closed before the folder is removed, since it holds the folder
    // open.
    FindClose(find);
  }
  RemoveDirectoryW(Wide(folder).c_str());
}
}  // namespace

TempDir::~TempDir() {
  RemoveTree(path_);
  // A named folder sits in a numbered one of its own.
  const std::string folder = ExtractFileDir(path_);
  if (ExtractFileName(folder).rfind("fenwisp-test-", 0) == 0) RemoveDirectoryW(Wide(folder).c_str());
}

// The global-scope call below is needed because this function hides the Win32 one of the same
// name. An existing file is replaced.
void WriteFile(const std::string& path, const std::string& bytes) {
  UniqueFile file(CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  if (file) {
    ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }
}

// A file that can't be opened and an empty one both give an empty string. Reading goes on in
// 4096-byte pieces until a read returns no bytes.
std::string ReadFile(const std::string& path) {
  // Others may go on writing it (a recorder appending to its log).
  UniqueFile file(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return {};
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  while (::ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
    bytes.append(buffer, read);
  }
  return bytes;
}

// Creates one level only, and is false too when the folder already exists.
bool MakeFolder(const std::string& path) {
  return CreateDirectoryW(Wide(path).c_str(), nullptr) != FALSE;
}

namespace {
// Low byte first, as BMP fields are stored: 0x0102 becomes 02 01.
void Put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, unsigned v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}
}  // namespace

std::string MakeBmp(int bits, bool top_down, int width, int height, unsigned (*pixel)(int x, int y)) {
  const int bytes = bits / 8;
  // Rows are padded to a multiple of four bytes: 61 pixels at 24 bits take 183 bytes, so the
  // stride is 184.
  const int stride = (width * bytes + 3) & ~3;
  std::string s = "BM";
  // The pixels start at 54, after a 14-byte file header and a 40-byte info header. For 61 x 47 at
  // 24 bits the file size is 54 + 184 * 47 = 8702.
  Put32(s, static_cast<unsigned>(54 + stride * height));
  Put32(s, 0);
  Put32(s, 54);
  Put32(s, 40);
  Put32(s, static_cast<unsigned>(width));
  // A negative height marks a top-down file; the cast keeps its two's complement bits.
  Put32(s, static_cast<unsigned>(top_down ? -height : height));
  Put16(s, 1);
  Put16(s, static_cast<unsigned>(bits));
  for (int i = 0; i < 6; ++i) Put32(s, 0);
  for (int row = 0; row < height; ++row) {
    // A bottom-up file begins with the last row, so row 0 of 47 asks for y = 46.
    const int y = top_down ? row : height - 1 - row;
    for (int x = 0; x < width; ++x) {
      const unsigned p = pixel(x, y);
      // The low byte of 0xRRGGBB is blue, which gives the blue, green, red order of the file.
      s += static_cast<char>(p & 0xFF);
      s += static_cast<char>((p >> 8) & 0xFF);
      s += static_cast<char>((p >> 16) & 0xFF);
      if (bytes == 4) s += '\x7F';  // a fourth byte that means nothing
    }
    s.append(static_cast<std::size_t>(stride - width * bytes), '\0');
  }
  return s;
}

std::string MakeBmp24(int width, int height, unsigned (*pixel)(int x, int y)) {
  return MakeBmp(24, false, width, height, pixel);
}

std::vector<std::string>& CollectedErrors() {
  static std::vector<std::string> errors;
  // A static initialiser runs once, so later calls just return the same list. Errors pile up
  // across tests until a test clears it.
  static const bool initialised = [] {
    App().SetTitle("Fenwisp");
    App().Initialize();
    App().on_exception = [](const std::string& message) { errors.push_back(message); };
    return true;
  }();
  (void)initialised;
  return errors;
}

HDROP MakeDrop(const std::vector<std::string>& paths) {
  // An empty path list leaves just the final NUL.
  std::wstring list;
  for (const auto& path : paths) list += Wide(path) + L'\0';
  list += L'\0';
  // GHND zeroes the block, so the header fields not set below are 0. The block belongs to whoever
  // receives the handle, to be released with DragFinish.
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
  auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
  // The offset from the start of the block to the text, which is copied directly behind the
  // header.
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  std::copy(list.begin(), list.end(), reinterpret_cast<wchar_t*>(header + 1));
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

namespace {

class WorkWindow : public HiddenWindow {
 public:
  static constexpr UINT kMsgWork = WM_APP + 0x300;
  WorkWindow() { CreateMessageOnly(L"FenwispTestWork"); }

 protected:
  LRESULT Dispatch(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message != kMsgWork) return HiddenWindow::Dispatch(message, wparam, lparam);
    (*reinterpret_cast<const std::function<void()>*>(lparam))();
    return 0;
  }
};

}  // namespace

void AsWindowMessage(const std::function<void()>& work) {
  static WorkWindow window;
  SendMessageW(window.Handle(), WorkWindow::kMsgWork, 0, reinterpret_cast<LPARAM>(&work));
}

// Returns as soon as the queue is empty; it doesn't wait for messages still to come.
void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

std::string BesideTests(const std::string& name) {
  const std::string program = ProgramPath();
  return ExtractFileDir(program) + "\\" + name;
}

std::string ProjectShortVersion() {
  const unsigned numbers[] = {FENWISP_VERSION_NUMBERS};
  char text[32];
  std::snprintf(text, sizeof text, "%u.%02u", numbers[0], numbers[1]);
  return text;
}

bool HasTaskbarButton(HWND window) {
  const LONG ex = GetWindowLongW(window, GWL_EXSTYLE);
  if (!IsWindowVisible(window)) return false;
  // This style wins over both an owner and WS_EX_TOOLWINDOW, so it is tested first.
  if (ex & WS_EX_APPWINDOW) return true;
  return GetWindow(window, GW_OWNER) == nullptr && !(ex & WS_EX_TOOLWINDOW);
}

RECT PlaceInParent(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  // The RECT is passed as two points, mapped from the screen to the parent's client area.
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::string WindowText(HWND window) {
  // The extra place is for the closing NUL; the resize then trims to the count actually copied.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return Utf8(text);
}

std::string ClassNameOf(HWND window) {
  wchar_t name[256] = L"";
  GetClassNameW(window, name, ARRAYSIZE(name));
  return Utf8(name);
}

namespace {

struct WindowsOfClass {
  const std::string& name;
  std::vector<HWND> windows;
};

BOOL CALLBACK TakeIfOfClass(HWND window, LPARAM param) {
  auto* found = reinterpret_cast<WindowsOfClass*>(param);
  if (ClassNameOf(window) == found->name) found->windows.push_back(window);
  return TRUE;
}

}  // namespace

std::vector<HWND> ThreadWindowsOfClass(const std::string& class_name) {
  WindowsOfClass found{class_name, {}};
  EnumThreadWindows(GetCurrentThreadId(), &TakeIfOfClass, reinterpret_cast<LPARAM>(&found));
  return found.windows;
}

HWND OnlyProgramWindow() {
  const std::vector<HWND> windows = ThreadWindowsOfClass(Utf8(kProgramWindowClass));
  return windows.size() == 1 ? windows.front() : nullptr;
}

LOGFONTW FontOf(HWND control) {
  // Stays all zero when the control answers WM_GETFONT with no font.
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

SIZE TextExtent(HWND control) {
  wchar_t text[256] = L"";
  GetWindowTextW(control, text, ARRAYSIZE(text));
  const WindowDc dc(control);
  // Declared after the DC, so it is destroyed before the DC is.
  const SelectGuard font(dc.get(), reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  RECT r{};
  // DT_CALCRECT measures without drawing, and DT_NOPREFIX counts an ampersand as an ordinary
  // character.
  DrawTextW(dc.get(), text, -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  return {r.right, r.bottom};
}

namespace {

void SetClassesRootDefault(const std::string& key, const std::string& value) {
  HKEY handle = nullptr;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, Wide(key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                      &handle, nullptr) != ERROR_SUCCESS) {
    return;
  }
  const std::wstring text = Wide(value);
  // A null value name means the key's default value. The size is in bytes and includes the closing
  // NUL.
  RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(handle);
}

}  // namespace

// The extension carries its dot: ".abc" gives the type key Fenwisp.ShellTest.abc, to which the
// extension key then points.
OpenRecorder::OpenRecorder(const std::string& extension, const TempDir& folder)
    : extension_key_(extension),
      type_key_("Fenwisp.ShellTest" + extension),
      log_(folder.File("opened.log")) {
  SetClassesRootDefault(extension_key_, type_key_);
  // The recorder beside the tests appends its argument, in UTF-8, to the log.
  SetClassesRootDefault(type_key_ + "\\shell\\open\\command",
                        "\"" + BesideTests("open_recorder.exe") + "\" \"" + log_ + "\" \"%1\"");
}

// The whole extension key goes, with whatever is under it, so use an extension nothing else has
// registered.
OpenRecorder::~OpenRecorder() {
  RegDeleteTreeW(HKEY_CLASSES_ROOT, Wide(extension_key_).c_str());
  RegDeleteTreeW(HKEY_CLASSES_ROOT, Wide(type_key_).c_str());
}

std::string OpenRecorder::Recorded() const { return ReadFile(log_); }

std::string OpenRecorder::WaitRecorded(int lines) const {
  std::string recorded;
  for (int i = 0; i < 400; ++i) {
    recorded = Recorded();
    // Counting line ends means a line still being written isn't taken as complete.
    if (std::count(recorded.begin(), recorded.end(), '\n') >= lines) break;
    Sleep(50);
  }
  return recorded;
}

bool MakeShortcut(const std::string& link_path, const std::string& target) {
  // The test thread is the window thread: in its apartment until the end.
  if (!EnsureCom()) return false;
  ComPtr<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              link.put())) ||
      FAILED(link->SetPath(Wide(target).c_str()))) {
    return false;
  }
  ComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, file.put()))) return false;
  return SUCCEEDED(file->Save(Wide(link_path).c_str(), TRUE));
}

namespace {

bool RunningUnderWine() {
  // Only Wine's ntdll exports this function.
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Wine's GDI handle table: 0x10000 entries of 24 bytes; an entry is live
// where its type byte (offset 14) is not zero.
int WineGdiTableCount() {
  // The process's PEB, as the system reports it.
  using Query = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
  // Pointer-sized fields put the PEB address in the right place in both 32-bit and 64-bit builds.
  struct {
    void* reserved1;
    const BYTE* peb;
    void* reserved2[4];
  } basic{};  // PROCESS_BASIC_INFORMATION
  // Information class 0 is the basic information, and status 0 is success.
  if (!query || query(GetCurrentProcess(), 0, &basic, sizeof basic, nullptr) != 0) return -1;
#ifdef _WIN64
  const auto* table = *reinterpret_cast<const BYTE* const*>(basic.peb + 0xF8);
#else
  const auto* table = *reinterpret_cast<const BYTE* const*>(basic.peb + 0x94);
#endif
  if (!table) return -1;
  constexpr int kEntries = 0x10000, kEntrySize = 24, kTypeOffset = 14;
  int live = 0;
  // Each comparison adds 0 or 1; entry 2, for example, is judged by the byte at 2 * 24 + 14 = 62.
  for (int i = 0; i < kEntries; ++i) live += table[i * kEntrySize + kTypeOffset] != 0;
  return live;
}

}  // namespace

// Under Wine the result is -1 when the table can't be found.
int LiveGdiObjects() {
  if (RunningUnderWine()) return WineGdiTableCount();
  return static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
}

}  // namespace fenwisp::test
