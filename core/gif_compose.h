// Composing an animated GIF's frames on its canvas, as browsers do: each
// frame at its offset on a canvas the size of the logical screen, clipped to
// it, its transparent index leaving the canvas as it is, after the frame
// before has been disposed of as it asked. No Windows here.
#pragma once

#include <cstdint>
#include <vector>

namespace fenwisp::gif {

// The NETSCAPE2.0 loop count of a file that has none: it plays once.
inline constexpr int kNoLoopCount = -1;

// What happens to a frame's rectangle before the next frame is drawn.
enum class Disposal {
  kNone,        // unspecified: left as it is
  kLeave,       // left as it is
  kBackground,  // cleared to transparent (the background colour is ignored,
                // as browsers do)
  kPrevious,    // put back as it was before the frame was drawn
};

// The graphic control extension's three disposal bits. The values the
// format leaves undefined (4 to 7) act as none.
Disposal DisposalFromField(int value);

// One decoded frame: palette indices and the colours they stand for.
struct Frame {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  Disposal disposal = Disposal::kNone;
  int transparent_index = -1;  // -1: every index is drawn
  const std::uint8_t* indices = nullptr;  // `height` rows of `stride` bytes
  int stride = 0;
  // Colours as 0xRRGGBB (any top byte is ignored). An index past the
  // palette is not drawn, as the transparent one is not.
  const std::uint32_t* palette = nullptr;
  int palette_size = 0;
};

// Draws frames onto a canvas of premultiplied 0xAARRGGBB pixels, rows
// top-down (a top-down 32-bit DIB section's layout, as a layered window
// takes it). The canvas is borrowed; the composer keeps only the part of it
// a "restore to previous" frame covers, to put back.
class Composer {
 public:
  // A part of the canvas: columns left to right - 1, rows top to bottom - 1.
  struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return left >= right || top >= bottom; }
  };

  Composer(std::uint32_t* canvas, int width, int height);

  // Draws `frame` after disposing of the frame drawn before. The first frame
  // of the animation (and of every loop) starts from a cleared canvas.
  // Returns the part of the canvas that may have changed, for a window to
  // show again no more than that.
  Rect Draw(const Frame& frame, bool first);
  // The same, and in `differs` the part where the canvas now differs from
  // what it was: the part returned, except for a loop's first frame, where
  // it is only what differs from the last frame of the loop before (an
  // animation that draws its whole picture again at each loop's start
  // changes only where its moving parts were and are).
  Rect Draw(const Frame& frame, bool first, Rect& differs);

 private:
  Rect Clip(const Frame& frame) const;
  void Dispose();
  void SaveUnder(const Rect& r, bool cleared);

  std::uint32_t* canvas_;
  int width_;
  int height_;
  // The last frame drawn: its clipped rectangle and how it goes.
  Rect last_{};
  Disposal last_disposal_ = Disposal::kNone;
  // The canvas under the last frame's rectangle, kept when it is to be put
  // back.
  std::vector<std::uint32_t> saved_;
  // A loop's first frame, a row at a time, before it replaces the row.
  std::vector<std::uint32_t> row_;
};

}  // namespace fenwisp::gif
