/*
 * Checks TempMenuList, a list of texts with the newest at index 0, for its order, its cut to a
 * maximum and its index limits.
 */
#include "temp_menu/list_rules.h"

#include <gtest/gtest.h>

namespace fenwisp {
namespace {

TEST(TempMenuList, InsertAtFrontKeepsNewestFirstAndDuplicates) {
  TempMenuList list;
  list.Append("old");
  list.Insert(0, "A");
  list.Insert(0, "B");
  list.Insert(0, "A");
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Get(0), "A");
  EXPECT_EQ(list.Get(1), "B");
  EXPECT_EQ(list.Get(2), "A");
  EXPECT_EQ(list.Get(3), "old");
}

// Inserting 0 to 24 at the front leaves 24 first; keeping 20 entries ends at 5, and 0 to 4 are
// dropped.
TEST(TempMenuList, CutToDropsTheOldest) {
  TempMenuList list;
  for (int i = 0; i < 25; ++i) list.Insert(0, std::to_string(i));
  list.CutTo(kMaxTempMenuEntries);
  ASSERT_EQ(list.Count(), 20);
  EXPECT_EQ(list.Get(0), "24");
  EXPECT_EQ(list.Get(19), "5");
  list.CutTo(kMaxTempMenuEntries);  // already short enough: unchanged
  EXPECT_EQ(list.Count(), 20);
}

TEST(TempMenuList, OutOfRangeIsAnErrorNotACrash) {
  TempMenuList list;
  EXPECT_THROW(list.Get(0), std::out_of_range);
  EXPECT_THROW(list.Delete(0), std::out_of_range);
  // Insert may go at the end, so 0 works on an empty list, but 1 is past it.
  EXPECT_THROW(list.Insert(1, "x"), std::out_of_range);
}

}  // namespace
}  // namespace fenwisp
