// Whether a hide/show command hides every photo or shows them all. No
// Windows here.
#pragma once

#include <vector>

namespace fenwisp {

enum class ToggleAction { kHideAll, kShowAll };

// `shown` holds, for each photo that has a window, whether it is shown
// now. Every one shown: hide them all; any one hidden (or no photo at
// all): show them all. With one photo, the one is hidden when shown and
// shown when hidden.
ToggleAction ToggleAllPhotos(const std::vector<bool>& shown);

}  // namespace fenwisp
