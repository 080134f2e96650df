// What the running system's ANSI code page and the running program give.
#pragma once

#include <string>

#include "core/path_text.h"

namespace fenwisp {

// Lead bytes of the system's ANSI code page (none for single-byte pages).
const LeadBytes& SystemLeadBytes();

// Full path of the running executable.
std::string ProgramPath();

// True when something other than a directory exists at the path.
bool FileExists(const std::string& path);

}  // namespace fenwisp
