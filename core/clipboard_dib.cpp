#include "core/clipboard_dib.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "core/bmp_format.h"
#include "core/pixel_convert.h"

namespace fenwisp::clip {

namespace {

using bmp::detail::kFileHeaderSize;
using bmp::detail::U16;
using bmp::detail::U32;

constexpr std::uint32_t kBitFields = 3;       // BI_BITFIELDS
constexpr std::uint32_t kAlphaBitFields = 6;  // BI_ALPHABITFIELDS

// The colour masks the pixels are read with: the header's (or those after
// it) for bit fields, the fixed 8-bit ones of a 32-bit BI_RGB picture.
std::uint32_t ColourBits(const std::uint8_t* data, std::size_t header_size, std::uint32_t compression) {
  if (compression != kBitFields && compression != kAlphaBitFields) return 0x00FFFFFFu;
  const std::uint8_t* m = header_size >= 52 ? data + 40 : data + header_size;
  return U32(m) | U32(m + 4) | U32(m + 8);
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
  if (!pixel::IsOneRun(alpha_mask) || (alpha_mask & ColourBits(data, header_size, compression)) != 0) {
    alpha_mask = 0;
  }
  out.header_size = header_size;
  out.pixel_offset = static_cast<std::size_t>(pixel_offset);
  out.bits_per_pixel = static_cast<int>(bits);
  out.alpha_mask = alpha_mask;
  return true;
}

namespace {

constexpr std::uint32_t kRle8 = 1;  // BI_RLE8
constexpr std::uint32_t kRle4 = 2;  // BI_RLE4

// The DIB's bytes behind a file header, in a buffer of its own: the BMP
// reader reads files. `size` bytes from `data` go after the header, whose
// pixel offset is `pixel_offset` (counted from the information header).
class DibFile {
 public:
  bool Allocate(std::size_t capacity) {
    bytes_.reset(new (std::nothrow) std::uint8_t[kFileHeaderSize + capacity]);
    return bytes_ != nullptr;
  }
  std::uint8_t* Fill(const std::uint8_t* data, std::size_t size, std::size_t pixel_offset) {
    size_ = kFileHeaderSize + size;
    bytes_[0] = 'B';
    bytes_[1] = 'M';
    Put32(2, size_);
    Put32(6, 0);
    Put32(10, kFileHeaderSize + pixel_offset);
    std::memcpy(bytes_.get() + kFileHeaderSize, data, size);
    return bytes_.get() + kFileHeaderSize;
  }
  void Put32(std::size_t at, std::size_t value) {
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  const std::uint8_t* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }

 private:
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::size_t size_ = 0;
};

}  // namespace

namespace {

// The picture's size and rows as the information header gives them.
struct DibGeometry {
  std::int64_t width = 0;
  std::int64_t height = 0;
  bool top_down = false;
  bool run_length = false;
  std::uint64_t stride = 0;     // bytes from one stored row to the next
  std::uint64_t row_bytes = 0;  // bytes a row's pixels take
  std::size_t available = 0;    // bytes from the pixels to the end
};

bmp::Status ReadGeometry(const std::uint8_t* data, std::size_t size, const DibLayout& layout, DibGeometry& g) {
  const std::uint32_t compression = U32(data + 16);
  g.width = bmp::detail::S32(data + 4);
  const std::int64_t stored_height = bmp::detail::S32(data + 8);
  g.top_down = stored_height < 0;
  g.height = g.top_down ? -stored_height : stored_height;
  if (g.width < 1 || g.height < 1 || g.width > bmp::detail::kAbsurdSide || g.height > bmp::detail::kAbsurdSide) {
    return bmp::Status::kInvalid;
  }
  g.run_length = compression == kRle8 || compression == kRle4;
  const std::uint64_t row_bits =
      static_cast<std::uint64_t>(g.width) * static_cast<std::uint64_t>(layout.bits_per_pixel);
  g.stride = (row_bits + 31) / 32 * 4;
  g.row_bytes = (row_bits + 7) / 8;
  g.available = size - std::min(size, layout.pixel_offset);
  return bmp::Status::kOk;
}

// The headers, with the first stored row as a picture of one row, read by
// the reader; then the checks it makes of the whole picture, in its order.
bmp::Status ReadBandedInfo(const std::uint8_t* data, const DibLayout& layout, const DibGeometry& g, int band_rows,
                           DibFile& file, bmp::Info& info) {
  const std::size_t band_capacity = static_cast<std::size_t>(
      std::min<std::uint64_t>(g.stride * static_cast<std::uint64_t>(band_rows), std::uint64_t{g.available}));
  if (!file.Allocate(layout.pixel_offset + band_capacity)) return bmp::Status::kOutOfMemory;
  file.Fill(data, layout.pixel_offset + std::min<std::size_t>(g.available, static_cast<std::size_t>(g.row_bytes)),
            layout.pixel_offset);
  file.Put32(kFileHeaderSize + 8, g.top_down ? static_cast<std::uint32_t>(-1) : 1u);
  const bmp::Status s = bmp::ReadInfo(file.data(), file.size(), info);
  if (s == bmp::Status::kInvalid || s == bmp::Status::kEmpty) return bmp::Status::kInvalid;
  if (g.stride * static_cast<std::uint64_t>(g.height - 1) + g.row_bytes > g.available) return bmp::Status::kInvalid;
  if (g.width > bmp::kMaxSide || g.height > bmp::kMaxSide ||
      static_cast<std::uint64_t>(g.width) * static_cast<std::uint64_t>(g.height) > bmp::kMaxPixels) {
    return bmp::Status::kTooLarge;
  }
  info.height = static_cast<int>(g.height);
  return bmp::Status::kOk;
}

// Decoded rows to 32-bit pixels with the stored alpha (when it counts),
// handed on a band at a time.
class BandPasser {
 public:
  BandPasser(const std::uint8_t* pixels, const DibGeometry& g, std::uint32_t mask, int band_rows,
             const DibRows& rows)
      : pixels_(pixels), g_(g), row_pixels_(static_cast<std::size_t>(g.width)), alpha_channel_(mask),
        band_rows_(band_rows), rows_(rows) {}

  // The alpha counts once it is not zero at 8 bits, as it is shown.
  bool FindAlpha() {
    if (alpha_channel_.mask != 0) {
      const std::size_t count = row_pixels_ * static_cast<std::size_t>(g_.height);
      for (std::size_t i = 0; i < count && !alpha_; ++i) {
        alpha_ = alpha_channel_.Byte(U32(pixels_ + 4 * i)) != 0;
      }
    }
    return alpha_;
  }
  bool AllocateBand() {
    band_.reset(new (std::nothrow) std::uint32_t[row_pixels_ * static_cast<std::size_t>(band_rows_)]);
    return band_ != nullptr;
  }
  // Decoded rows top .. top + count - 1 of the picture to the band and on,
  // a band at a time (the reader hands a run-length coded picture on whole).
  bool operator()(const void* decoded, int top, int count, bool bottom_up) const {
    const auto* bytes = static_cast<const std::uint8_t*>(decoded);
    for (int first = 0; first < count; first += band_rows_) {
      const int part = std::min(band_rows_, count - first);
      for (int i = 0; i < part; ++i) {
        const int row = first + i;
        const std::uint8_t* in =
            bytes + static_cast<std::size_t>(bottom_up ? count - 1 - row : row) * row_pixels_ * 4;
        ConvertRow(in, top + row, band_.get() + static_cast<std::size_t>(i) * row_pixels_);
      }
      if (!rows_(band_.get(), top + first, part)) return false;
    }
    return true;
  }

 private:
  // Row y of the picture, decoded at `in`, into `out`.
  void ConvertRow(const std::uint8_t* in, int y, std::uint32_t* out) const {
    const std::uint8_t* source =
        alpha_ ? pixels_ + static_cast<std::size_t>(g_.top_down ? y : g_.height - 1 - y) * row_pixels_ * 4 : nullptr;
    for (std::size_t x = 0; x < row_pixels_; ++x) {
      const std::uint32_t colour = U32(in + 4 * x) & 0x00FFFFFFu;
      const std::uint32_t a = alpha_ ? alpha_channel_.Byte(U32(source + 4 * x)) : 255;
      out[x] = colour | a << 24;
    }
  }

  const std::uint8_t* pixels_;
  const DibGeometry& g_;
  const std::size_t row_pixels_;
  const pixel::MaskChannel alpha_channel_;  // of one run of ones, or none
  const int band_rows_;
  const DibRows& rows_;
  bool alpha_ = false;
  std::unique_ptr<std::uint32_t[]> band_;
};

// Each band's stored rows behind a copy of the headers and colour table
// that says the picture is that band, decoded and passed on.
bmp::Status DecodeStoredBands(const std::uint8_t* data, const DibLayout& layout, const DibGeometry& g,
                              int band_rows, DibFile& file, const BandPasser& pass_on) {
  const std::uint8_t* pixels = data + layout.pixel_offset;
  for (std::int64_t top = 0; top < g.height; top += band_rows) {
    const int count = static_cast<int>(std::min<std::int64_t>(band_rows, g.height - top));
    // The band's rows as stored: a bottom-up DIB stores the picture's
    // lowest rows first.
    const std::uint64_t first_stored = static_cast<std::uint64_t>(g.top_down ? top : g.height - top - count);
    const std::uint64_t from = first_stored * g.stride;
    const std::size_t length = static_cast<std::size_t>(
        std::min<std::uint64_t>(g.stride * static_cast<std::uint64_t>(count), g.available - from));
    std::uint8_t* copy = file.Fill(data, layout.pixel_offset, layout.pixel_offset);
    std::memcpy(copy + layout.pixel_offset, pixels + from, length);
    file.Put32(2, file.size() + length);
    file.Put32(kFileHeaderSize + 8, static_cast<std::uint32_t>(g.top_down ? -count : count));
    const bmp::Status s = bmp::DecodeBands(
        file.data(), file.size() + length, band_rows,
        [&](const void* decoded, int band_top, int decoded_count, bool bottom_up) {
          return pass_on(decoded, static_cast<int>(top) + band_top, decoded_count, bottom_up);
        });
    if (s != bmp::Status::kOk) return s;
  }
  return bmp::Status::kOk;
}

// The headers and the picture's size and rows they give.
bmp::Status ReadShape(const std::uint8_t* data, std::size_t size, DibLayout& layout, DibGeometry& g) {
  if (!ReadDibLayout(data, size, layout)) return bmp::Status::kInvalid;
  // The offsets of a file header are 32 bits.
  if (size > std::numeric_limits<std::uint32_t>::max() - kFileHeaderSize) return bmp::Status::kInvalid;
  return ReadGeometry(data, size, layout, g);
}

}  // namespace

// A run-length coded DIB is copied whole behind a file header (the reader
// decodes it whole anyway). Any other is read a band at a time: each band's
// stored rows go behind a copy of the headers and colour table that says
// the picture is that band, so the copy is never more than a band; the
// checks the reader makes of the whole picture (all its pixels there, its
// size within the limits) are made here first, in the reader's order.
bmp::Status DecodePackedDib(const std::uint8_t* data, std::size_t size, int band_rows, DibPicture& picture,
                            const DibRows& rows) {
  DibLayout layout;
  DibGeometry g;
  if (band_rows < 1) return bmp::Status::kInvalid;
  if (const bmp::Status s = ReadShape(data, size, layout, g); s != bmp::Status::kOk) return s;

  DibFile file;
  bmp::Info info;
  if (g.run_length) {
    if (!file.Allocate(size)) return bmp::Status::kOutOfMemory;
    file.Fill(data, size, layout.pixel_offset);
    if (const bmp::Status s = bmp::ReadInfo(file.data(), file.size(), info); s != bmp::Status::kOk) return s;
  } else if (const bmp::Status s = ReadBandedInfo(data, layout, g, band_rows, file, info); s != bmp::Status::kOk) {
    return s;
  }
  BandPasser pass_on(data + layout.pixel_offset, g, layout.alpha_mask, band_rows, rows);
  picture.width = info.width;
  picture.height = info.height;
  picture.alpha = pass_on.FindAlpha();
  if (!pass_on.AllocateBand()) return bmp::Status::kOutOfMemory;
  if (g.run_length) return bmp::DecodeBands(file.data(), file.size(), band_rows, std::cref(pass_on));
  return DecodeStoredBands(data, layout, g, band_rows, file, pass_on);
}

// The checks are those DecodePackedDib makes before its first band, on a
// copy of the headers and one row; 24 bits passing them are BI_RGB, the
// one coding of 24-bit pixels.
bool FindStoredRgbRows(const std::uint8_t* data, std::size_t size, StoredRgbRows& out) {
  DibLayout layout;
  DibGeometry g;
  if (ReadShape(data, size, layout, g) != bmp::Status::kOk || layout.bits_per_pixel != 24 || g.run_length) {
    return false;
  }
  DibFile file;
  bmp::Info info;
  if (ReadBandedInfo(data, layout, g, 1, file, info) != bmp::Status::kOk) return false;
  const std::uint8_t* pixels = data + layout.pixel_offset;
  const auto stride = static_cast<std::ptrdiff_t>(g.stride);
  out.width = info.width;
  out.height = info.height;
  out.top_row = g.top_down ? pixels : pixels + stride * (info.height - 1);
  out.step = g.top_down ? stride : -stride;
  return true;
}

void WidenRgbRow(const std::uint8_t* row, std::uint32_t* out, int width) {
  bmp::detail::WidenRow24(row, out, width);
  for (int x = 0; x < width; ++x) out[x] |= 0xFF000000u;
}

}  // namespace fenwisp::clip
