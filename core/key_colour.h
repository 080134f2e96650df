// A picture whose pixels are either opaque or transparent (an animated
// GIF's canvas) shown through a window's colour key instead of pixel by
// pixel: transparent pixels are painted in a key colour that no opaque pixel
// has, so exactly the transparent ones are see-through. No Windows here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/gif_compose.h"

namespace fenwisp {

// Copies `count` pixels of `picture` (0xAARRGGBB, alpha 0 transparent, any
// other opaque) to `out` as 0x00RRGGBB, transparent ones as `key`. False
// when an opaque pixel has the key colour itself: it would be see-through,
// so another key must be chosen (FreeKeyColour) and the copy made again.
bool PaintKeyed(const std::uint32_t* picture, std::uint32_t* out, std::size_t count, std::uint32_t key);

// The same for `part` of a picture `width` pixels wide, painted into `out`,
// the picture enlarged `block` times on each side (rows of width * block
// pixels): every pixel of the part becomes a block x block square at
// block times its place, so whole-factor enlargements stay exactly as
// opaque or transparent as the picture and can be shown through the key.
// False, as PaintKeyed, when an opaque pixel of the part has the key colour.
bool PaintKeyedBlocks(const std::uint32_t* picture, int width, const gif::Composer::Rect& part, int block,
                      std::uint32_t* out, std::uint32_t key);

// A colour (0x00RRGGBB) that no opaque pixel of `picture` has: `preferred`
// when it is free, otherwise the next free one after it. There always is
// one: a picture of fewer than 2^24 pixels cannot use every colour.
std::uint32_t FreeKeyColour(const std::uint32_t* picture, std::size_t count, std::uint32_t preferred);

}  // namespace fenwisp
