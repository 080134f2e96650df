// How many rows both picture readers take at a time on their way into the
// picture.
#pragma once

namespace fenwisp {

// A quarter of a megabyte for a 4000-pixel-wide photo: small enough that a
// band is still in the cache when it is copied on (into the device bitmap,
// turned upright, checked for transparency).
inline constexpr int kBandRows = 16;

}  // namespace fenwisp
