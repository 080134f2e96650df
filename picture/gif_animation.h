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

#include "core/gif_blocks.h"
#include "core/gif_compose.h"
#include "core/orientation.h"
#include "win/handles.h"

struct IWICImagingFactory;
struct IWICBitmapDecoder;

namespace fenwisp {

class GifAnimation {
 public:
  ~GifAnimation();
  GifAnimation(const GifAnimation&) = delete;
  GifAnimation& operator=(const GifAnimation&) = delete;

  // The animation of the GIF file at `path` (UTF-16, as the system takes
  // it: Bitmap::LoadFromFile converts it once), whose `size` bytes
  // are `bytes`, with its first frame composed; null when the file is not
  // a GIF of more than one frame (or, cut off inside a frame, of at least
  // one whole frame), or its first frame cannot be read (the picture is
  // then read as a still one).
  static std::unique_ptr<GifAnimation> Open(const std::wstring& path, const std::uint8_t* bytes,
                                            std::size_t size);

  int FrameCount() const { return frame_count_; }
  // Some frame sets a transparent colour, or the first frame leaves part of
  // the canvas transparent: the animation stands in its own outline.
  // Otherwise it is keyed on KeyPixel(), the first frame's top-left pixel
  // as composed upright (0x00RRGGBB), as a still picture is keyed on its
  // corner.
  bool OwnTransparency() const { return own_transparency_; }
  std::uint32_t KeyPixel() const { return key_pixel_; }
  // The NETSCAPE2.0 loop count: 0 forever, kNoLoopCount when the file has
  // none (gif::kNoLoopCount).
  int LoopCount() const { return loop_count_; }
  // The canvas as shown: in the orientation set, its sides swapped at a
  // quarter turn.
  int Width() const { return orientation_.SwapsSides() ? height_ : width_; }
  int Height() const { return orientation_.SwapsSides() ? width_ : height_; }
  // The canvas as shown: a top-down 32-bit DIB section with premultiplied
  // alpha.
  HBITMAP Canvas() const { return turned_ ? turned_.get() : canvas_.get(); }
  // The canvas's pixels as shown, Width() x Height(), row after row from
  // the top: 0xFFRRGGBB where a frame has drawn, 0 where it is transparent.
  const std::uint32_t* Pixels() const { return turned_ ? turned_pixels_ : pixels_; }
  // The frame on the canvas, and its delay in hundredths of a second.
  int Frame() const { return frame_; }
  int DelayHundredths() const { return delay_; }
  // The part of the canvas as shown that the last frame drawn may have
  // changed.
  gif::Composer::Rect Changed() const { return changed_; }

  // Shows the canvas in `orientation` from now on: the frame on it at once,
  // and every frame as it is composed. The frames are composed upright on
  // a canvas of their own, which a turned picture copies. False when
  // memory runs out for that copy: the canvas is shown as it was.
  bool SetOrientation(Orientation orientation);

  // Composes frame `index`: 0 (a new loop) or the one after Frame(). False
  // when it cannot be read: the canvas keeps the last good frame.
  bool DrawFrame(int index);

 private:
  GifAnimation() = default;
  struct Wic;
  static std::unique_ptr<Wic> OpenDecoder(const std::wstring& path, const std::uint8_t* bytes,
                                          const gif::WholeFrames& whole, UINT& frames, bool& cut);
  bool MakeCanvas(const gif::Frame& first, unsigned width, unsigned height);
  bool Decode(int index, gif::Frame& frame);

  std::unique_ptr<Wic> wic_;
  UniqueBitmap canvas_;  // the frames composed, upright
  std::uint32_t* pixels_ = nullptr;
  Orientation orientation_;
  UniqueBitmap turned_;  // the canvas in orientation_; null while upright
  std::uint32_t* turned_pixels_ = nullptr;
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
  bool own_transparency_ = true;
  std::uint32_t key_pixel_ = 0;
  int width_ = 0;   // of the canvas upright
  int height_ = 0;
  int frame_ = -1;
  int delay_ = 0;
  gif::Composer::Rect changed_{};
};

}  // namespace fenwisp
