#include "photo_window/turn_rules.h"

#include <cstdint>

namespace fenwisp {

// Division truncates toward zero: +1.5 and -1.5 both lose their half the
// same way, so the moves out and back cancel.
int TurnedEdge(int old_edge, int old_size, int new_size) {
  return static_cast<int>(old_edge + (static_cast<std::int64_t>(old_size) - new_size) / 2);
}

}  // namespace fenwisp
