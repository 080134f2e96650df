// Reading pictures that are not bitmaps (PNG, JPEG, GIF, TIFF, and whatever
// else the system has a decoder for) through the Windows Imaging Component.
// COM and windowscodecs are brought in at the first such picture, never
// before.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "win/handles.h"

namespace fenwisp::wic {

enum class Status {
  kOk,
  kUnreadable,      // no decoder takes it, or the decoder failed on it
  kOutOfResources,  // too large to hold, or no bitmap could be made for it
  // The system cannot read pictures at all here: COM cannot be entered on
  // this thread, or the imaging component's factory cannot be made. No
  // fault of the picture's.
  kNoImagingComponent,
};

struct Picture {
  // A top-down 32-bit DIB section: B, G, R, A with the colours
  // premultiplied by alpha, as UpdateLayeredWindow and AlphaBlend take them.
  UniqueBitmap dib;
  int width = 0;
  int height = 0;
  bool transparent = false;  // some pixel's alpha is below 255
};

// Decodes the first frame of the picture file at `path` (UTF-16, as the
// system takes it: Bitmap::LoadFromFile converts it once), turned
// upright where the decoder reports an orientation tag. The component reads
// the file through a stream of its own, so beyond what the decoder holds the
// load takes one picture (and a band). Nothing of WIC is kept afterwards.
// On failure `out` is left as it was.
Status Read(const std::wstring& path, Picture& out);
// The same from a file's `size` bytes already in memory (a GIF mapped to
// walk its blocks): the component reads them there, the file is not
// opened again. The bytes need last only for the call.
Status Read(const std::uint8_t* bytes, std::size_t size, Picture& out);

// Premultiplies width x height packed pixels (0xAARRGGBB, rows top-down)
// in place by their alpha, a band at a time, through the converter Read
// takes a decoded picture through: so a picture made in memory comes out
// as the same pixels read from a PNG file would. kOk, or
// kNoImagingComponent, or kOutOfResources.
Status Premultiply(std::uint32_t* pixels, int width, int height);

}  // namespace fenwisp::wic
