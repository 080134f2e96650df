// Reads a popup menu while it is open, in-process: the items as the system
// holds them (captions, separators, marks, images, submenus), then closes
// it. Menus cannot be read from another process under Wine.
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

// Arms the reader; whatever opens the menu next is read and closed.
void ReadNextMenu();

}  // namespace fenwisp::test
