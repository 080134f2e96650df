#include "temp_menu/temp_menu.h"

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

std::vector<MenuItem*> TempMenu::Items() const {
  std::vector<MenuItem*> items;
  for (const auto& item : items_) items.push_back(item.get());
  return items;
}

void TempMenu::Build() {
  FreeRetiredItems();
  const int count = files_.Count();
  for (int i = 0; i < count; ++i) {
    const std::string& path = files_.Get(static_cast<std::size_t>(i));
    auto item = std::make_unique<MenuItem>(EntryCaption(path));
    {
      // The list keeps a copy; this handle goes at the end of the block.
      const UniqueIcon icon = GetSmallShellIcon(ResolveShortcut(path));
      item->image_index = icons_.AddIcon(icon.get());
    }
    item->tag = i;
    item->on_click = [this](MenuItem& sender) { ItemClick(sender); };
    items_.push_back(std::move(item));
  }
  if (count > 0) items_.push_back(std::make_unique<MenuItem>("-"));
  Changed();
}

// The items leave every menu at once; a menu open meanwhile (a drop while
// it is up) may still show or choose them, so they are freed only once no
// menu is open, as the images are.
void TempMenu::Clear() {
  RetireItems();
  Changed();
}

void TempMenu::RetireItems() {
  while (icons_.Count() > 0) icons_.Delete(0);
  for (auto& item : items_) retired_.push_back(std::move(item));
  items_.clear();
  FreeRetiredItems();
}

// The menus are told once, of the items made again.
void TempMenu::Drop(std::vector<std::string> paths) {
  for (std::string& path : paths) files_.Insert(0, std::move(path));
  files_.CutTo(kMaxTempMenuEntries);
  RetireItems();
  Build();
}

// The tag is the entry's index at the build; the list as it stands now
// says which path that is.
void TempMenu::ItemClick(const MenuItem& sender) const {
  if (sender.tag < 0 || sender.tag >= files_.Count()) return;
  OpenItem(files_.Get(static_cast<std::size_t>(sender.tag)));
}

bool TempMenu::OpenNewest() const {
  if (files_.Empty()) return false;
  OpenItem(files_.Get(0));
  return true;
}

void TempMenu::FreeRetiredItems() {
  if (!PopupMenu::AnyOpen()) retired_.clear();
}

}  // namespace fenwisp
