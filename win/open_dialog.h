// The open-file dialog.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <string>

namespace fenwisp {

struct OpenDialog {
  // "name|pattern|name|pattern", as the dialog's choices.
  std::string filter;
  // The choice shown first, 1 for the first pair of the filter.
  int filter_index = 1;
  // Appended when the user types a name without one, e.g. ".bmp".
  std::string default_ext;
  // OFN_* flags; OFN_EXPLORER is always added.
  DWORD options = 0;
  // Preset before Execute, the chosen path after it.
  std::string file_name;

  // Shows the dialog modally; false when the user cancels.
  bool Execute(HWND owner);
};

// What Execute hands to GetOpenFileNameW: the record and the buffers its
// pointers point into.
struct OpenFileNameCall {
  OPENFILENAMEW ofn{};
  std::wstring filter;       // NUL-separated pairs, ending in two NULs
  std::wstring file;         // the file name buffer
  std::wstring default_ext;  // without its dot
};
void PrepareOpenFileName(const OpenDialog& dialog, HWND owner, OpenFileNameCall& call);

}  // namespace fenwisp
