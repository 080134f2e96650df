// How many rows the picture readers and the resampler take at a time.
#pragma once

namespace fenwisp {

// A quarter of a megabyte for a 4000-pixel-wide photo: small enough that a
// band is still in the cache when it is copied on (into the device bitmap,
// turned upright, checked for transparency).
inline constexpr int kBandRows = 16;

}  // namespace fenwisp
