// The open-file dialog.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <string>

namespace fenwisp {

struct OpenDialog {
  // "name|pattern|name|pattern", as the dialog's choices.
  std::string filter;
  // Appended when the user types a name without one, e.g. ".bmp".
  std::string default_ext;
  // OFN_* flags; OFN_EXPLORER is always added.
  DWORD options = 0;
  // Preset before Execute, the chosen path after it.
  std::string file_name;

  // Shows the dialog modally; false when the user cancels.
  bool Execute(HWND owner);
};

}  // namespace fenwisp
