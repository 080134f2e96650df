/*
 * Wires a two-item submenu to its handlers: one opens the version-check page, the other shows
 * whichever box MakeBox or SetBox stored last.
 */
#include "about/about_menu.h"

#include "about/about_dialog.h"
#include "about/version.h"
#include "win/application.h"
#include "win/shell.h"

namespace fenwisp {

AboutMenu::AboutMenu(std::string program_path) : program_path_(std::move(program_path)) {
  MnuAbout.caption = "Fenwispについて(&A)";
  MnuHomePage.caption = "ホームページ(&H)";
  // Both handlers capture this, and the submenu points at member items, so the object must stay
  // where it was built.
  MnuHomePage.on_click = [this](MenuItem&) { OpenVersionPage(); };
  V1.caption = "バージョン情報(&V)";
  V1.on_click = [this](MenuItem&) { ShowBox(); };
  MnuAbout.items = {&MnuHomePage, &V1};
}

void AboutMenu::MakeBox() { box_ = App().CreateForm<TAboutDialog>(program_path_); }

void AboutMenu::ShowBox() {
  if (box_) box_->ShowModal();
}

// The address carries the running program's version, whatever program_path_ names.
void AboutMenu::OpenVersionPage() const { OpenItem(GetWebPageAddress()); }

}  // namespace fenwisp
