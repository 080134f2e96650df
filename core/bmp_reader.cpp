// BMP reader: headers, colour tables, uncompressed rows of every depth, bit
// fields and RLE8/RLE4.
//
// Headers read: BITMAPCOREHEADER (12 bytes, 3-byte colour table entries),
// BITMAPINFOHEADER (40), its V2 and V3 extensions (52, 56: masks inside the
// header), V4 (108), V5 (124), and the 64-byte OS/2 2.x header (read as its
// first 40 bytes; its Huffman and RLE24 compressions are rejected). Depths
// 1, 4, 8 (colour table), 16, 24 and 32; BI_RGB, BI_RLE8, BI_RLE4,
// BI_BITFIELDS (masks after a 40-byte header or inside a V2+ header) and
// BI_ALPHABITFIELDS. BI_JPEG, BI_PNG and anything else is rejected.
//
// Decisions worth knowing:
// - A file must start with "BM". The size field of the file header and
//   biSizeImage are ignored: writers get them wrong and nothing depends on
//   them (the pixel data must still fit in the file, which is checked).
// - The pixel offset (bfOffBits) is honoured. It must lie at or after the end
//   of the headers and bit masks, and inside the file.
// - The colour table starts right after the headers (and masks) and holds
//   biClrUsed entries (2^bits if 0; more than 2^bits is rejected). Entries
//   that would lie at or past the pixel offset are not part of the table. A
//   paletted picture with no table entries at all is rejected.
// - A colour index past the end of the table rejects the file. Windows shows
//   black for such pixels in some paths, but a file that points outside its
//   own table is broken, and showing a guess would hide that.
// - Uncompressed pixel data must be complete; only the padding of the last
//   row may be missing.
// - RLE: runs and deltas that leave the picture reject the file, as does a
//   stream that ends before the picture is complete (an end-of-bitmap code,
//   or end-of-line codes down past the last row). Pixels the stream never
//   sets get colour index 0, as Windows leaves them. RLE must be bottom-up.
// - Bit-field masks must be contiguous and lie inside the pixel; a zero mask
//   gives a channel of 0. An n-bit channel is scaled exactly to 8 bits:
//   round(v * 255 / (2^n - 1)). The alpha mask, if any, is ignored.
// - Width and height must be positive (height negative for top-down). A
//   sound file larger than kMaxSide or kMaxPixels allow is kTooLarge, not
//   kInvalid: it is fine, only too large to hold. Everything is checked
//   before the output is allocated, and a failed allocation is kOutOfMemory.
#include "core/bmp_reader.h"

#include <algorithm>
#include <new>

#include "core/bmp_format.h"

namespace fenwisp::bmp {

using detail::Coding;
using detail::DecodeRle;
using detail::DecodeRows;
using detail::Layout;
using detail::ParseHeaders;

Status ReadInfo(const std::uint8_t* data, std::size_t size, Info& out) {
  Layout l;
  const Status s = ParseHeaders(data, size, l);
  if (s == Status::kOk) out = l.info;
  return s;
}

Status Decode(const std::uint8_t* data, std::size_t size, Image& out) {
  out = Image{};
  Layout l;
  const Status s = ParseHeaders(data, size, l);
  if (s != Status::kOk) return s;

  const std::size_t count = static_cast<std::size_t>(l.info.width) * static_cast<std::size_t>(l.info.height);
  // Left uninitialised: every path below writes every pixel once.
  std::unique_ptr<std::uint32_t[]> pixels(new (std::nothrow) std::uint32_t[count]);
  if (!pixels) return Status::kOutOfMemory;

  Status result;
  switch (l.coding) {
    case Coding::kRle8:
      result = DecodeRle(data + l.pixel_offset, data + size, l, false, pixels.get());
      break;
    case Coding::kRle4:
      result = DecodeRle(data + l.pixel_offset, data + size, l, true, pixels.get());
      break;
    default:
      result = DecodeRows(data, l, pixels.get(), l.info.height, true,
                          [](const std::uint32_t*, int, int) { return true; });
      break;
  }
  if (result != Status::kOk) return result;

  out.width = l.info.width;
  out.height = l.info.height;
  out.pixels = std::move(pixels);
  return Status::kOk;
}

Status DecodeBands(const std::uint8_t* data, std::size_t size, int band_rows,
                   const BandSink& sink) {
  Layout l;
  const Status s = ParseHeaders(data, size, l);
  if (s != Status::kOk) return s;
  const int width = l.info.width;
  const int height = l.info.height;

  if (l.coding == Coding::kRle8 || l.coding == Coding::kRle4) {
    // A run-length stream jumps about the picture: decode it whole.
    Image image;
    const Status d = Decode(data, size, image);
    if (d != Status::kOk) return d;
    return sink(image.pixels.get(), 0, height, false) ? Status::kOk : Status::kInvalid;
  }

  band_rows = std::max(1, std::min(band_rows, height));
  if (l.info.bits_per_pixel == 32 && !l.info.top_down && l.masks[0] == 0xFF0000u &&
      l.masks[1] == 0xFF00u && l.masks[2] == 0xFFu) {
    // Stored rows already are bottom-up 32-bit DIB rows (the top byte aside,
    // which the sink ignores): hand the file's own bytes on, uncopied and
    // whole, since there is no band to keep in the cache.
    return sink(data + l.pixel_offset, 0, height, true) ? Status::kOk : Status::kInvalid;
  }
  std::unique_ptr<std::uint32_t[]> band(
      new (std::nothrow) std::uint32_t[static_cast<std::size_t>(band_rows) * width]);
  if (!band) return Status::kOutOfMemory;
  return DecodeRows(data, l, band.get(), band_rows, false,
                    [&](const std::uint32_t* rows, int top, int count) {
                      return sink(rows, top, count, true);
                    });
}

}  // namespace fenwisp::bmp
