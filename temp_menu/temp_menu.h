// The temp menu: the files dropped on any photo, newest first, at the top
// of every photo's menu, each with the shell's icon for it (a shortcut
// shows its final target's icon). Choosing one opens it; a plain click on
// a photo opens the newest.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "temp_menu/list_rules.h"
#include "win/image_list.h"
#include "win/popup_menu.h"

namespace fenwisp {

class TempMenu {
 public:
  TempMenu() = default;
  TempMenu(const TempMenu&) = delete;
  TempMenu& operator=(const TempMenu&) = delete;

  // The list, newest first, as the settings file keeps it.
  TempMenuList& Files() { return files_; }
  const TempMenuList& Files() const { return files_; }
  // The entries' icons, by the items' image indexes.
  ImageList& Icons() { return icons_; }
  // The items on show: one per entry, then a separator; none for an empty
  // list.
  std::vector<MenuItem*> Items() const;

  // The items made from the list as it is now, and taken away again.
  // Either way `on_changed` tells the menus.
  void Build();
  void Clear();
  // Paths dropped on a photo: each goes to the front in the order the
  // shell reports them, so the last one reported ends up newest. Nothing
  // is checked: folders, missing paths and repeats are taken as they come.
  // Only the newest entries are kept, and the items are made again.
  void Drop(std::vector<std::string> paths);
  // Opens the newest entry; false when there is none.
  bool OpenNewest() const;
  // A menu opens: items retired while one was open are freed now.
  void MenuOpening() { FreeRetiredItems(); }
  // Items alive now, those on show and those an open menu may still use.
  std::size_t ItemCount() const { return items_.size() + retired_.size(); }

  std::function<void()> on_changed;

 private:
  void ItemClick(const MenuItem& sender) const;
  // The items and their icons off the menus, retired until no menu is open.
  void RetireItems();
  void FreeRetiredItems();
  void Changed() {
    if (on_changed) on_changed();
  }

  TempMenuList files_;
  ImageList icons_{16, 16};
  // The items on show, entries and separator.
  std::vector<std::unique_ptr<MenuItem>> items_;
  // Items taken off the menus while a menu was open, which may still show
  // or choose them: freed once no menu is open.
  std::vector<std::unique_ptr<MenuItem>> retired_;
};

}  // namespace fenwisp
