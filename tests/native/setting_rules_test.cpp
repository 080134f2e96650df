#include "settings/setting_rules.h"

#include <gtest/gtest.h>

namespace fenwisp {
namespace {

TEST(ReadIntegerSetting, ReadsSignDecimalAndHexElseDefault) {
  const struct {
    const char* text;
    std::int32_t want;
  } cases[] = {
      {"", 77},            // missing value
      {"0", 0},
      {"1", 1},
      {"-5", -5},
      {"+12", 12},
      {"$20", 32},
      {"$ff", 255},
      {"-$10", -16},
      {"0x0", 0},          // "0x" becomes "$"
      {"0X1A", 26},
      {"0x", 77},          // too short to be rewritten: does not convert
      {"0xg", 77},
      {"abc", 77},
      {"12abc", 77},
      {" 12", 77},
      {"-", 77},
      {"$", 77},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", 77},  // overflow
      {"-2147483649", 77},
      {"99999999999999999999", 77},
      {"$FFFFFFFF", -1},   // hex is a 32-bit pattern
      {"$7FFFFFFF", 2147483647},
      {"$100000000", 77},  // nine significant digits
      {"$000000010", 16},  // leading zeros do not count
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadIntegerSetting(c.text, 77), c.want);
  }
}

// A text too long to read whole, and an integer whose leading zeros push
// it past that length.
const std::string kLongPath = "C:\\" + std::string(40000, 'p') + "\\end.bmp";
const std::string kPaddedLeft = std::string(5000, '0') + "300";

TEST(ReadTextSetting, TheFirst2047UnitsNeverHalfAPair) {
  const struct {
    const char* name;
    std::string text;
    std::string want;
  } cases[] = {
      {"short", "C:\\a.bmp", "C:\\a.bmp"},
      {"2047 units", std::string(2047, 'a'), std::string(2047, 'a')},
      {"2048 units", std::string(2048, 'a'), std::string(2047, 'a')},
      {"a pair across the limit", std::string(2046, 'a') + "😀", std::string(2046, 'a')},
      {"Japanese, three bytes a unit", std::string(2046, 'a') + "写真", std::string(2046, 'a') + "写"},
      {"40,000 characters", kLongPath, kLongPath.substr(0, 2047)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadTextSetting(c.text), c.want);
  }
}

TEST(ReadIntegerSetting, LeadingZerosReadAsTheValueHoweverMany) {
  EXPECT_EQ(ReadIntegerSetting(kPaddedLeft, 77), 300);
  EXPECT_EQ(ReadIntegerSetting("-" + kPaddedLeft, 77), -300);
  EXPECT_EQ(ReadIntegerSetting(std::string(5000, '0'), 77), 0);
  EXPECT_EQ(ReadIntegerSetting("$" + std::string(5000, '0') + "1F", 77), 31);
}

TEST(SaysTheSame, WhatTheFileSaysAlreadyStaysAsWritten) {
  const struct {
    const char* key;
    std::string file;
    std::string written;
    bool same;
  } cases[] = {
      {"LEFT", "300", "300", true},
      {"LEFT", kPaddedLeft, "300", true},  // too long to read whole, and the same
      {"LEFT", kPaddedLeft, "301", false},
      {"LEFT", "-" + kPaddedLeft, "-300", true},
      {"TOP", "$" + kPaddedLeft, "768", true},
      {"SCALE", std::string(3000, '0') + "x", "100", false},  // no number: the default written
      {"LEFT", "0300", "300", false},  // read whole: written in the program's form
      {"TOP", "0x1F", "31", false},
      {"TOP", "abc", "100", false},
      {"TOP", "", "100", false},
      {"FILENAME", "C:\\a.bmp", "C:\\a.bmp", true},
      {"FILENAME", "C:\\a.bmp", "C:\\b.bmp", false},
      {"FILENAME", kLongPath, kLongPath.substr(0, 2047), true},  // what was read of it
      {"FILENAME", kLongPath, kLongPath.substr(0, 2046), false},
      {"FILENAME", kLongPath, "C:\\b.bmp", false},
      {"FILENAME", std::string(2048, '0') + "1", std::string(2047, '0'), true},
      {"FILENAME", std::string(2048, '0') + "1", "1", false},  // a name, not a number
      {"FILENAME", std::string(2047, 'a'), std::string(2046, 'a'), false},
      {"TEMP0", kLongPath, kLongPath.substr(0, 2047), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.file.substr(0, 20) + " for " + c.written.substr(0, 20));
    EXPECT_EQ(SaysTheSame(c.key, c.file, c.written), c.same);
  }
}

TEST(ReadOpacitySetting, OnlyTheOfferedPercentagesElseFullyOpaque) {
  const struct {
    const char* text;
    int want;
  } cases[] = {
      {"100", 100}, {"75", 75}, {"50", 50}, {"25", 25},
      {"0x4B", 75},  // the integer rule: hex
      {"$19", 25},
      {"+50", 50},
      {"60", 100},   // a number the menu does not offer
      {"0", 100},
      {"-25", 100},
      {"101", 100},
      {"50%", 100},  // does not convert
      {"abc", 100},
      {"", 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadOpacitySetting(c.text), c.want);
  }
}

TEST(ReadClickThroughSetting, OneIsOnEverythingElseOff) {
  const struct {
    const char* text;
    bool want;
  } cases[] = {
      {"1", true}, {"0x1", true}, {"$1", true}, {"+1", true},
      {"0", false}, {"2", false}, {"-1", false}, {"yes", false}, {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadClickThroughSetting(c.text), c.want);
  }
}

TEST(ReadScaleSetting, TenToEightHundredPercentElseTheNaturalSize) {
  const struct {
    const char* text;
    int want;
  } cases[] = {
      {"25", 25}, {"800", 800}, {"10", 10}, {"37", 37},  // off the ladder is kept
      {"0x32", 50},  // the integer rule: hex
      {"801", 100}, {"9", 100}, {"0", 100}, {"-50", 100},
      {"abc", 100}, {"50%", 100}, {"", 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadScaleSetting(c.text), c.want);
  }
}

TEST(TempMenuKey, IsTempAndIndexWithoutLeadingZeros) {
  EXPECT_EQ(TempMenuKey(0), "TEMP0");
  EXPECT_EQ(TempMenuKey(9), "TEMP9");
  EXPECT_EQ(TempMenuKey(19), "TEMP19");
}

}  // namespace
}  // namespace fenwisp
