// The photo menu's "Fenwispについて(&A)" submenu: the maker's version-check
// page and the About box.
#include "about/about_dialog.h"
#include "about/version.h"
#include "photo_window/main_form.h"
#include "win/shell.h"

namespace fenwisp {

void TMainForm::MnuHomePageClick() { OpenItem(GetWebPageAddress()); }

void TMainForm::V1Click() { AboutDialog->ShowModal(); }

}  // namespace fenwisp
