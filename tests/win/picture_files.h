// Picture files for the tests, made at test time: PNG, JPEG and TIFF through
// the system's own encoders, and the few things those encoders do not write
// (a GIF's transparent index, a PNG's transparent colour, an orientation
// tag, a TIFF as a camera stores it) put together byte by byte.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fenwisp::test {

// Pixels as 0xAARRGGBB, rows top-down.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
  std::uint32_t At(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};
Pixels MakePixels(int width, int height, std::uint32_t (*pixel)(int x, int y));

// PNG from the system's encoder: 32-bit with alpha, or 24-bit (alpha
// dropped).
std::string EncodePng(const Pixels& pixels, bool with_alpha);
// JPEG from the system's encoder (alpha dropped).
std::string EncodeJpeg(const Pixels& pixels);
// A PNG (24-bit) with a tRNS chunk naming `rgb` (0xRRGGBB) its transparent
// colour.
std::string WithTransparentColour(const std::string& png, std::uint32_t rgb);
// A JPEG with an Exif block whose orientation tag is `orientation`.
std::string WithExifOrientation(const std::string& jpeg, int orientation);

// A GIF89a with a palette of up to 4 colours (0xRRGGBB); each pixel is a
// palette index. `transparent_index` < 0: no transparency.
std::string MakeGif(int width, int height, const std::vector<std::uint32_t>& palette,
                    const std::vector<int>& indices, int transparent_index);

// An uncompressed 24-bit TIFF of the pixels (alpha dropped), stored as is,
// with the orientation tag (274) set to `orientation`.
std::string MakeTiff(const Pixels& pixels, int orientation);

// A top-down 32-bit DIB section's pixel (x, y), as stored: 0xAARRGGBB.
std::uint32_t DibPixel(HBITMAP dib_section, int x, int y);

}  // namespace fenwisp::test
