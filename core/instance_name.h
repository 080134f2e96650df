// The names by which copies of the program started with one settings file
// find each other. No Windows here.
#pragma once

#include <string>
#include <string_view>

namespace fenwisp {

// A named object of this session for the settings file whose normalised
// path (full, upper-cased as the file system compares names, UTF-8) is
// `normalised_path`: "Local\\Fenwisp-" and 16 hexadecimal digits of the
// path's 64-bit FNV-1a hash, then "-" and `purpose`. A path may be longer
// than an object name may be and holds "\\", which a name below "Local\\"
// may not; its hash is neither.
std::string InstanceObjectName(std::string_view normalised_path, std::string_view purpose);

}  // namespace fenwisp
