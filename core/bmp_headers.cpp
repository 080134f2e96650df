// BMP reader: the file and information headers, bit masks and colour table,
// read and checked before anything is allocated.
#include <algorithm>
#include <cstring>

#include "core/bmp_format.h"

namespace fenwisp::bmp::detail {
namespace {

bool MaskIsUsable(std::uint32_t mask, int bits_per_pixel) {
  if (bits_per_pixel == 16 && (mask & 0xFFFF0000u) != 0) return false;
  if (mask == 0) return true;
  std::uint64_t m = mask;
  while ((m & 1) == 0) m >>= 1;
  return (m & (m + 1)) == 0;  // one run of ones
}

}  // namespace

Status ParseHeaders(const std::uint8_t* data, std::size_t size, Layout& l) {
  if (size == 0) return Status::kEmpty;
  if (data == nullptr || size < kFileHeaderSize + 4) return Status::kInvalid;
  if (data[0] != 'B' || data[1] != 'M') return Status::kInvalid;

  const std::uint32_t pixel_offset = U32(data + 10);
  const std::uint32_t header_size = U32(data + 14);
  if (header_size > size - kFileHeaderSize) return Status::kInvalid;
  const std::uint8_t* h = data + kFileHeaderSize;

  std::int64_t width = 0;
  std::int64_t height = 0;
  unsigned planes = 0;
  unsigned bits = 0;
  std::uint32_t compression = 0;
  std::uint32_t colours_used = 0;
  std::size_t entry_size = 4;
  std::size_t mask_bytes_after_header = 0;
  bool masks_in_header = false;
  bool os2 = false;

  switch (header_size) {
    case 12:  // BITMAPCOREHEADER (OS/2 1.x)
      width = U16(h + 4);
      height = U16(h + 6);
      planes = U16(h + 8);
      bits = U16(h + 10);
      entry_size = 3;
      if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return Status::kInvalid;
      break;
    case 64:  // OS/2 2.x: the first 40 bytes read like BITMAPINFOHEADER
      os2 = true;
      [[fallthrough]];
    case 40:   // BITMAPINFOHEADER
    case 52:   // BITMAPV2INFOHEADER: + RGB masks
    case 56:   // BITMAPV3INFOHEADER: + alpha mask
    case 108:  // BITMAPV4HEADER
    case 124:  // BITMAPV5HEADER
      width = S32(h + 4);
      height = S32(h + 8);
      planes = U16(h + 12);
      bits = U16(h + 14);
      compression = U32(h + 16);
      colours_used = U32(h + 32);
      masks_in_header = header_size >= 52 && !os2;
      break;
    default:
      return Status::kInvalid;
  }

  Layout& out = l;
  out.info = Info{};
  out.info.top_down = height < 0;
  if (height < 0) height = -height;
  if (planes != 1) return Status::kInvalid;
  if (width < 1 || height < 1) return Status::kInvalid;
  // Sides past kAbsurdSide are no picture at all; between the limits and
  // there, a sound file is only too large to hold, which is worth telling
  // apart from a broken one: it is checked to the end first.
  if (width > kAbsurdSide || height > kAbsurdSide) return Status::kInvalid;
  const bool too_large =
      width > kMaxSide || height > kMaxSide ||
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxPixels;

  switch (compression) {
    case 0:  // BI_RGB
      if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return Status::kInvalid;
      }
      out.coding = Coding::kRgb;
      if (bits == 16) {
        out.masks[0] = 0x7C00;
        out.masks[1] = 0x03E0;
        out.masks[2] = 0x001F;
      } else if (bits == 32) {
        out.masks[0] = 0xFF0000;
        out.masks[1] = 0x00FF00;
        out.masks[2] = 0x0000FF;
      }
      break;
    case 1:  // BI_RLE8
      if (bits != 8 || out.info.top_down) return Status::kInvalid;
      out.coding = Coding::kRle8;
      break;
    case 2:  // BI_RLE4
      if (bits != 4 || out.info.top_down) return Status::kInvalid;
      out.coding = Coding::kRle4;
      break;
    case 3:  // BI_BITFIELDS (in OS/2 2.x headers: Huffman 1D, not supported)
    case 6:  // BI_ALPHABITFIELDS (Windows CE): RGB and alpha masks
      if (os2 || (bits != 16 && bits != 32)) return Status::kInvalid;
      out.coding = Coding::kBitFields;
      if (!masks_in_header) mask_bytes_after_header = compression == 3 ? 12 : 16;
      break;
    default:  // BI_JPEG, BI_PNG, OS/2 RLE24, CMYK variants, unknown
      return Status::kInvalid;
  }

  // Headers and masks must be in the file, and the pixels must follow them.
  const std::size_t table_start = kFileHeaderSize + header_size + mask_bytes_after_header;
  if (table_start > size) return Status::kInvalid;
  if (pixel_offset < table_start || pixel_offset >= size) return Status::kInvalid;

  if (out.coding == Coding::kBitFields) {
    const std::uint8_t* m = masks_in_header ? h + 40 : data + kFileHeaderSize + header_size;
    for (int i = 0; i < 3; ++i) {
      out.masks[i] = U32(m + 4 * i);
      if (!MaskIsUsable(out.masks[i], static_cast<int>(bits))) return Status::kInvalid;
    }
  }

  if (bits <= 8) {
    const std::uint32_t full = 1u << bits;
    std::uint32_t declared = full;
    if (header_size != 12 && colours_used != 0) {
      if (colours_used > full) return Status::kInvalid;
      declared = colours_used;
    }
    const std::size_t room = (pixel_offset - table_start) / entry_size;
    const std::size_t count = std::min<std::size_t>(declared, room);
    if (count == 0) return Status::kInvalid;
    const std::uint8_t* t = data + table_start;
    for (std::size_t i = 0; i < count; ++i, t += entry_size) {
      out.palette[i] = static_cast<std::uint32_t>(t[0]) |
                       (static_cast<std::uint32_t>(t[1]) << 8) |
                       (static_cast<std::uint32_t>(t[2]) << 16);
    }
    for (std::size_t i = count; i < 256; ++i) out.palette[i] = kMissingEntry;
    out.palette_size = static_cast<int>(count);
  }

  // Uncompressed pixel data must be all there; the last row may lack its
  // padding.
  if (out.coding == Coding::kRgb || out.coding == Coding::kBitFields) {
    const std::uint64_t row_bits = static_cast<std::uint64_t>(width) * bits;
    const std::uint64_t stride = (row_bits + 31) / 32 * 4;
    const std::uint64_t needed = stride * static_cast<std::uint64_t>(height - 1) + (row_bits + 7) / 8;
    if (needed > size - pixel_offset) return Status::kInvalid;
  }

  if (too_large) return Status::kTooLarge;

  out.pixel_offset = pixel_offset;
  out.info.width = static_cast<int>(width);
  out.info.height = static_cast<int>(height);
  out.info.bits_per_pixel = static_cast<int>(bits);
  out.info.run_length = out.coding == Coding::kRle8 || out.coding == Coding::kRle4;
  return Status::kOk;
}

}  // namespace fenwisp::bmp::detail
