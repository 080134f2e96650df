/*
 * Turns the photos' shown flags into one decision for them all.
 */
#include "photo_window/visibility_rules.h"

#include <algorithm>

namespace fenwisp {

ToggleAction ToggleAllPhotos(const std::vector<bool>& shown) {
  // all_of is true of an empty list, so emptiness is tested apart.
  const bool all = !shown.empty() && std::all_of(shown.begin(), shown.end(), [](bool s) { return s; });
  return all ? ToggleAction::kHideAll : ToggleAction::kShowAll;
}

}  // namespace fenwisp
