// The temp menu entries: one item per path of the list, newest first, at
// the top of every photo's popup menu, each with the shell's icon for the
// file (a shortcut shows its final target's icon). Choosing one opens it;
// a plain click on a photo opens the newest.
#include "about/version.h"
#include "photo_window/main_form.h"
#include "program/program.h"
#include "temp_menu/caption_rules.h"
#include "win/shell.h"

namespace fenwisp {

namespace {

// The entry's caption: the file's name, a long one shortened in its
// middle, each "&" shown as itself.
std::string EntryCaption(const std::string& path) {
  return MenuLiteral(ShortenCaption(TempMenuCaption(path)));
}

}  // namespace

void TProgram::BuildTempMenu() {
  FreeRetiredItems();
  const int count = TempMenuFiles.Count();
  for (int i = 0; i < count; ++i) {
    const std::string& path = TempMenuFiles.Get(static_cast<std::size_t>(i));
    auto item = std::make_unique<MenuItem>(EntryCaption(path));
    {
      // The list keeps a copy; this handle goes at the end of the block.
      const UniqueIcon icon = GetSmallShellIcon(ResolveShortcut(path));
      item->image_index = ImlIcons.AddIcon(icon.get());
    }
    item->tag = i;
    item->on_click = [this](MenuItem& sender) { TempMenuItemClick(sender); };
    temp_menu_items_.push_back(std::move(item));
  }
  if (count > 0) temp_menu_items_.push_back(std::make_unique<MenuItem>("-"));
  for (const PhotoEntry& photo : photos_) {
    if (photo.window) ArrangeMenu(*photo.window);
  }
}

// The items leave every menu at once; a menu open meanwhile (a drop while
// it is up) may still show or choose them, so they are freed only once no
// menu is open, as the images are.
void TProgram::ClearTempMenu() {
  while (ImlIcons.Count() > 0) ImlIcons.Delete(0);
  for (auto& item : temp_menu_items_) retired_items_.push_back(std::move(item));
  temp_menu_items_.clear();
  FreeRetiredItems();
  for (const PhotoEntry& photo : photos_) {
    if (photo.window) ArrangeMenu(*photo.window);
  }
}

// The tag is the entry's index at the build; the list as it stands now
// says which path that is.
void TProgram::TempMenuItemClick(const MenuItem& sender) {
  if (sender.tag < 0 || sender.tag >= TempMenuFiles.Count()) return;
  OpenItem(TempMenuFiles.Get(static_cast<std::size_t>(sender.tag)));
}

void TProgram::OpenNewestEntry() {
  if (!TempMenuFiles.Empty()) {
    OpenItem(TempMenuFiles.Get(0));
  } else {
    OpenItem(GetWebPageAddress());
  }
}

}  // namespace fenwisp
