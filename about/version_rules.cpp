#include "about/version_rules.h"

namespace fenwisp {

namespace {

// The version-check page and its query: the page on the maker's site, the
// product's code and the keys that carry it and the version.
constexpr char kVersionPagePath[] = "cgi-bin/soft-ver.cgi";
constexpr char kProductKey[] = "SOFT";
constexpr char kProductCode[] = "KRVX";
constexpr char kVersionKey[] = "VER";

// 1-based position of the first "." in text, 0 when there is none.
std::size_t DotPosition(const std::string& text) {
  const auto at = text.find('.');
  return at == std::string::npos ? 0 : at + 1;
}

// The first count characters of text; none when count is 0 or less.
std::string Leading(const std::string& text, std::ptrdiff_t count) {
  return count <= 0 ? std::string() : text.substr(0, static_cast<std::size_t>(count));
}

}  // namespace

std::string ShortVersionText(const std::string& full) {
  // major.minor.release.build: the major number is what comes before the
  // first dot, the minor number what comes between the first and the
  // second.
  const std::size_t a = DotPosition(full);
  const std::string major = Leading(full, static_cast<std::ptrdiff_t>(a) - 1);
  const std::string rest = a == 0 ? full : full.substr(a);
  std::size_t b = DotPosition(rest);
  // A two-number version ("2.5") has no second dot: its minor number is
  // everything after the first one, so "2.5" reads "2.05" rather than
  // losing the 5. A text with no dot at all keeps the plain rule (".0").
  if (a != 0 && b == 0) b = rest.size() + 1;
  const std::string minor = Leading(rest, static_cast<std::ptrdiff_t>(b) - 1);
  // The minor number is shown with at least two digits: a one-digit (or
  // missing) minor number gets a leading zero.
  return b >= 3 ? major + "." + minor : major + ".0" + minor;
}

std::string WebPageAddressPrefix(const std::string& site_address) {
  return site_address + kVersionPagePath + "?" + kProductKey + "=" + kProductCode + "&" +
         kVersionKey + "=";
}

std::string WebPageAddress(const std::string& site_address, const std::string& full) {
  return WebPageAddressPrefix(site_address) + full;
}

}  // namespace fenwisp
