// fwprobehook.dll: loaded by the system into Fenwisp's own process through
// a message hook that fwprobe sets on Fenwisp's thread, so the open menu is
// read in-process (Wine lets no other process read a menu's items). Writes
// the menu's items (each one's caption, mark, image and place on the
// screen) and
// the process's ANSI code page, in UTF-8, to the file
// FenwispProbeMenu.txt in the temp folder.
#include <windows.h>

#include <string>

namespace {

std::string Utf8(const wchar_t* wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string text(n > 0 ? n - 1 : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), n, nullptr, nullptr);
  return text;
}

void WriteMenu() {
  HWND window = FindWindowW(L"#32768", nullptr);
  std::string out = "acp=" + std::to_string(GetACP()) + "\n";
  const auto menu = window ? reinterpret_cast<HMENU>(SendMessageW(window, 0x01E1, 0, 0)) : nullptr;
  const int count = menu ? GetMenuItemCount(menu) : -1;
  out += "count=" + std::to_string(count) + "\n";
  for (int i = 0; i < count; ++i) {
    wchar_t text[512] = L"";
    GetMenuStringW(menu, static_cast<UINT>(i), text, 512, MF_BYPOSITION);
    const std::string n = std::to_string(i);
    out += "item" + n + "=" + Utf8(text) + "\n";
    // Its mark, and where it is on the screen, to be clicked.
    if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) out += "checked" + n + "=1\n";
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_BITMAP;
    if (GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info) && info.hbmpItem) out += "image" + n + "=1\n";
    RECT r{};
    if (GetMenuItemRect(nullptr, menu, static_cast<UINT>(i), &r)) {
      out += "rect" + n + "=" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
             std::to_string(r.right) + "," + std::to_string(r.bottom) + "\n";
    }
  }
  wchar_t path[MAX_PATH + 32] = L"";
  GetTempPathW(MAX_PATH, path);
  lstrcatW(path, L"FenwispProbeMenu.txt");
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
  CloseHandle(file);
}

}  // namespace

// The message fwprobe posts to ask for the menu.
extern "C" __declspec(dllexport) LRESULT CALLBACK ProbeGetMessage(int code, WPARAM wparam,
                                                                  LPARAM lparam) {
  const auto* msg = reinterpret_cast<const MSG*>(lparam);
  if (code == HC_ACTION && wparam == PM_REMOVE && msg->message == WM_APP + 0x3F0) WriteMenu();
  return CallNextHookEx(nullptr, code, wparam, lparam);
}
