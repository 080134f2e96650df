// The program's version as this build's files carry it: read back from the
// version information of an executable (the "041103A4" string table), and
// the texts made from it.
#pragma once

#include <string>

namespace fenwisp {

// The FileVersion text of the executable at path, or "" when the file has
// no version information, it cannot be read, or the value is not there.
std::string GetFileVersionText(const std::string& path);

// ShortVersionText of the executable's FileVersion ("1.01" for 1.1.0.6).
std::string GetShortVersionText(const std::string& path);

// The version-check page's address without the version: this build's site
// address (FENWISP_SITE_ADDRESS) followed by the page and query.
std::string WebPageAddressPrefix();

// The version-check page's address for the executable at path, and for the
// running program.
std::string GetWebPageAddress(const std::string& path);
std::string GetWebPageAddress();

}  // namespace fenwisp
