// The 表示するプログラム submenu of a photo: いつでも(&A), then the programs
// the program lists as the menu opens (foreground/foreground_watch.h), each
// with its icon, the one the photo is tied to checked.
#include "photo_window/main_form.h"
#include "foreground/tied_photo_rules.h"
#include "temp_menu/caption_rules.h"

namespace fenwisp {

void TMainForm::BuildShowWithMenu(const std::vector<std::string>& programs,
                                  const std::vector<std::shared_ptr<const UniqueBitmap>>& icons) {
  show_with_items_.clear();
  MnuShowAlways.checked = show_with_.empty();
  MnuShowWith.items = {&MnuShowAlways};
  if (!programs.empty()) MnuShowWith.items.push_back(&MnuShowWithBar);
  for (std::size_t i = 0; i < programs.size(); ++i) {
    auto item = std::make_unique<MenuItem>(MenuLiteral(programs[i]));
    item->radio = true;
    item->checked = !show_with_.empty() && SameProgramName(programs[i], show_with_);
    if (i < icons.size()) item->image = icons[i];
    item->on_click = [this, name = programs[i]](MenuItem&) { host_.TieChosen(*this, name); };
    MnuShowWith.items.push_back(item.get());
    show_with_items_.push_back(std::move(item));
  }
}

}  // namespace fenwisp
