// Version information read back from real executables: two small test
// programs built beside this one (version_ja.exe with the Japanese string
// table, version_en.exe with only an English one) and Fenwisp.exe itself.
#include "about/version.h"

#include <version.h>  // the generated FENWISP_VERSION_TEXT / FENWISP_SITE_ADDRESS

#include <gtest/gtest.h>

#include <string>

#include "win/wide.h"
#include "core/path_text.h"
#include "win/shell.h"
#include "test_support.h"

namespace fenwisp {
namespace {

using test::BesideTests;

const std::string kAddressPrefix =
    std::string(FENWISP_SITE_ADDRESS) + "cgi-bin/soft-ver.cgi?SOFT=KRVX&VER=";

TEST(FileVersion, ReadFromTheJapaneseStringTable) {
  const struct {
    std::string path;
    std::string full;
    std::string short_text;
  } cases[] = {
      {BesideTests("version_ja.exe"), "1.1.0.6", "1.01"},
      {BesideTests("Fenwisp.exe"), FENWISP_VERSION_TEXT, test::ProjectShortVersion()},
      // Only an English table: the Japanese FileVersion is not there.
      {BesideTests("version_en.exe"), "", ".0"},
      // No version information at all (the test program has none).
      {ProgramPath(), "", ".0"},
      {BesideTests("no-such-program.exe"), "", ".0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(GetFileVersionText(c.path), c.full);
    EXPECT_EQ(GetShortVersionText(c.path), c.short_text);
    EXPECT_EQ(GetWebPageAddress(c.path), kAddressPrefix + c.full);
  }
}

// The version resource is made from the project version, numbers and text.
TEST(FileVersion, FenwispCarriesTheProjectVersion) {
  EXPECT_EQ(GetFileVersionText(BesideTests("Fenwisp.exe")), FENWISP_VERSION_TEXT);
  const unsigned numbers[] = {FENWISP_VERSION_NUMBERS};
  EXPECT_EQ(std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) + "." +
                std::to_string(numbers[2]) + "." + std::to_string(numbers[3]),
            FENWISP_VERSION_TEXT);
}

TEST(FileVersion, OtherValuesOfTheSameTable) {
  // The reader takes the whole value path, so other tables are reachable:
  // the English program's own FileVersion is there, just not where
  // Fenwisp looks.
  EXPECT_EQ(ReadVersionValue(BesideTests("version_en.exe"),
                             "\\StringFileInfo\\040904B0\\FileVersion"),
            "2.3.0.0");
  EXPECT_EQ(ReadVersionValue(BesideTests("version_ja.exe"),
                             "\\StringFileInfo\\041103A4\\FileDescription"),
            "版情報の試験");
  EXPECT_EQ(ReadVersionValue(BesideTests("version_ja.exe"),
                             "\\StringFileInfo\\041103A4\\CompanyName"),
            "");
}

TEST(WebPageAddress, SiteSettingPagePathAndTheRunningProgramsVersion) {
  EXPECT_EQ(WebPageAddressPrefix(), kAddressPrefix);
  // The running program here is the test program, which has no version.
  EXPECT_EQ(GetWebPageAddress(), kAddressPrefix);
}

}  // namespace
}  // namespace fenwisp
