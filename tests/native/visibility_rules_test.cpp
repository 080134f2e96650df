/*
 * Checks the choice between hiding and showing all photos, given a list of which are shown,
 * against every mix for small counts and against an empty list.
 */
#include "photo_window/visibility_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace fenwisp {
namespace {

std::string Trace(const std::vector<bool>& shown) {
  std::string s;
  for (const bool one : shown) s += one ? "shown " : "hidden ";
  return s.empty() ? "none" : s;
}

TEST(ToggleAllPhotos, HidesOnlyWhenEveryPhotoIsShown) {
  // Every mix of shown and hidden for one to three photos.
  for (int count = 1; count <= 3; ++count) {
    for (int mix = 0; mix < (1 << count); ++mix) {
      std::vector<bool> shown;
      // Bit i of mix is photo i: with three photos, mix 5 gives shown, hidden, shown.
      for (int i = 0; i < count; ++i) shown.push_back((mix >> i & 1) != 0);
      SCOPED_TRACE(Trace(shown));
      const bool all = mix == (1 << count) - 1;
      EXPECT_EQ(ToggleAllPhotos(shown), all ? ToggleAction::kHideAll : ToggleAction::kShowAll);
    }
  }
  SCOPED_TRACE("no photo");
  // An empty list has no hidden photo, yet the answer must be to show, so it needs its own check.
  EXPECT_EQ(ToggleAllPhotos({}), ToggleAction::kShowAll);
}

}  // namespace
}  // namespace fenwisp
