// Reads a popup menu while it is open, in-process: the items as the system
// holds them (captions, separators, marks, images, submenus), then closes
// it; or chooses an item of it by its access keys. Menus cannot be read
// from another process under Wine.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace fenwisp::test {

struct SeenItem {
  std::string caption;
  bool separator = false;
  bool checked = false;
  bool radio = false;      // a dot for a mark, one choice of several
  bool has_image = false;  // a bitmap beside the caption
  bool grayed = false;     // shown disabled: cannot be chosen
  std::vector<std::string> submenu;
  std::vector<SeenItem> subitems;  // the submenu's items in full
};

struct SeenMenu {
  bool opened = false;
  POINT at{};
  std::vector<SeenItem> items;
};

// What the last armed read saw.
extern SeenMenu g_seen;

// The item of `items` with this caption; a failure, and an empty item,
// when there is none. Tests look items up so rather than by position.
const SeenItem& SeenItemNamed(const std::vector<SeenItem>& items, const std::string& caption);
inline const SeenItem& SeenItemNamed(const std::string& caption) { return SeenItemNamed(g_seen.items, caption); }
// The item of `items` with this caption: its index, or items.size() when
// none has it. Tests find items this way, as other items come and go.
std::size_t IndexOfCaption(const std::vector<SeenItem>& items, const std::string& caption);

// Arms the reader; whatever opens the menu next is read and closed.
void ReadNextMenu();

// Arms a chooser: whatever opens the menu next is given these keys, as a
// person types the items' access keys ("o7": the "不透明度(&O)" submenu, then
// its "75%(&7)"); the menu then runs the chosen item's command itself.
void ChooseInNextMenu(const std::string& keys);

}  // namespace fenwisp::test
