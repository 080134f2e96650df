// The picture: a BMP file is read by our own reader straight into a
// device-dependent bitmap (DDB) in the display's own format, for fast
// drawing; any other picture file (PNG, JPEG, GIF, TIFF, ...) through the
// system's imaging component into a 32-bit DIB section with premultiplied
// alpha, which also carries the picture's own transparency.
#pragma once

#include "core/resample.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/orientation.h"
#include "picture/gif_animation.h"
#include "win/handles.h"

namespace fenwisp {

// A file that cannot be opened, or holds nothing to show as a new photo.
inline constexpr char kOpenError[] = "ファイル %s は開けません";

class Bitmap {
 public:
  // Reads a picture file. The content decides, not the name: a file that
  // begins with "BM" is a bitmap; anything else goes to the imaging
  // component (its first frame, turned upright where it reports an
  // orientation; a GIF of more than one frame is an animation). A file that cannot be opened raises "ファイル <path> は開けません";
  // one that is neither a sound bitmap nor a picture the system can read
  // raises "ビットマップイメージが不正です"; when the system cannot read
  // pictures at all (no imaging component), "システムの画像読み込み機能 (WIC)
  // を使えません"; an empty file gives an empty picture. On an error the picture is left as it was.
  void LoadFromFile(const std::string& path);
  // Takes a picture made in memory as one the imaging component read: `dib`
  // a top-down 32-bit DIB section of width x height pixels with
  // premultiplied alpha, `transparent` when some pixel's alpha is below
  // 255. It starts upright.
  void SetPicture(UniqueBitmap dib, int width, int height, bool transparent);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  // Some pixel is (or, in an animation, may be) less than opaque. Only a
  // picture read by the imaging
  // component can be: Handle() is then a top-down 32-bit DIB section with
  // premultiplied alpha, the form a layered window's own outline takes.
  // Bitmaps never are, whatever their fourth byte holds.
  bool Transparent() const { return transparent_; }
  HBITMAP Handle() const {
    return animation_ ? animation_->Canvas() : turned_ ? turned_.get() : bitmap_.get();
  }

  // Shows the picture in `orientation` from now on (picture/turned.cpp):
  // Width(), Height(), Handle(), Pixel(), Draw() and the resampled
  // pictures are then the turned picture's, alpha and all, a top-down
  // 32-bit DIB section; the pixels as read are kept, to turn again from.
  // An animation turns each frame as it is composed. A new file read
  // starts upright. When memory runs out for the turned copy it raises
  // "メモリが不足しているため画像を回転できません" and the picture is shown
  // as it was.
  void SetOrientation(Orientation orientation);
  Orientation GetOrientation() const { return orientation_; }
  // The colour a picture without transparency of its own is keyed on: the
  // top-left pixel of the picture as read, as the display holds it,
  // whichever way it is turned; CLR_INVALID when the picture is empty.
  COLORREF KeyColour() const;

  // An animated GIF: Handle() is its canvas, which shows one frame at a
  // time; it counts as Transparent() when it has transparency of its own
  // (GifAnimation::OwnTransparency), and is otherwise keyed on its first
  // frame's corner. Null for any other picture.
  GifAnimation* Animation() const { return animation_.get(); }

  // The colour of a pixel as the display holds it; CLR_INVALID when the
  // picture is empty or the point is outside it.
  COLORREF Pixel(int x, int y) const;
  // Draws the picture with its top-left corner at (x, y); a transparent
  // picture is blended over what the DC already holds.
  void Draw(HDC dc, int x, int y) const;

  // The picture resampled to width x height (core/resample.h) into a new
  // top-down 32-bit DIB section with premultiplied alpha, read from this
  // one a band at a time (an animation: the frame on its canvas). With
  // `keyed`, the pixels of an opaque picture whose colour is `key` become
  // transparent first; a transparent picture keeps its own alpha. Null
  // when the system cannot make the bitmap, or cannot copy this picture's
  // pixels into it (for want of memory or GDI objects, or while another DC
  // holds this picture's bitmap).
  UniqueBitmap Resampled(int width, int height, bool keyed, COLORREF key) const;
  // The same into `out`, width x height pixels, rows top-down and packed
  // (a top-down 32-bit DIB section's bits): an animation's next frame into
  // the picture the window already shows. False when memory runs out.
  bool ResampleInto(std::uint32_t* out, int width, int height, bool keyed, COLORREF key) const;
  // Only `part` of the picture at width x height into `out`, the part's
  // size, rows top-down and packed: the visible part of a photo larger than
  // the screen, at a cost that follows the part. With `shrunk_copies`, a
  // still picture shrunk to a half or less is resampled from a copy of it
  // already shrunk by halves (made at the first such call and kept, at most
  // a third of the picture's pixels more): the cost then follows the part
  // at every scale. Each pixel is then the average of the photo pixels it
  // covers blurred by at most one photo pixel (none at a half, a quarter,
  // ..., where the copies are the very averages). With `out_stride`, the
  // rows go that many pixels apart (the part into a larger picture).
  bool ResamplePartInto(std::uint32_t* out, int width, int height, const resample::Part& part, bool keyed,
                        COLORREF key, bool shrunk_copies = false, std::ptrdiff_t out_stride = 0) const;

 private:
  // `gif`: a GIF file's `size` bytes, mapped (null for any other file).
  void LoadWithImagingComponent(const std::wstring& path, std::shared_ptr<const std::uint8_t> gif, std::size_t size);
  void ReadBitmap(const std::uint8_t* bytes, std::size_t length);
  void Take(UniqueBitmap bitmap, std::unique_ptr<GifAnimation> animation, int width, int height, bool transparent);

  // The copies: the nearest one at least as large as width x height, or
  // none (made now when they are not, or were made with another key).
  struct ShrunkCopy {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // premultiplied, keyed
  };
  const ShrunkCopy* NearestShrunkCopy(int width, int height, bool keyed, COLORREF key) const;

  UniqueBitmap bitmap_;  // a DDB for a bitmap file, a DIB section otherwise
  mutable std::vector<ShrunkCopy> shrunk_;  // a half, a quarter, ... of the picture
  mutable bool shrunk_keyed_ = false;
  mutable COLORREF shrunk_key_ = 0;
  UniqueBitmap turned_;  // the still picture in orientation_; null while upright
  Orientation orientation_;
  std::unique_ptr<GifAnimation> animation_;  // instead, for an animation
  int width_ = 0;   // as shown: the sides of the picture as read swap at a quarter turn
  int height_ = 0;
  bool transparent_ = false;
};

}  // namespace fenwisp
