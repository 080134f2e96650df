#include "win/popup_menu.h"

#include <memory>

#include "core/error.h"
#include "win/handles.h"
#include "win/image_list.h"
#include "win/wide.h"

namespace fenwisp {

void PopupMenu::Insert(int index, MenuItem* item) {
  items_.insert(items_.begin() + index, item);
}

void PopupMenu::Remove(int index) { items_.erase(items_.begin() + index); }

namespace {

// What an open menu uses: its commands, by id - 1, so the chosen one is
// found again without ids on the items; and a share of every image it
// shows, so none is freed while the menu can paint it.
struct InUse {
  std::vector<MenuItem*> commands;
  std::vector<std::shared_ptr<const UniqueBitmap>> images;
};

constexpr char kCannotShowMenu[] = "メモリが不足しているためメニューを表示できません";

// Builds a Win32 menu from items. The menu is owned from the start, and a
// submenu until its item holds it, so one that fails half-built is freed.
// The system fails them for want of memory or of its menu objects; a menu
// with items missing would be a wrong menu, so that is raised instead.
UniqueMenu BuildMenu(const std::vector<MenuItem*>& items, const ImageList* images, InUse& in_use,
                     bool marks_beside_images = false) {
  UniqueMenu menu(CreatePopupMenu());
  if (!menu) throw Error(kCannotShowMenu);
  // An item's image shares the column of the check mark where no item has
  // both: a separate image column would push every caption to the right.
  if (!marks_beside_images) {
    MENUINFO style{};
    style.cbSize = sizeof style;
    style.fMask = MIM_STYLE;
    style.dwStyle = MNS_CHECKORBMP;
    SetMenuInfo(menu.get(), &style);
  }
  for (MenuItem* item : items) {
    MENUITEMINFOW info{};
    std::wstring caption;  // the menu copies it
    UniqueMenu submenu;
    info.cbSize = sizeof info;
    if (item->IsSeparator()) {
      info.fMask = MIIM_FTYPE;
      info.fType = MFT_SEPARATOR;
    } else {
      info.fMask = MIIM_STRING | MIIM_STATE | MIIM_ID | MIIM_FTYPE;
      info.fType = item->radio ? MFT_RADIOCHECK : MFT_STRING;
      caption = Wide(item->caption);
      info.dwTypeData = caption.data();
      info.fState = (item->checked ? MFS_CHECKED : MFS_UNCHECKED) | (item->enabled ? MFS_ENABLED : MFS_DISABLED);
      in_use.commands.push_back(item);
      info.wID = static_cast<UINT>(in_use.commands.size());
      if (!item->items.empty()) {
        submenu = BuildMenu(item->items, images, in_use, item->marks_beside_images);
        info.fMask |= MIIM_SUBMENU;
        info.hSubMenu = submenu.get();
      }
      std::shared_ptr<const UniqueBitmap> bitmap = item->image;
      if (!bitmap && images && item->image_index >= 0) bitmap = images->MenuBitmap(item->image_index);
      if (bitmap) {
        info.fMask |= MIIM_BITMAP;
        info.hbmpItem = bitmap->get();
        in_use.images.push_back(std::move(bitmap));
      }
    }
    if (!InsertMenuItemW(menu.get(), GetMenuItemCount(menu.get()), TRUE, &info)) {
      throw Error(kCannotShowMenu);
    }
    submenu.release();  // the item holds it now: it goes with the menu
  }
  return menu;
}

}  // namespace

void PopupMenu::Popup(int x, int y) {
  if (on_popup) on_popup();
  // Counted until the chosen item's click is over: the item must live
  // until then.
  struct Opened {
    Opened() { ++open_count_; }
    ~Opened() { --open_count_; }
  } opened;
  InUse in_use;
  const UniqueMenu menu = BuildMenu(items_, images_, in_use);
  const UINT chosen = static_cast<UINT>(TrackPopupMenuEx(
      menu.get(), TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, x, y, owner_, nullptr));
  // Lets the menu's own closing messages run before the command does.
  PostMessageW(owner_, WM_NULL, 0, 0);
  if (chosen == 0 || chosen > in_use.commands.size()) return;
  MenuItem& item = *in_use.commands[chosen - 1];
  if (item.auto_check) item.checked = !item.checked;
  if (item.on_click) item.on_click(item);
}

}  // namespace fenwisp
