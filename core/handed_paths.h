// The paths a later start of the program hands to the running copy: how
// they travel in one block of bytes, and what the running copy accepts.
// No Windows here.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fenwisp {

// At most this many paths in one hand-over, each at most kMaxHandedPathBytes
// of UTF-8: more than any "Open with" or "Send to" gives, and a bound on
// what another process can make the running copy take.
inline constexpr std::size_t kMaxHandedPaths = 1000;
inline constexpr std::size_t kMaxHandedPathBytes = 32767 * 3;

// The block: each path in UTF-8 followed by one NUL.
std::string HandedPathsBlock(const std::vector<std::string>& paths);

// The paths of a block, or nothing when it is not one: empty, not ended by
// a NUL, with an empty path, a path that is not UTF-8 or is too long, or
// too many paths.
std::optional<std::vector<std::string>> ReadHandedPaths(std::string_view block);

}  // namespace fenwisp
