#include "win/open_dialog.h"

#include <commdlg.h>

#include <vector>

#include "win/system_library.h"

namespace fenwisp {

void PrepareOpenFileName(const OpenDialog& dialog, HWND owner, OpenFileNameCall& call) {
  // The filter's "|" separators become the NULs the dialog expects. In
  // Shift-JIS a double-byte character's second byte can be "|" (0x7C), so
  // the split skips the second byte of every double-byte character.
  const std::string& text = dialog.filter;
  call.filter.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < text.size()) {
      call.filter.push_back(c);
      call.filter.push_back(text[++i]);
    } else {
      call.filter.push_back(c == '|' ? '\0' : c);
    }
  }
  call.filter.push_back('\0');
  call.filter.push_back('\0');

  call.file.assign(MAX_PATH * 4, '\0');
  dialog.file_name.copy(call.file.data(), call.file.size() - 1);
  call.default_ext = !dialog.default_ext.empty() && dialog.default_ext[0] == '.'
                         ? dialog.default_ext.substr(1)
                         : dialog.default_ext;

  call.ofn = OPENFILENAMEA{};
  call.ofn.lStructSize = sizeof call.ofn;
  call.ofn.hwndOwner = owner;
  call.ofn.lpstrFilter = call.filter.data();
  call.ofn.nFilterIndex = 1;
  call.ofn.lpstrFile = call.file.data();
  call.ofn.nMaxFile = static_cast<DWORD>(call.file.size());
  call.ofn.lpstrDefExt = call.default_ext.empty() ? nullptr : call.default_ext.c_str();
  call.ofn.Flags = dialog.options | OFN_EXPLORER;
}

bool OpenDialog::Execute(HWND owner) {
  OpenFileNameCall call;
  PrepareOpenFileName(*this, owner, call);
  if (!comdlg32::GetOpenFileNameA(&call.ofn)) return false;
  file_name = call.file.data();
  return true;
}

}  // namespace fenwisp
