// Photos tied to a program: 表示するプログラム(&D) in each photo's menu,
// いつでも(&A) and then the programs that show a window now, each under its
// file's name with its icon; the one chosen is kept as SHOWWITH in the
// photo's section. The window in front is followed in
// program/full_screen.cpp, the rule in program/tied_photo_rules.h.
#include <algorithm>
#include <string>
#include <vector>

#include "photo_window/main_form.h"
#include "program/program.h"
#include "program/running_programs.h"
#include "program/tied_photo_rules.h"
#include "temp_menu/caption_rules.h"
#include "win/shell.h"

namespace fenwisp {

TProgram::PhotoEntry* TProgram::EntryOf(const TMainForm& photo) {
  const std::size_t index = IndexOf(photo);
  return index < photos_.size() ? &photos_[index] : nullptr;
}

// Chosen in the photo's menu, a window of Fenwisp's own is in front: the
// photo stays as it is until another program's comes there (one its old
// tie hid comes back).
void TProgram::TiePhoto(TMainForm& photo, const std::string& program) {
  photo.SetShowWith(program);
  if (PhotoEntry* entry = EntryOf(photo)) entry->tie_hides = false;
  WatchForeground();
  CheckFullScreen();
  SaveSettings();
}

// The programs as they are now, each running one with its file's icon: an
// icon read at an earlier opening is kept for as long as its program is
// listed, so a menu opened again reads only the icons of programs new to
// it. A menu still open holds a share of each icon it shows, and its
// items stay as they are until it closes.
void TProgram::ArrangeShowWithMenu(TMainForm& photo) {
  if (PopupMenu::AnyOpen()) return;
  const std::vector<RunningProgram> running = ProgramsWithWindows(GetCurrentProcessId());
  std::vector<std::string> running_names;
  for (const RunningProgram& program : running) running_names.push_back(program.name);
  const std::vector<std::string> names = ProgramMenuNames(running_names, photo.ShowWith());
  std::vector<ListedIcon> icons_now;
  std::vector<std::shared_ptr<const UniqueBitmap>> icons;
  for (const std::string& name : names) {
    const auto program = std::find_if(running.begin(), running.end(),
                                      [&name](const RunningProgram& p) { return SameProgramName(p.name, name); });
    std::shared_ptr<const UniqueBitmap> icon;
    if (program != running.end()) {
      const auto known = std::find_if(program_icons_.begin(), program_icons_.end(),
                                      [&program](const ListedIcon& i) { return i.path == program->path; });
      if (known != program_icons_.end()) {
        icon = known->bitmap;
      } else {
        // The list renders a copy; this handle goes at the end of the block.
        const UniqueIcon shell_icon = GetSmallShellIcon(program->path);
        icon = icon_renderer_.MenuBitmap(icon_renderer_.AddIcon(shell_icon.get()));
        icon_renderer_.Delete(0);
      }
      icons_now.push_back({program->path, icon});
    }
    icons.push_back(std::move(icon));
  }
  program_icons_ = std::move(icons_now);
  photo.BuildShowWithMenu(names, icons);
}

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
    item->on_click = [this, name = programs[i]](MenuItem&) { program_.TiePhoto(*this, name); };
    MnuShowWith.items.push_back(item.get());
    show_with_items_.push_back(std::move(item));
  }
}

}  // namespace fenwisp
