// The photo menu's "Fenwispについて(&A)" submenu: the maker's version-check
// page and the About box, which the program makes hidden once its photos
// are up and shows modally when asked.
#pragma once

#include <string>

#include "win/form.h"
#include "win/popup_menu.h"

namespace fenwisp {

class AboutMenu {
 public:
  // `program_path` is the executable whose version the box shows.
  explicit AboutMenu(std::string program_path);
  AboutMenu(const AboutMenu&) = delete;
  AboutMenu& operator=(const AboutMenu&) = delete;

  // The About box, made hidden, owned by the application.
  void MakeBox();
  // Given a box of the caller's own instead (not owned).
  void SetBox(Form* box) { box_ = box; }
  Form* Box() const { return box_; }

  // "バージョン情報(&V)": the box, modally. Without a box, nothing.
  void ShowBox();
  // The version-check page, in the user's browser.
  void OpenVersionPage() const;

  MenuItem MnuAbout;
  MenuItem MnuHomePage;
  MenuItem V1;

 private:
  std::string program_path_;
  Form* box_ = nullptr;
};

}  // namespace fenwisp
