// The photo menu's "Fenwispについて(&A)" submenu: the maker's version-check
// page and the About box.
#include "about/version.h"
#include "program/program.h"
#include "win/form.h"
#include "win/shell.h"

namespace fenwisp {

void TProgram::MnuHomePageClick() { OpenItem(GetWebPageAddress()); }

// Without a box (a photo window made on its own) the item does nothing.
void TProgram::V1Click() {
  if (AboutBox) AboutBox->ShowModal();
}

}  // namespace fenwisp
