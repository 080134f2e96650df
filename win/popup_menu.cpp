#include "win/popup_menu.h"

#include "win/handles.h"
#include "win/image_list.h"
#include "win/wide.h"

namespace fenwisp {

void PopupMenu::Insert(int index, MenuItem* item) {
  items_.insert(items_.begin() + index, item);
}

void PopupMenu::Remove(int index) { items_.erase(items_.begin() + index); }

namespace {

// Builds a Win32 menu from items; commands are 1 + the item's position in
// `commands`, so the chosen one is found again without ids on the items.
HMENU BuildMenu(const std::vector<MenuItem*>& items, const ImageList* images,
                std::vector<MenuItem*>& commands) {
  HMENU menu = CreatePopupMenu();
  // An item's image shares the column of the check mark: no item has both,
  // and a separate image column would push every caption to the right.
  MENUINFO style{};
  style.cbSize = sizeof style;
  style.fMask = MIM_STYLE;
  style.dwStyle = MNS_CHECKORBMP;
  SetMenuInfo(menu, &style);
  for (MenuItem* item : items) {
    MENUITEMINFOW info{};
    std::wstring caption;  // the menu copies it
    info.cbSize = sizeof info;
    if (item->IsSeparator()) {
      info.fMask = MIIM_FTYPE;
      info.fType = MFT_SEPARATOR;
    } else {
      info.fMask = MIIM_STRING | MIIM_STATE | MIIM_ID | MIIM_FTYPE;
      info.fType = item->radio ? MFT_RADIOCHECK : MFT_STRING;
      caption = Wide(item->caption);
      info.dwTypeData = caption.data();
      info.fState = item->checked ? MFS_CHECKED : MFS_UNCHECKED;
      commands.push_back(item);
      info.wID = static_cast<UINT>(commands.size());
      if (!item->items.empty()) {
        info.fMask |= MIIM_SUBMENU;
        info.hSubMenu = BuildMenu(item->items, images, commands);
      }
      if (images && item->image_index >= 0) {
        if (HBITMAP bitmap = images->MenuBitmap(item->image_index)) {
          info.fMask |= MIIM_BITMAP;
          info.hbmpItem = bitmap;
        }
      }
    }
    InsertMenuItemW(menu, GetMenuItemCount(menu), TRUE, &info);
  }
  return menu;
}

}  // namespace

void PopupMenu::Popup(int x, int y) {
  if (on_popup) on_popup();
  std::vector<MenuItem*> commands;
  UniqueMenu menu(BuildMenu(items_, images_, commands));
  const UINT chosen = static_cast<UINT>(TrackPopupMenuEx(
      menu.get(), TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, x, y, owner_, nullptr));
  // Lets the menu's own closing messages run before the command does.
  PostMessageW(owner_, WM_NULL, 0, 0);
  if (chosen == 0 || chosen > commands.size()) return;
  MenuItem& item = *commands[chosen - 1];
  if (item.auto_check) item.checked = !item.checked;
  if (item.on_click) item.on_click(item);
}

}  // namespace fenwisp
