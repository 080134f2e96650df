#include "about/version_rules.h"

#include <gtest/gtest.h>

namespace fenwisp {
namespace {

TEST(ShortVersionText, MajorDotMinorWithAtLeastTwoMinorDigits) {
  const struct {
    const char* full;
    const char* want;
  } cases[] = {
      {"1.1.0.6", "1.01"},
      {"1.10.0.6", "1.10"},
      {"10.2.3.4", "10.02"},
      {"1.123.0.0", "1.123"},
      {"1.0.0.0", "1.00"},
      {"0.9.1.0", "0.09"},
      {"1.2.3", "1.02"},
      {"1.02.0.0", "1.02"},  // written with its zero already
      {"1..0.0", "1.0"},     // an empty minor number stays empty
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.full);
    EXPECT_EQ(ShortVersionText(c.full), c.want);
  }
}

TEST(ShortVersionText, TwoNumberVersionKeepsItsMinorNumber) {
  const struct {
    const char* full;
    const char* want;
  } cases[] = {
      {"2.5", "2.05"},
      {"2.50", "2.50"},
      {"3.125", "3.125"},
      {"1.", "1.0"},  // nothing after the dot
      {".5", ".05"},  // nothing before it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.full);
    EXPECT_EQ(ShortVersionText(c.full), c.want);
  }
}

TEST(ShortVersionText, TextWithoutADotGivesNoNumbers) {
  // No version information at all reads as "", and the short text is
  // then ".0"; a lone number has no major/minor split either.
  const struct {
    const char* full;
    const char* want;
  } cases[] = {
      {"", ".0"},
      {"1", ".0"},
      {"12", ".0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.full);
    EXPECT_EQ(ShortVersionText(c.full), c.want);
  }
}

TEST(WebPageAddress, SitePageProductAndVersion) {
  const struct {
    const char* site;
    const char* full;
    const char* want;
  } cases[] = {
      {"https://quillmere.example/", "1.1.0.6",
       "https://quillmere.example/cgi-bin/soft-ver.cgi?SOFT=KRVX&VER=1.1.0.6"},
      {"https://quillmere.example/", "",
       "https://quillmere.example/cgi-bin/soft-ver.cgi?SOFT=KRVX&VER="},
      {"http://example.org/soft/", "1.0.0.0",
       "http://example.org/soft/cgi-bin/soft-ver.cgi?SOFT=KRVX&VER=1.0.0.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.site) + " " + c.full);
    EXPECT_EQ(WebPageAddress(c.site, c.full), c.want);
    EXPECT_EQ(WebPageAddressPrefix(c.site) + c.full, c.want);
  }
}

}  // namespace
}  // namespace fenwisp
