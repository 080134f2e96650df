// Walking a GIF file's blocks without decoding them. No Windows here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fenwisp::gif {

struct WholeFrames {
  std::size_t length = 0;  // bytes from the start through the last whole frame
  int frames = 0;          // frames in them
  bool cut = false;        // the file ends (or goes wrong) before its trailer
  // A graphic control extension before the end of the whole frames sets a
  // transparent colour: the animation has transparency of its own.
  bool transparent_colour = false;
};

// How much of a GIF file holds whole frames: its header and colour table,
// and every extension and image block up to the last image whose data ends
// with its terminator. A file cut off in a frame (a download that stopped)
// is sound up to `length`; with a trailer byte (0x3B) added there it is a
// GIF of `frames` frames. Zero frames when not even the first is whole.
WholeFrames FindWholeFrames(const std::uint8_t* data, std::size_t size);

}  // namespace fenwisp::gif
