// The photo menu's "Fenwispについて(&A)" submenu: the maker's version-check
// page and the About box.
#include "about/version.h"
#include "photo_window/main_form.h"
#include "win/shell.h"

namespace fenwisp {

void TMainForm::MnuHomePageClick() { OpenItem(GetWebPageAddress()); }

// Without a box (a photo window made on its own) the item does nothing.
void TMainForm::V1Click() {
  if (AboutBox) AboutBox->ShowModal();
}

}  // namespace fenwisp
