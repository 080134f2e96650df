/*
 * Packs lists of paths with HandedPathsBlock, reads them back with ReadHandedPaths, and feeds the
 * reader malformed blocks, for which it must give no value.
 */
#include "core/handed_paths.h"

#include <gtest/gtest.h>

namespace fenwisp {
namespace {

// The last two cases sit exactly on the limits for one path's length and for the number of paths,
// and still pass.
TEST(HandedPaths, ABlockReadsBackAsItsPaths) {
  const std::vector<std::vector<std::string>> cases = {
      {"C:\\pics\\a.png"},
      {"C:\\pics\\a.png", "Z:\\写真 ☕\\b.gif", "\\\\server\\share\\c.jpg"},
      {"C:\\lone\\\xED\xA0\x80.bmp"},  // half a surrogate pair, as a file name may have
      {std::string(kMaxHandedPathBytes, 'a')},
      std::vector<std::string>(kMaxHandedPaths, "C:\\x.bmp"),
  };
  for (const auto& paths : cases) {
    SCOPED_TRACE(paths.front().substr(0, 40) + " and " + std::to_string(paths.size() - 1) + " more");
    const auto read = ReadHandedPaths(HandedPathsBlock(paths));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, paths);
  }
}

// One byte or one path over a limit refuses the whole block. The lengths given keep the NULs
// inside the literals; 0xE5 opens a three-byte character, so 0xE5 0x86 followed by '.' is cut
// short.
TEST(HandedPaths, WhatIsNotABlockIsRefused) {
  const struct {
    const char* what;
    std::string block;
  } cases[] = {
      {"empty", ""},
      {"not ended by a NUL", "C:\\a.png"},
      {"an empty path", std::string("C:\\a.png\0\0", 10)},
      {"only a NUL", std::string("\0", 1)},
      {"not UTF-8", std::string("C:\\\xFF.png\0", 9)},
      {"cut in a character", std::string("C:\\\xE5\x86.png\0", 10)},
      {"a path too long", std::string(kMaxHandedPathBytes + 1, 'a') + std::string(1, '\0')},
      {"too many paths", HandedPathsBlock(std::vector<std::string>(kMaxHandedPaths + 1, "a"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(ReadHandedPaths(c.block).has_value());
  }
}

}  // namespace
}  // namespace fenwisp
