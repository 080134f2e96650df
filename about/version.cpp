#include "about/version.h"

// The header generated from CMakeLists.txt (build/<preset>/generated); the
// angle brackets pass over this folder's own version.h.
#include <version.h>

#include "about/version_rules.h"
#include "win/shell.h"
#include "win/wide.h"

namespace fenwisp {

namespace {

// Where the file version sits in the version information: the Japanese
// (0x0411), Shift-JIS (code page 932 = 0x03A4) string table.
constexpr char kFileVersionValue[] = "\\StringFileInfo\\041103A4\\FileVersion";

}  // namespace

std::string GetFileVersionText(const std::string& path) {
  return ReadVersionValue(path, kFileVersionValue);
}

std::string GetShortVersionText(const std::string& path) {
  return ShortVersionText(GetFileVersionText(path));
}

std::string WebPageAddressPrefix() { return WebPageAddressPrefix(FENWISP_SITE_ADDRESS); }

std::string GetWebPageAddress(const std::string& path) {
  return WebPageAddress(FENWISP_SITE_ADDRESS, GetFileVersionText(path));
}

std::string GetWebPageAddress() { return GetWebPageAddress(ProgramPath()); }

}  // namespace fenwisp
