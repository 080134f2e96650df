// libFuzzer entry for the animated GIF composer (core/gif_compose.h): a
// canvas and a run of frames of any placement, size, stride, palette,
// transparent index and disposal, as a file's frames come. After every
// frame the canvas must equal what a plain pixel-by-pixel model of the
// same rules gives, and no pixel outside the part Draw reports as changed
// may have changed (the window shows again only that part), nor outside
// the part it reports as differing, which lies within the first.
#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/gif_compose.h"

namespace gif = fenwisp::gif;

namespace {

constexpr std::uint32_t kPoison = 0x12345678u;

// The composition rules one pixel at a time, with the whole canvas kept
// from before each frame for "restore to previous".
class Model {
 public:
  Model(int width, int height)
      : width_(width), height_(height), canvas_(static_cast<std::size_t>(width) * height, kPoison) {}

  void Draw(const gif::Frame& frame, bool first) {
    if (first) {
      for (auto& p : canvas_) p = 0;
    } else {
      for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
          if (!Covers(last_, x, y)) continue;
          auto& p = canvas_[static_cast<std::size_t>(y) * width_ + x];
          if (last_.disposal == gif::Disposal::kBackground) p = 0;
          if (last_.disposal == gif::Disposal::kPrevious) p = before_[static_cast<std::size_t>(y) * width_ + x];
        }
      }
    }
    before_ = canvas_;
    last_ = frame;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        if (!Covers(frame, x, y)) continue;
        const long long fx = static_cast<long long>(x) - frame.left;
        const long long fy = static_cast<long long>(y) - frame.top;
        const int index = frame.indices[fy * frame.stride + fx];
        if (index < frame.palette_size && index != frame.transparent_index) {
          canvas_[static_cast<std::size_t>(y) * width_ + x] = frame.palette[index] | 0xFF000000u;
        }
      }
    }
  }

  const std::vector<std::uint32_t>& Canvas() const { return canvas_; }

 private:
  static bool Covers(const gif::Frame& frame, int x, int y) {
    const long long fx = static_cast<long long>(x) - frame.left;
    const long long fy = static_cast<long long>(y) - frame.top;
    return fx >= 0 && fx < frame.width && fy >= 0 && fy < frame.height;
  }

  int width_;
  int height_;
  std::vector<std::uint32_t> canvas_;
  std::vector<std::uint32_t> before_;
  gif::Frame last_{};  // width 0: covers nothing
};

// An offset near the canvas, now and then one far off it, as a file may
// place a frame anywhere in 16 bits (or a caller anywhere in an int).
int Offset(FuzzedDataProvider& in, int extent) {
  switch (in.ConsumeIntegralInRange(0, 15)) {
    case 0: return 65535;
    case 1: return INT_MAX - 1;
    case 2: return INT_MIN + 1;
    default: return in.ConsumeIntegralInRange(-6, extent + 6);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const int width = in.ConsumeIntegralInRange(1, 40);
  const int height = in.ConsumeIntegralInRange(1, 40);
  std::vector<std::uint32_t> canvas(static_cast<std::size_t>(width) * height, kPoison);
  gif::Composer composer(canvas.data(), width, height);
  Model model(width, height);

  std::vector<std::uint32_t> palette(256);
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = 0x010101u * static_cast<std::uint32_t>(i) ^ 0x5A0000u;
  palette[7] = 0xAB000000u;  // a top byte that must be ignored

  for (int n = 0; n < 12 && in.remaining_bytes() > 0; ++n) {
    gif::Frame frame;
    frame.left = Offset(in, width);
    frame.top = Offset(in, height);
    frame.width = in.ConsumeIntegralInRange(0, width + 8);
    frame.height = in.ConsumeIntegralInRange(0, height + 8);
    frame.stride = frame.width + in.ConsumeIntegralInRange(0, 3);
    frame.disposal = gif::DisposalFromField(in.ConsumeIntegralInRange(0, 7));
    frame.transparent_index = in.ConsumeIntegralInRange(-1, 255);
    frame.palette_size = in.ConsumeIntegralInRange(0, 256);
    // Exactly the palette and the rows the frame has, so that a read past
    // either is reported.
    const std::vector<std::uint32_t> colours(palette.begin(), palette.begin() + frame.palette_size);
    frame.palette = colours.data();
    std::vector<std::uint8_t> indices =
        in.ConsumeBytes<std::uint8_t>(static_cast<std::size_t>(frame.stride) * frame.height);
    indices.resize(static_cast<std::size_t>(frame.stride) * frame.height, 3);
    frame.indices = indices.data();
    const bool first = n == 0 || in.ConsumeIntegralInRange(0, 7) == 0;

    const std::vector<std::uint32_t> before = canvas;
    gif::Composer::Rect differs;
    const gif::Composer::Rect changed = composer.Draw(frame, first, differs);
    model.Draw(frame, first);

    if (!changed.Empty() && (changed.left < 0 || changed.top < 0 || changed.right > width || changed.bottom > height)) {
      __builtin_trap();
    }
    if (!differs.Empty() && (differs.left < changed.left || differs.top < changed.top ||
                             differs.right > changed.right || differs.bottom > changed.bottom)) {
      __builtin_trap();
    }
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::size_t at = static_cast<std::size_t>(y) * width + x;
        if (canvas[at] != model.Canvas()[at]) __builtin_trap();
        const bool inside = x >= changed.left && x < changed.right && y >= changed.top && y < changed.bottom;
        if (!inside && canvas[at] != before[at]) __builtin_trap();
        const bool differing = x >= differs.left && x < differs.right && y >= differs.top && y < differs.bottom;
        if (!differing && canvas[at] != before[at]) __builtin_trap();
      }
    }
  }
  return 0;
}
