/*
 * Draws palette frames straight into the caller's pixels and reports the bounding rectangle it
 * touched. Draw first undoes the frame before through Dispose, then clips the new one and keeps
 * its rectangle and disposal for the next call, so frames must come in playing order. Pixels under
 * a kPrevious frame are saved before any is overwritten.
 */
#include "core/gif_compose.h"

#include <algorithm>
#include <cstring>

namespace fenwisp::gif {

namespace {
// At full alpha a premultiplied colour equals the plain one, so setting the top byte is the whole
// conversion.
constexpr std::uint32_t kOpaque = 0xFF000000u;
}  // namespace

Disposal DisposalFromField(int value) {
  switch (value) {
    case 1: return Disposal::kLeave;
    case 2: return Disposal::kBackground;
    case 3: return Disposal::kPrevious;
    default: return Disposal::kNone;
  }
}

Composer::Composer(std::uint32_t* canvas, int width, int height)
    : canvas_(canvas), width_(width), height_(height) {}

// A frame larger than the canvas, or reaching past it, is cut to it.
Composer::Rect Composer::Clip(const Frame& frame) const {
  Rect r;
  r.left = std::clamp(frame.left, 0, width_);
  r.top = std::clamp(frame.top, 0, height_);
  // The sum is taken in 64 bits so that it cannot overflow. The lower bound r.left keeps right
  // from falling below left: on a canvas 10 wide, a frame at 12 gives 10 to 10, which is empty.
  r.right = static_cast<int>(std::clamp<long long>(static_cast<long long>(frame.left) + frame.width, r.left, width_));
  r.bottom = static_cast<int>(std::clamp<long long>(static_cast<long long>(frame.top) + frame.height, r.top, height_));
  return r;
}

void Composer::Dispose() {
  const Rect& r = last_;
  if (r.Empty()) return;
  const auto row_width = static_cast<std::size_t>(r.right - r.left);
  if (last_disposal_ == Disposal::kBackground) {
    for (int y = r.top; y < r.bottom; ++y) {
      std::fill_n(canvas_ + static_cast<std::size_t>(y) * width_ + r.left, row_width, 0u);
    }
  } else if (last_disposal_ == Disposal::kPrevious) {
    for (int y = r.top; y < r.bottom; ++y) {
      std::memcpy(canvas_ + static_cast<std::size_t>(y) * width_ + r.left,
                  saved_.data() + static_cast<std::size_t>(y - r.top) * row_width, row_width * 4);
    }
  }
}

Composer::Rect Composer::Draw(const Frame& frame, bool first) {
  Rect changed;
  if (first) {
    std::fill_n(canvas_, static_cast<std::size_t>(width_) * height_, 0u);
    changed = Rect{0, 0, width_, height_};
  } else {
    Dispose();
    // Pixels just cleared or put back have changed even where the new frame does not reach.
    if (last_disposal_ == Disposal::kBackground || last_disposal_ == Disposal::kPrevious) changed = last_;
  }
  const Rect r = Clip(frame);
  // Replaced only after Dispose has used the old values; an empty rectangle is stored too, so the
  // next Dispose does nothing.
  last_ = r;
  last_disposal_ = frame.disposal;
  if (r.Empty()) return changed;
  if (changed.Empty()) {
    changed = r;
  } else {
    changed = Rect{std::min(changed.left, r.left), std::min(changed.top, r.top), std::max(changed.right, r.right),
                   std::max(changed.bottom, r.bottom)};
  }
  const auto row_width = static_cast<std::size_t>(r.right - r.left);
  if (frame.disposal == Disposal::kPrevious) {
    saved_.resize(row_width * static_cast<std::size_t>(r.bottom - r.top));
    for (int y = r.top; y < r.bottom; ++y) {
      std::memcpy(saved_.data() + static_cast<std::size_t>(y - r.top) * row_width,
                  canvas_ + static_cast<std::size_t>(y) * width_ + r.left, row_width * 4);
    }
  } else {
    saved_.clear();
  }
  // Every colour of the palette is opaque; what is not drawn stays.
  std::uint32_t colours[256];
  bool drawn[256];
  for (int i = 0; i < 256; ++i) {
    drawn[i] = i < frame.palette_size && i != frame.transparent_index;
    colours[i] = drawn[i] ? (frame.palette[i] | kOpaque) : 0u;
  }
  for (int y = r.top; y < r.bottom; ++y) {
    // Skips the rows and columns clipped away: a frame at left -3 is read from its column 3.
    const std::uint8_t* in = frame.indices + static_cast<std::size_t>(y - frame.top) * frame.stride +
                             (r.left - frame.left);
    std::uint32_t* out = canvas_ + static_cast<std::size_t>(y) * width_ + r.left;
    for (std::size_t x = 0; x < row_width; ++x) {
      if (drawn[in[x]]) out[x] = colours[in[x]];
    }
  }
  return changed;
}

}  // namespace fenwisp::gif
