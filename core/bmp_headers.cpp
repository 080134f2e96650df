// BMP reader: the file and information headers, bit masks and colour table,
// read and checked before anything is allocated.
#include <algorithm>
#include <cstring>

#include "core/bmp_format.h"
#include "core/pixel_convert.h"

namespace fenwisp::bmp::detail {
namespace {

// A colour mask inside the pixel, one run of ones or none (a channel of 0).
bool MaskIsUsable(std::uint32_t mask, int bits_per_pixel) {
  if (bits_per_pixel == 16 && (mask & 0xFFFF0000u) != 0) return false;
  return mask == 0 || pixel::IsOneRun(mask);
}

// What the information header says, whichever of its kinds it is.
struct InfoHeader {
  std::int64_t width = 0;
  std::int64_t height = 0;  // negative: top-down
  unsigned planes = 0;
  unsigned bits = 0;
  std::uint32_t compression = 0;
  std::uint32_t colours_used = 0;  // 0: as many as the bits allow
  std::size_t entry_size = 4;      // bytes of a colour-table entry
  bool masks_in_header = false;
  bool os2 = false;
};

// The header of `header_size` bytes at `h`; false for a kind no reader
// knows, or an OS/2 1.x header of a depth it never had.
bool ReadInfoHeader(const std::uint8_t* h, std::uint32_t header_size, InfoHeader& out) {
  switch (header_size) {
    case 12:  // BITMAPCOREHEADER (OS/2 1.x)
      out.width = U16(h + 4);
      out.height = U16(h + 6);
      out.planes = U16(h + 8);
      out.bits = U16(h + 10);
      out.entry_size = 3;
      return out.bits == 1 || out.bits == 4 || out.bits == 8 || out.bits == 24;
    case 64:  // OS/2 2.x: the first 40 bytes read like BITMAPINFOHEADER
      out.os2 = true;
      [[fallthrough]];
    case 40:   // BITMAPINFOHEADER
    case 52:   // BITMAPV2INFOHEADER: + RGB masks
    case 56:   // BITMAPV3INFOHEADER: + alpha mask
    case 108:  // BITMAPV4HEADER
    case 124:  // BITMAPV5HEADER
      out.width = S32(h + 4);
      out.height = S32(h + 8);
      out.planes = U16(h + 12);
      out.bits = U16(h + 14);
      out.compression = U32(h + 16);
      out.colours_used = U32(h + 32);
      out.masks_in_header = header_size >= 52 && !out.os2;
      return true;
    default:
      return false;
  }
}

// The coding the compression field names for the depth, with the masks an
// uncompressed 16- or 32-bit picture implies, and how many mask bytes
// follow a header that does not hold them. False for a combination no
// reader takes.
bool ReadCoding(const InfoHeader& header, Layout& out, std::size_t& mask_bytes_after_header) {
  const unsigned bits = header.bits;
  switch (header.compression) {
    case 0:  // BI_RGB
      if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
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
      return true;
    case 1:  // BI_RLE8
      out.coding = Coding::kRle8;
      return bits == 8 && !out.info.top_down;
    case 2:  // BI_RLE4
      out.coding = Coding::kRle4;
      return bits == 4 && !out.info.top_down;
    case 3:  // BI_BITFIELDS (in OS/2 2.x headers: Huffman 1D, not supported)
    case 6:  // BI_ALPHABITFIELDS (Windows CE): RGB and alpha masks
      if (header.os2 || (bits != 16 && bits != 32)) return false;
      out.coding = Coding::kBitFields;
      if (!header.masks_in_header) mask_bytes_after_header = header.compression == 3 ? 12 : 16;
      return true;
    default:  // BI_JPEG, BI_PNG, OS/2 RLE24, CMYK variants, unknown
      return false;
  }
}

// The red, green and blue masks at `m`; false when one is not a single run
// of ones that fits the depth.
bool ReadMasks(const std::uint8_t* m, unsigned bits, Layout& out) {
  for (int i = 0; i < 3; ++i) {
    out.masks[i] = U32(m + 4 * i);
    if (!MaskIsUsable(out.masks[i], static_cast<int>(bits))) return false;
  }
  return true;
}

// The colour table at `t`, of at most `room` entries before the pixels;
// entries the file does not hold read as kMissingEntry. False when it
// declares more colours than the depth has, or holds none.
bool ReadColourTable(const std::uint8_t* t, std::size_t room, const InfoHeader& header, bool core, Layout& out) {
  const std::uint32_t full = 1u << header.bits;
  std::uint32_t declared = full;
  if (!core && header.colours_used != 0) {
    if (header.colours_used > full) return false;
    declared = header.colours_used;
  }
  const std::size_t count = std::min<std::size_t>(declared, room);
  if (count == 0) return false;
  for (std::size_t i = 0; i < count; ++i, t += header.entry_size) {
    out.palette[i] = static_cast<std::uint32_t>(t[0]) | (static_cast<std::uint32_t>(t[1]) << 8) |
                     (static_cast<std::uint32_t>(t[2]) << 16);
  }
  for (std::size_t i = count; i < 256; ++i) out.palette[i] = kMissingEntry;
  out.palette_size = static_cast<int>(count);
  return true;
}

// Uncompressed pixel data must be all there in the `available` bytes; the
// last row may lack its padding.
bool RowsAreThere(const InfoHeader& header, std::uint64_t height, std::size_t available) {
  const std::uint64_t row_bits = static_cast<std::uint64_t>(header.width) * header.bits;
  const std::uint64_t stride = (row_bits + 31) / 32 * 4;
  return stride * (height - 1) + (row_bits + 7) / 8 <= available;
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
  InfoHeader header;
  if (!ReadInfoHeader(h, header_size, header)) return Status::kInvalid;

  l.info = Info{};
  l.info.top_down = header.height < 0;
  const std::int64_t width = header.width;
  const std::int64_t height = header.height < 0 ? -header.height : header.height;
  if (header.planes != 1) return Status::kInvalid;
  if (width < 1 || height < 1) return Status::kInvalid;
  // Sides past kAbsurdSide are no picture at all; between the limits and
  // there, a sound file is only too large to hold, which is worth telling
  // apart from a broken one: it is checked to the end first.
  if (width > kAbsurdSide || height > kAbsurdSide) return Status::kInvalid;
  const bool too_large =
      width > kMaxSide || height > kMaxSide ||
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxPixels;

  std::size_t mask_bytes_after_header = 0;
  if (!ReadCoding(header, l, mask_bytes_after_header)) return Status::kInvalid;

  // Headers and masks must be in the file, and the pixels must follow them.
  const std::size_t table_start = kFileHeaderSize + header_size + mask_bytes_after_header;
  if (table_start > size) return Status::kInvalid;
  if (pixel_offset < table_start || pixel_offset >= size) return Status::kInvalid;

  if (l.coding == Coding::kBitFields &&
      !ReadMasks(header.masks_in_header ? h + 40 : data + kFileHeaderSize + header_size, header.bits, l)) {
    return Status::kInvalid;
  }
  if (header.bits <= 8 && !ReadColourTable(data + table_start, (pixel_offset - table_start) / header.entry_size,
                                           header, header_size == 12, l)) {
    return Status::kInvalid;
  }
  const bool uncompressed = l.coding == Coding::kRgb || l.coding == Coding::kBitFields;
  if (uncompressed && !RowsAreThere(header, static_cast<std::uint64_t>(height), size - pixel_offset)) {
    return Status::kInvalid;
  }
  if (too_large) return Status::kTooLarge;

  l.pixel_offset = pixel_offset;
  l.info.width = static_cast<int>(width);
  l.info.height = static_cast<int>(height);
  l.info.bits_per_pixel = static_cast<int>(header.bits);
  l.info.run_length = l.coding == Coding::kRle8 || l.coding == Coding::kRle4;
  return Status::kOk;
}

}  // namespace fenwisp::bmp::detail
