// Texts made from the program's file version: the short version shown to
// people ("1.01") and the address of the maker's version-check page.
// Platform-free: the version text comes in as an argument.
#pragma once

#include <string>

namespace fenwisp {

// The short form of a four-number file version: the major number, a dot,
// and the minor number written with at least two digits.
//   "1.1.0.6" -> "1.01", "1.10.0.6" -> "1.10", "10.2.3.4" -> "10.02",
//   "1.123.0.0" -> "1.123", "2.5" -> "2.05", "" -> ".0".
std::string ShortVersionText(const std::string& full);

// The start of the version-check page's address on the given site (which
// ends in a slash), up to and including "VER=".
std::string WebPageAddressPrefix(const std::string& site_address);

// The version-check page's address for a file version:
// WebPageAddressPrefix(site_address) followed by the version text.
std::string WebPageAddress(const std::string& site_address, const std::string& full);

}  // namespace fenwisp
