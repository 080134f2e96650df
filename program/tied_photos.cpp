// Photos tied to a program: 表示するプログラム(&D) in each photo's menu,
// いつでも(&A) and then the programs that show a window now, each under its
// file's name with its icon; the one chosen is kept as SHOWWITH in the
// photo's section. The window in front is followed in
// program/full_screen.cpp, the rule in program/tied_photo_rules.h.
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

// The programs and their icons as they are now; the icons of the last
// menu go once no menu shows them (the menu holds a share of each).
void TProgram::ArrangeShowWithMenu(TMainForm& photo) {
  std::vector<std::string> running;
  std::vector<std::string> paths;
  for (RunningProgram& program : ProgramsWithWindows(GetCurrentProcessId())) {
    running.push_back(std::move(program.name));
    paths.push_back(std::move(program.path));
  }
  const std::vector<std::string> names = ProgramMenuNames(running, photo.ShowWith());
  while (program_icons_.Count() > 0) program_icons_.Delete(0);
  std::vector<std::shared_ptr<const UniqueBitmap>> icons;
  for (const std::string& name : names) {
    std::shared_ptr<const UniqueBitmap> icon;
    for (std::size_t i = 0; i < running.size() && !icon; ++i) {
      if (!SameProgramName(running[i], name)) continue;
      // The list keeps a copy; this handle goes at the end of the block.
      const UniqueIcon shell_icon = GetSmallShellIcon(paths[i]);
      icon = program_icons_.MenuBitmap(program_icons_.AddIcon(shell_icon.get()));
    }
    icons.push_back(std::move(icon));
  }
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
