#include "core/clipboard_dib.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "core/bmp_format.h"

namespace fenwisp::clip {

namespace {

using bmp::detail::kFileHeaderSize;
using bmp::detail::U16;
using bmp::detail::U32;

constexpr std::uint32_t kBitFields = 3;       // BI_BITFIELDS
constexpr std::uint32_t kAlphaBitFields = 6;  // BI_ALPHABITFIELDS

bool OneRunOfOnes(std::uint32_t mask) {
  if (mask == 0) return false;
  std::uint64_t m = mask;
  while ((m & 1) == 0) m >>= 1;
  return (m & (m + 1)) == 0;
}

int LowestBit(std::uint32_t mask) {
  int shift = 0;
  while ((mask >> shift & 1) == 0) ++shift;
  return shift;
}

// The alpha of a pixel as 0..255 from its bits under the mask.
std::uint32_t AlphaOf(std::uint32_t pixel, std::uint32_t mask, int shift, std::uint32_t top) {
  const std::uint32_t a = (pixel & mask) >> shift;
  return top == 255 ? a : static_cast<std::uint32_t>((std::uint64_t{a} * 255 + top / 2) / top);
}

// The colour masks the pixels are read with: the header's (or those after
// it) for bit fields, the fixed 8-bit ones of a 32-bit BI_RGB picture.
std::uint32_t ColourBits(const std::uint8_t* data, std::size_t header_size, std::uint32_t compression) {
  if (compression != kBitFields && compression != kAlphaBitFields) return 0x00FFFFFFu;
  const std::uint8_t* m = header_size >= 52 ? data + 40 : data + header_size;
  return U32(m) | U32(m + 4) | U32(m + 8);
}

// Turns the stored rows over in place: the first row's bytes trade places
// with the last row's, and so on. Only the bytes of pixels move: the last
// row may lack its padding.
void FlipRows(std::uint8_t* rows, const bmp::Info& info) {
  const std::size_t row_bits = static_cast<std::size_t>(info.width) * static_cast<std::size_t>(info.bits_per_pixel);
  const std::size_t stride = (row_bits + 31) / 32 * 4;
  const std::size_t bytes = (row_bits + 7) / 8;
  for (int top = 0, bottom = info.height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(rows + static_cast<std::size_t>(top) * stride, rows + static_cast<std::size_t>(top) * stride + bytes,
                     rows + static_cast<std::size_t>(bottom) * stride);
  }
}

}  // namespace

bool ReadDibLayout(const std::uint8_t* data, std::size_t size, DibLayout& out) {
  if (data == nullptr || size < 4) return false;
  const std::uint32_t header_size = U32(data);
  if (header_size > size) return false;
  std::uint64_t bits = 0, entries = 0, masks_after = 0;
  constexpr std::uint64_t entry_size = 4;
  std::uint32_t compression = 0;
  switch (header_size) {
    case 40:   // BITMAPINFOHEADER
    case 52:   // BITMAPV2INFOHEADER
    case 56:   // BITMAPV3INFOHEADER
    case 108:  // BITMAPV4HEADER
    case 124: {  // BITMAPV5HEADER
      bits = U16(data + 14);
      compression = U32(data + 16);
      const std::uint32_t used = U32(data + 32);
      if (bits <= 8) {
        if (bits == 0 || used > (std::uint64_t{1} << bits)) return false;
        entries = used != 0 ? used : std::uint64_t{1} << bits;
      } else {
        entries = used;  // a palette for displays of fewer colours
      }
      if (header_size == 40 && compression == kBitFields) masks_after = 12;
      if (header_size == 40 && compression == kAlphaBitFields) masks_after = 16;
      break;
    }
    default:
      return false;
  }
  if (bits == 0 || bits > 32) return false;
  const std::uint64_t table_end = header_size + masks_after + entries * entry_size;
  if (masks_after != 0 && header_size + masks_after > size) return false;
  if (table_end > size) return false;
  std::uint64_t pixel_offset = table_end;
  // Some programs put a version 4 or 5 header's bit-field masks after the
  // header again, as a BITMAPINFOHEADER has them: the same three masks,
  // and exactly room for them beside the pixels.
  if (header_size > 40 && compression == kBitFields && size - table_end >= 12) {
    const std::int64_t width = static_cast<std::int32_t>(U32(data + 4));
    std::int64_t height = static_cast<std::int32_t>(U32(data + 8));
    if (height < 0) height = -height;
    const std::uint64_t stride = width > 0 ? (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4 : 0;
    const std::uint64_t pixels = stride * static_cast<std::uint64_t>(height);
    if (pixels != 0 && size - table_end == pixels + 12 &&
        std::memcmp(data + 40, data + table_end, 12) == 0) {
      pixel_offset += 12;
    }
  }
  std::uint32_t alpha_mask = 0;
  if (bits == 32 && header_size >= 56) alpha_mask = U32(data + 52);
  if (bits == 32 && header_size == 40 && compression == kAlphaBitFields) alpha_mask = U32(data + 52);
  if (!OneRunOfOnes(alpha_mask) || (alpha_mask & ColourBits(data, header_size, compression)) != 0) {
    alpha_mask = 0;
  }
  out.header_size = header_size;
  out.pixel_offset = static_cast<std::size_t>(pixel_offset);
  out.bits_per_pixel = static_cast<int>(bits);
  out.alpha_mask = alpha_mask;
  return true;
}

bmp::Status DecodePackedDib(const std::uint8_t* data, std::size_t size, int band_rows, DibPicture& picture,
                            const DibRows& rows) {
  DibLayout layout;
  if (band_rows < 1 || !ReadDibLayout(data, size, layout)) return bmp::Status::kInvalid;
  // The offsets of a file header are 32 bits.
  if (size > std::numeric_limits<std::uint32_t>::max() - kFileHeaderSize) return bmp::Status::kInvalid;
  const std::size_t file_size = kFileHeaderSize + size;
  std::unique_ptr<std::uint8_t[]> file(new (std::nothrow) std::uint8_t[file_size]);
  if (!file) return bmp::Status::kOutOfMemory;
  const auto put32 = [&](std::size_t at, std::size_t value) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, file_size);
  put32(6, 0);
  put32(10, kFileHeaderSize + layout.pixel_offset);
  std::memcpy(file.get() + kFileHeaderSize, data, size);

  bmp::Info info;
  if (const bmp::Status s = bmp::ReadInfo(file.get(), file_size, info); s != bmp::Status::kOk) return s;
  // The reader hands rows on in the order they are stored; the picture
  // goes on top row first, so a bottom-up picture's rows are turned over
  // in the copy, which then says it is top-down.
  if (!info.top_down && !info.run_length) {
    FlipRows(file.get() + kFileHeaderSize + layout.pixel_offset, info);
    put32(kFileHeaderSize + 8, static_cast<std::uint32_t>(-static_cast<std::int64_t>(info.height)));
    if (const bmp::Status s = bmp::ReadInfo(file.get(), file_size, info); s != bmp::Status::kOk) return s;
  }
  const std::uint8_t* pixels = file.get() + kFileHeaderSize + layout.pixel_offset;
  const std::size_t stride = static_cast<std::size_t>(info.width) * 4;  // 32 bits: no padding
  // The alpha counts once it is not zero at 8 bits, as it is shown.
  bool alpha = false;
  const std::uint32_t mask = layout.alpha_mask;
  const int shift = mask != 0 ? LowestBit(mask) : 0;
  const std::uint32_t top_value = mask >> shift;
  if (mask != 0) {
    const std::size_t count = stride / 4 * static_cast<std::size_t>(info.height);
    for (std::size_t i = 0; i < count && !alpha; ++i) alpha = AlphaOf(U32(pixels + 4 * i), mask, shift, top_value) != 0;
  }
  picture.width = info.width;
  picture.height = info.height;
  picture.alpha = alpha;

  const std::size_t band_pixels = static_cast<std::size_t>(info.width) * static_cast<std::size_t>(band_rows);
  std::unique_ptr<std::uint32_t[]> band(new (std::nothrow) std::uint32_t[band_pixels]);
  if (!band) return bmp::Status::kOutOfMemory;
  // The reader hands on some pictures whole (run-length coded ones, say):
  // they are passed on band by band all the same.
  return bmp::DecodeBands(
      file.get(), file_size, band_rows, [&](const void* decoded, int top, int count, bool bottom_up) {
        const auto* bytes = static_cast<const std::uint8_t*>(decoded);
        for (int first = 0; first < count; first += band_rows) {
          const int part = std::min(band_rows, count - first);
          for (int i = 0; i < part; ++i) {
            const int row = first + i;
            const int y = top + row;
            const std::uint8_t* in = bytes + static_cast<std::size_t>(bottom_up ? count - 1 - row : row) * stride;
            std::uint32_t* out = band.get() + static_cast<std::size_t>(i) * info.width;
            const std::uint8_t* source =
                alpha ? pixels + static_cast<std::size_t>(info.top_down ? y : info.height - 1 - y) * stride
                      : nullptr;
            for (int x = 0; x < info.width; ++x) {
              const std::uint32_t colour = U32(in + 4 * x) & 0x00FFFFFFu;
              const std::uint32_t a = alpha ? AlphaOf(U32(source + 4 * x), mask, shift, top_value) : 255;
              out[x] = colour | a << 24;
            }
          }
          if (!rows(band.get(), top + first, part)) return false;
        }
        return true;
      });
}

}  // namespace fenwisp::clip
