// An animated GIF, read one frame at a time through the imaging component
// and composed on a canvas the size of its logical screen. The decoder
// stays open while the animation lives; only the canvas, what a "restore to
// previous" frame covers, and the frame being decoded are held, never the
// frames themselves.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/gif_compose.h"
#include "win/handles.h"

struct IWICImagingFactory;
struct IWICBitmapDecoder;

namespace fenwisp {

class GifAnimation {
 public:
  ~GifAnimation();
  GifAnimation(const GifAnimation&) = delete;
  GifAnimation& operator=(const GifAnimation&) = delete;

  // The animation of the GIF file at `path` (UTF-8), with its first frame
  // composed; null when the file is not a GIF of more than one frame, or its
  // first frame cannot be read (the picture is then read as a still one).
  static std::unique_ptr<GifAnimation> Open(const std::string& path);

  int FrameCount() const { return frame_count_; }
  // The NETSCAPE2.0 loop count: 0 forever, kNoLoopCount when the file has
  // none (gif::kNoLoopCount).
  int LoopCount() const { return loop_count_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The canvas: a top-down 32-bit DIB section with premultiplied alpha.
  HBITMAP Canvas() const { return canvas_.get(); }
  // The canvas's pixels, Width() x Height(), row after row from the top:
  // 0xFFRRGGBB where a frame has drawn, 0 where it is transparent.
  const std::uint32_t* Pixels() const { return pixels_; }
  // The frame on the canvas, and its delay in hundredths of a second.
  int Frame() const { return frame_; }
  int DelayHundredths() const { return delay_; }
  // The part of the canvas the last frame drawn may have changed.
  gif::Composer::Rect Changed() const { return changed_; }

  // Composes frame `index`: 0 (a new loop) or the one after Frame(). False
  // when it cannot be read: the canvas keeps the last good frame.
  bool DrawFrame(int index);

 private:
  GifAnimation() = default;
  bool Decode(int index, gif::Frame& frame);

  struct Wic;
  std::unique_ptr<Wic> wic_;
  UniqueBitmap canvas_;
  std::uint32_t* pixels_ = nullptr;
  std::unique_ptr<gif::Composer> composer_;
  // What each frame's descriptor and graphic control extension say, read
  // from the decoder's metadata the first time the frame is drawn: a few
  // numbers a frame, and the metadata is by far the slowest part of a
  // frame to read.
  struct FrameFacts {
    bool read = false;
    int left = 0;
    int top = 0;
    gif::Disposal disposal = gif::Disposal::kNone;
    int transparent_index = -1;
    int delay = 0;
  };
  std::vector<FrameFacts> facts_;
  // The frame being decoded: its indices and colours.
  std::vector<std::uint8_t> indices_;
  std::vector<std::uint32_t> palette_;
  int frame_count_ = 0;
  int loop_count_ = 0;
  int width_ = 0;
  int height_ = 0;
  int frame_ = -1;
  int delay_ = 0;
  gif::Composer::Rect changed_{};
};

}  // namespace fenwisp
