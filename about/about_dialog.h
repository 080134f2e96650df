// TAboutDialog: the About box. The product name, the version in its short
// and full forms, a line about the program and a link to the maker's
// version-check page. Made once at start-up, hidden, and shown modally by
// the photo menu's "バージョン情報(&V)" (AboutMenu::ShowBox). The version is
// read when the box is first shown, so a start that never shows it never
// loads the version library.
#pragma once

#include <string>

#include "win/bevel.h"
#include "win/button.h"
#include "win/form.h"
#include "win/label.h"

namespace fenwisp {

class TAboutDialog : public Form {
 public:
  // `program_path` is the executable whose version the box shows and whose
  // version the link's address carries: the running program's own path.
  explicit TAboutDialog(std::string program_path);

  // Opens the version-check page; the box stays open.
  void Label3Click();

  // Designed controls. LblVersion keeps its design text until the box is
  // first shown.
  Label Label1{"Fenwisp"};
  Label LblVersion{"Version 1.0.0.0"};
  Label Label6;
  Label Label2{"最新版の確認は"};
  Label Label3{"Quillmere"};
  Label Label4{"へ"};
  Bevel Bevel2;
  Button Button1{"OK"};

 protected:
  LRESULT Dispatch(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void Showing(bool shown);
  void ReadVersion();

  std::string program_path_;
  bool version_read_ = false;
};

}  // namespace fenwisp
