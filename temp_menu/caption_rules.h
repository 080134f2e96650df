// The caption a temp menu entry shows for its path. No Windows here.
#pragma once

#include <string>
#include <string_view>

#include "core/path_text.h"

namespace fenwisp {

// The file-name part of the path (what follows the last "\" or ":"). A
// shortcut (".lnk") or Internet shortcut (".url"), in any case, shows
// without its extension: "Tool.LNK" reads "Tool". Other names stay whole.
std::string TempMenuCaption(std::string_view path);

}  // namespace fenwisp
