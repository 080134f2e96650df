// The temp menu entries: one item per path of the list, newest first, at
// the top of the photo's popup menu, each with the shell's icon for the
// file (a shortcut shows its final target's icon). Choosing one opens it.
#include "photo_window/main_form.h"
#include "win/shell.h"
#include "temp_menu/caption_rules.h"

namespace fenwisp {

namespace {

// The entry's caption: the file's name, a long one shortened in its
// middle, each "&" shown as itself.
std::string EntryCaption(const std::string& path) {
  return MenuLiteral(ShortenCaption(TempMenuCaption(path)));
}

}  // namespace

void TMainForm::BuildTempMenu() {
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
    PumPopupMenu.Insert(i, item.get());
    temp_menu_items_.push_back(std::move(item));
  }
  if (count > 0) {
    temp_menu_items_.push_back(std::make_unique<MenuItem>("-"));
    PumPopupMenu.Insert(count, temp_menu_items_.back().get());
  }
  temp_menu_count_ = count;
}

void TMainForm::ClearTempMenu() {
  while (ImlIcons.Count() > 0) ImlIcons.Delete(0);
  if (temp_menu_count_ > 0) {
    for (int i = 0; i <= temp_menu_count_; ++i) PumPopupMenu.Remove(0);
  }
  temp_menu_count_ = 0;
}

// The tag is the entry's index at the build; the list as it stands now
// says which path that is.
void TMainForm::TempMenuItemClick(const MenuItem& sender) {
  if (sender.tag < 0 || sender.tag >= TempMenuFiles.Count()) return;
  OpenItem(TempMenuFiles.Get(static_cast<std::size_t>(sender.tag)));
}

}  // namespace fenwisp
