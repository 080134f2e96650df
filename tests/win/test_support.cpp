#include "test_support.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "win/ansi.h"
#include "win/application.h"
#include "core/path_text.h"
#include <shobjidl.h>

#include "win/com.h"
#include "win/shell.h"

namespace fenwisp::test {

TempDir::TempDir() {
  char base[MAX_PATH];
  GetTempPathA(MAX_PATH, base);
  static int counter = 0;
  path_ = std::string(base) + "fenwisp-test-" + std::to_string(GetCurrentProcessId()) + "-" +
          std::to_string(++counter);
  CreateDirectoryA(path_.c_str(), nullptr);
}

namespace {
void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = data.cFileName;
      if (name == "." || name == "..") continue;
      const std::string full = folder + "\\" + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(full);
      } else {
        SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(full.c_str());
      }
    } while (FindNextFileA(find, &data));
    FindClose(find);
  }
  RemoveDirectoryA(folder.c_str());
}
}  // namespace

TempDir::~TempDir() { RemoveTree(path_); }

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {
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
  const int stride = (width * bytes + 3) & ~3;
  std::string s = "BM";
  Put32(s, static_cast<unsigned>(54 + stride * height));
  Put32(s, 0);
  Put32(s, 54);
  Put32(s, 40);
  Put32(s, static_cast<unsigned>(width));
  Put32(s, static_cast<unsigned>(top_down ? -height : height));
  Put16(s, 1);
  Put16(s, static_cast<unsigned>(bits));
  for (int i = 0; i < 6; ++i) Put32(s, 0);
  for (int row = 0; row < height; ++row) {
    const int y = top_down ? row : height - 1 - row;
    for (int x = 0; x < width; ++x) {
      const unsigned p = pixel(x, y);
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
  std::string list;
  for (const auto& path : paths) list += path + '\0';
  list += '\0';
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + list.size());
  auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
  header->pFiles = sizeof(DROPFILES);
  header->fWide = FALSE;
  std::copy(list.begin(), list.end(), reinterpret_cast<char*>(header + 1));
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

std::string BesideTests(const std::string& name) {
  const std::string program = ProgramPath();
  const auto slash = LastDelimiter(program, "\\", SystemLeadBytes());
  return program.substr(0, slash + 1) + name;
}

bool HasTaskbarButton(HWND window) {
  const LONG ex = GetWindowLongW(window, GWL_EXSTYLE);
  if (!IsWindowVisible(window)) return false;
  if (ex & WS_EX_APPWINDOW) return true;
  return GetWindow(window, GW_OWNER) == nullptr && !(ex & WS_EX_TOOLWINDOW);
}

RECT PlaceInParent(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

LOGFONTA FontOf(HWND control) {
  LOGFONTA font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

SIZE TextExtent(HWND control) {
  char text[256] = "";
  GetWindowTextA(control, text, sizeof text);
  HDC dc = GetDC(control);
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  RECT r{};
  DrawTextA(dc, text, -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return {r.right, r.bottom};
}

namespace {

void SetClassesRootDefault(const std::string& key, const std::string& value) {
  HKEY handle = nullptr;
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle,
                      nullptr) != ERROR_SUCCESS) {
    return;
  }
  RegSetValueExA(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(handle);
}

}  // namespace

OpenRecorder::OpenRecorder(const std::string& extension, const TempDir& folder)
    : extension_key_(extension),
      type_key_("Fenwisp.ShellTest" + extension),
      log_(folder.File("opened.log")) {
  SetClassesRootDefault(extension_key_, type_key_);
  SetClassesRootDefault(type_key_ + "\\shell\\open\\command",
                        "C:\\windows\\system32\\cmd.exe /c echo %1>>\"" + log_ + "\"");
}

OpenRecorder::~OpenRecorder() {
  RegDeleteTreeA(HKEY_CLASSES_ROOT, extension_key_.c_str());
  RegDeleteTreeA(HKEY_CLASSES_ROOT, type_key_.c_str());
}

std::string OpenRecorder::Recorded() const {
  std::ifstream in(log_, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string OpenRecorder::WaitRecorded(int lines) const {
  std::string recorded;
  for (int i = 0; i < 100; ++i) {
    recorded = Recorded();
    if (std::count(recorded.begin(), recorded.end(), '\n') >= lines) break;
    Sleep(50);
  }
  return recorded;
}

bool MakeShortcut(const std::string& link_path, const std::string& target) {
  // The test thread is the window thread: in its apartment until the end.
  if (!EnsureCom()) return false;
  ComPtr<IShellLinkA> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              link.put())) ||
      FAILED(link->SetPath(target.c_str()))) {
    return false;
  }
  ComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, file.put()))) return false;
  WCHAR wide[MAX_PATH] = {};
  if (MultiByteToWideChar(CP_ACP, 0, link_path.c_str(), -1, wide, MAX_PATH) == 0) return false;
  return SUCCEEDED(file->Save(wide, TRUE));
}

namespace {

bool RunningUnderWine() {
  return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

// Wine's GDI handle table: 0x10000 entries of 24 bytes; an entry is live
// where its type byte (offset 14) is not zero.
int WineGdiTableCount() {
  // The process's PEB, as the system reports it.
  using Query = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess")));
  struct {
    void* reserved1;
    const BYTE* peb;
    void* reserved2[4];
  } basic{};  // PROCESS_BASIC_INFORMATION
  if (!query || query(GetCurrentProcess(), 0, &basic, sizeof basic, nullptr) != 0) return -1;
#ifdef _WIN64
  const auto* table = *reinterpret_cast<const BYTE* const*>(basic.peb + 0xF8);
#else
  const auto* table = *reinterpret_cast<const BYTE* const*>(basic.peb + 0x94);
#endif
  if (!table) return -1;
  constexpr int kEntries = 0x10000, kEntrySize = 24, kTypeOffset = 14;
  int live = 0;
  for (int i = 0; i < kEntries; ++i) live += table[i * kEntrySize + kTypeOffset] != 0;
  return live;
}

}  // namespace

int LiveGdiObjects() {
  if (RunningUnderWine()) return WineGdiTableCount();
  return static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
}

}  // namespace fenwisp::test
