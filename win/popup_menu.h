// Popup menus and their items. Items are plain objects that the form owns;
// the menu holds pointers to them in order and builds the Win32 menu afresh
// each time it opens, so inserting and removing items is just list work.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "win/handles.h"

namespace fenwisp {

class ImageList;

class MenuItem {
 public:
  MenuItem() = default;
  MenuItem(std::string caption, std::function<void(MenuItem&)> on_click = {})
      : caption(std::move(caption)), on_click(std::move(on_click)) {}

  bool IsSeparator() const { return caption == "-"; }

  std::string caption;            // "-" makes a separator
  bool checked = false;
  bool auto_check = false;        // choosing it toggles `checked` first
  bool radio = false;             // its mark is a dot: one choice of several
  bool enabled = true;            // greyed and not chosen when false
  int image_index = -1;           // in the menu's image list
  // An image of its own (a top-down 32-bit DIB section with premultiplied
  // alpha, or a share of an image list's menu bitmap), shown instead of the
  // list's and shared with the menu while it is open: for items made
  // afresh each time a menu opens.
  std::shared_ptr<const UniqueBitmap> image;
  // The submenu shows its items' check marks and images side by side, in
  // two columns, where other menus give both one column.
  bool marks_beside_images = false;
  int tag = 0;
  std::function<void(MenuItem&)> on_click;
  std::vector<MenuItem*> items;   // a submenu when not empty
};

class PopupMenu {
 public:
  // Items in order; not owned.
  std::vector<MenuItem*>& Items() { return items_; }
  void Insert(int index, MenuItem* item);
  void Remove(int index);

  void SetImages(ImageList* images) { images_ = images; }
  // Window that owns the open menu and receives its messages.
  void SetOwner(HWND owner) { owner_ = owner; }
  // Runs each time the menu is about to open.
  std::function<void()> on_popup;

  // Opens the menu at screen (x, y) and, when an item is chosen, runs its
  // click (after toggling an auto-check item). Returns when the menu closes.
  // When the system cannot make the menu, raises
  // "メモリが不足しているためメニューを表示できません" and opens nothing.
  void Popup(int x, int y);
  // Whether any menu is open now (its items may still be chosen).
  static bool AnyOpen() { return open_count_ > 0; }

 private:
  std::vector<MenuItem*> items_;
  ImageList* images_ = nullptr;
  HWND owner_ = nullptr;
  static inline int open_count_ = 0;
};

}  // namespace fenwisp
