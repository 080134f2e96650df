/*
 * Checks the file name built from a local time and a clash number against a table of exact names.
 */
#include "core/pasted_name.h"

#include <gtest/gtest.h>

namespace fenwisp {
namespace {

TEST(PastedFileName, LocalTimeWithZerosAndANumberOnAClash) {
  // Numbers 0 and 1 both give the plain name; the suffix starts at 2. The year fills four digits,
  // so 999 becomes 0999.
  const struct {
    PasteTime time;
    int number;
    const char* want;
  } cases[] = {
      {{2026, 12, 15, 4, 5, 6}, 1, "20261215-040506.png"},
      {{2026, 1, 2, 23, 59, 59}, 1, "20260102-235959.png"},
      {{2026, 1, 2, 0, 0, 0}, 0, "20260102-000000.png"},
      {{2026, 1, 2, 0, 0, 0}, 2, "20260102-000000-2.png"},
      {{2026, 1, 2, 0, 0, 0}, 3, "20260102-000000-3.png"},
      {{2026, 1, 2, 0, 0, 0}, 10, "20260102-000000-10.png"},
      {{999, 1, 2, 0, 0, 0}, 1, "09990102-000000.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(PastedFileName(c.time, c.number), c.want);
  }
}

}  // namespace
}  // namespace fenwisp
