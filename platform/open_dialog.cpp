#include "platform/open_dialog.h"

#include <commdlg.h>

#include <vector>

namespace fenwisp {

bool OpenDialog::Execute(HWND owner) {
  // The filter's "|" separators become the NULs the dialog expects. In
  // Shift-JIS a double-byte character's second byte can be "|" (0x7C), so
  // the split skips the second byte of every double-byte character.
  std::vector<char> filter;
  for (std::size_t i = 0; i < this->filter.size(); ++i) {
    const char c = this->filter[i];
    if (IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < this->filter.size()) {
      filter.push_back(c);
      filter.push_back(this->filter[++i]);
    } else {
      filter.push_back(c == '|' ? '\0' : c);
    }
  }
  filter.push_back('\0');
  filter.push_back('\0');

  std::vector<char> buffer(MAX_PATH * 4, '\0');
  file_name.copy(buffer.data(), buffer.size() - 1);
  const std::string ext = !default_ext.empty() && default_ext[0] == '.' ? default_ext.substr(1)
                                                                        : default_ext;

  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.data();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrDefExt = ext.empty() ? nullptr : ext.c_str();
  ofn.Flags = options | OFN_EXPLORER;
  if (!GetOpenFileNameA(&ofn)) return false;
  file_name = buffer.data();
  return true;
}

}  // namespace fenwisp
