#include "menu_reader.h"

#include <gtest/gtest.h>

#include "win/wide.h"

namespace fenwisp::test {

SeenMenu g_seen;

const SeenItem& SeenItemNamed(const std::vector<SeenItem>& items, const std::string& caption) {
  for (const SeenItem& item : items) {
    if (item.caption == caption) return item;
  }
  std::string all;
  for (const SeenItem& item : items) all += "[" + item.caption + "]";
  ADD_FAILURE() << "no item " << caption << " in " << all;
  static const SeenItem kNone;
  return kNone;
}

namespace {

std::vector<SeenItem> ReadMenu(HMENU menu) {
  std::vector<SeenItem> items;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    SeenItem item;
    wchar_t text[256] = L"";
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING | MIIM_BITMAP;
    info.dwTypeData = text;
    info.cch = ARRAYSIZE(text);
    GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
    item.caption = Utf8(text);
    item.separator = (info.fType & MFT_SEPARATOR) != 0;
    item.checked = (info.fState & MFS_CHECKED) != 0;
    item.radio = (info.fType & MFT_RADIOCHECK) != 0;
    item.has_image = info.hbmpItem != nullptr;
    item.grayed = (info.fState & MFS_DISABLED) != 0;
    if (info.hSubMenu) {
      // Submenus are read through their handles, without being opened.
      item.subitems = ReadMenu(info.hSubMenu);
      for (const auto& sub : item.subitems) item.submenu.push_back(sub.caption);
    }
    items.push_back(item);
  }
  return items;
}

// Runs inside the menu's own message loop: reads the menu, then closes it.
// A submenu open too (the pointer over its item) is above the menu: the
// menu is the last one shown in the order from the top.
void CALLBACK ReadOpenMenu(HWND, UINT, UINT_PTR id, DWORD) {
  HWND window = nullptr;
  for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, L"#32768", nullptr)) != nullptr;) {
    if (IsWindowVisible(w)) window = w;
  }
  if (!window) return;
  KillTimer(nullptr, id);
  RECT r;
  GetWindowRect(window, &r);
  g_seen.opened = true;
  g_seen.at = {r.left, r.top};
  g_seen.items = ReadMenu(reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0)));
  EndMenu();
}

std::string g_keys;

// Runs inside the menu's own message loop, which takes the thread's
// keyboard messages whatever window they are for.
void CALLBACK TypeIntoOpenMenu(HWND, UINT, UINT_PTR id, DWORD) {
  HWND window = FindWindowA("#32768", nullptr);
  if (!window || !IsWindowVisible(window)) return;
  KillTimer(nullptr, id);
  // Posted, not sent, so the menu loop takes the keys in order after this callback returns.
  for (const char key : g_keys) PostMessageW(window, WM_CHAR, static_cast<WPARAM>(key), 0);
}

}  // namespace

void ChooseInNextMenu(const std::string& keys) {
  g_keys = keys;
  SetTimer(nullptr, 0, 30, &TypeIntoOpenMenu);
}

void ReadNextMenu() {
  // Cleared first, so an earlier menu's items can't pass for this one's.
  g_seen = SeenMenu{};
  SetTimer(nullptr, 0, 30, &ReadOpenMenu);
}

std::size_t IndexOfCaption(const std::vector<SeenItem>& items, const std::string& caption) {
  std::size_t i = 0;
  while (i < items.size() && items[i].caption != caption) ++i;
  return i;
}

}  // namespace fenwisp::test
