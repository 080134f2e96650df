/*
 * Runs the system's open-file dialog. Execute has PrepareOpenFileName turn the settings into wide
 * buffers and a record pointing at them, shows the dialog on that record, and takes the path back
 * from the same file buffer.
 */
#include "win/open_dialog.h"

#include <commdlg.h>

#include "win/system_library.h"
#include "win/wide.h"

namespace fenwisp {

void PrepareOpenFileName(const OpenDialog& dialog, HWND owner, OpenFileNameCall& call) {
  // The filter's "|" separators become the NULs the dialog expects.
  call.filter = Wide(dialog.filter);
  for (wchar_t& c : call.filter) {
    if (c == L'|') c = L'\0';
  }
  // One NUL ends the last pattern, the other the list: "Bitmaps|*.bmp" becomes "Bitmaps", NUL,
  // "*.bmp", NUL, NUL.
  call.filter.push_back(L'\0');
  call.filter.push_back(L'\0');

  // Room for a long path: the dialog cuts none that fits.
  call.file.assign(MAX_PATH * 4, L'\0');
  Wide(dialog.file_name).copy(call.file.data(), call.file.size() - 1);
  call.default_ext = Wide(!dialog.default_ext.empty() && dialog.default_ext[0] == '.'
                              ? dialog.default_ext.substr(1)
                              : dialog.default_ext);

  // The record only borrows the strings in `call`, so they must stay alive and unresized until the
  // dialog returns.
  call.ofn = OPENFILENAMEW{};
  call.ofn.lStructSize = sizeof call.ofn;
  call.ofn.hwndOwner = owner;
  call.ofn.lpstrFilter = call.filter.data();
  call.ofn.nFilterIndex = static_cast<DWORD>(dialog.filter_index);
  call.ofn.lpstrFile = call.file.data();
  call.ofn.nMaxFile = static_cast<DWORD>(call.file.size());
  call.ofn.lpstrDefExt = call.default_ext.empty() ? nullptr : call.default_ext.c_str();
  call.ofn.Flags = dialog.options | OFN_EXPLORER;
}

bool OpenDialog::Execute(HWND owner) {
  OpenFileNameCall call;
  PrepareOpenFileName(*this, owner, call);
  // On false, file_name keeps its preset.
  if (!comdlg32::GetOpenFileNameW(&call.ofn)) return false;
  file_name = Utf8(call.file.c_str());
  return true;
}

}  // namespace fenwisp
