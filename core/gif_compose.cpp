#include "core/gif_compose.h"

#include <algorithm>
#include <cstring>

namespace fenwisp::gif {

namespace {
constexpr std::uint32_t kOpaque = 0xFF000000u;

// The colour each palette index draws, and whether it draws at all: every
// colour of the palette is opaque; what is not drawn stays.
struct Ink {
  explicit Ink(const Frame& frame) {
    for (int i = 0; i < 256; ++i) {
      drawn[i] = i < frame.palette_size && i != frame.transparent_index;
      colours[i] = drawn[i] ? (frame.palette[i] | kOpaque) : 0u;
    }
  }
  void Row(const std::uint8_t* in, std::uint32_t* out, std::size_t count) const {
    for (std::size_t x = 0; x < count; ++x) {
      if (drawn[in[x]]) out[x] = colours[in[x]];
    }
  }
  std::uint32_t colours[256];
  bool drawn[256];
};

// The frame's indices for row y of the canvas, from column r.left on.
const std::uint8_t* FrameRow(const Frame& frame, const Composer::Rect& r, int y) {
  return frame.indices + static_cast<std::size_t>(y - frame.top) * frame.stride + (r.left - frame.left);
}

// A loop's first frame on a cleared canvas, each row drawn first into
// `row` (`width` pixels) and then compared with the canvas's, which takes
// only the pixels that differ. The part where any did.
Composer::Rect DrawFirst(std::uint32_t* canvas, int width, int height, const Frame& frame,
                         const Composer::Rect& r, const Ink& ink, std::uint32_t* row) {
  Composer::Rect differs;
  for (int y = 0; y < height; ++y) {
    std::fill_n(row, width, 0u);
    if (!r.Empty() && y >= r.top && y < r.bottom) {
      ink.Row(FrameRow(frame, r, y), row + r.left, static_cast<std::size_t>(r.right - r.left));
    }
    std::uint32_t* out = canvas + static_cast<std::size_t>(y) * width;
    int left = 0;
    while (left < width && out[left] == row[left]) ++left;
    if (left == width) continue;
    int right = width;
    while (out[right - 1] == row[right - 1]) --right;
    std::memcpy(out + left, row + left, static_cast<std::size_t>(right - left) * 4);
    if (differs.Empty()) {
      differs = Composer::Rect{left, y, right, y + 1};
    } else {
      differs = Composer::Rect{std::min(differs.left, left), differs.top, std::max(differs.right, right), y + 1};
    }
  }
  return differs;
}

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

// Under a frame that is to be put back: the canvas as it is, or as it is
// once cleared (a loop's first frame, which clears it).
void Composer::SaveUnder(const Rect& r, bool cleared) {
  const auto row_width = static_cast<std::size_t>(r.right - r.left);
  saved_.resize(row_width * static_cast<std::size_t>(r.bottom - r.top));
  if (cleared) {
    std::fill(saved_.begin(), saved_.end(), 0u);
    return;
  }
  for (int y = r.top; y < r.bottom; ++y) {
    std::memcpy(saved_.data() + static_cast<std::size_t>(y - r.top) * row_width,
                canvas_ + static_cast<std::size_t>(y) * width_ + r.left, row_width * 4);
  }
}

Composer::Rect Composer::Draw(const Frame& frame, bool first) {
  Rect differs;
  return Draw(frame, first, differs);
}

Composer::Rect Composer::Draw(const Frame& frame, bool first, Rect& differs) {
  const Rect r = Clip(frame);
  const Ink ink(frame);
  if (first) {
    last_ = r;
    last_disposal_ = frame.disposal;
    if (!r.Empty()) {
      if (frame.disposal == Disposal::kPrevious) {
        SaveUnder(r, true);
      } else {
        saved_.clear();
      }
    }
    row_.resize(static_cast<std::size_t>(width_));
    differs = DrawFirst(canvas_, width_, height_, frame, r, ink, row_.data());
    return Rect{0, 0, width_, height_};
  }
  Dispose();
  Rect changed;
  if (last_disposal_ == Disposal::kBackground || last_disposal_ == Disposal::kPrevious) changed = last_;
  last_ = r;
  last_disposal_ = frame.disposal;
  if (r.Empty()) {
    differs = changed;
    return changed;
  }
  if (changed.Empty()) {
    changed = r;
  } else {
    changed = Rect{std::min(changed.left, r.left), std::min(changed.top, r.top), std::max(changed.right, r.right),
                   std::max(changed.bottom, r.bottom)};
  }
  if (frame.disposal == Disposal::kPrevious) {
    SaveUnder(r, false);
  } else {
    saved_.clear();
  }
  const auto row_width = static_cast<std::size_t>(r.right - r.left);
  for (int y = r.top; y < r.bottom; ++y) {
    ink.Row(FrameRow(frame, r, y), canvas_ + static_cast<std::size_t>(y) * width_ + r.left, row_width);
  }
  differs = changed;
  return changed;
}

}  // namespace fenwisp::gif
