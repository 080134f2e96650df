/*
 * Builds BMP files in memory from a FileFields. A caller lays out its rows with PackRows, stores
 * the result in pixels and passes the whole to Build, which appends the headers, masks, colour
 * table and pixels in file order through the little-endian Put helpers. The file size and pixel
 * offset are known only at the end, so Set32 patches them in last. The fields are not checked
 * against each other, so contradictory files can be written too.
 */
#include "tests/native/bmp_file_writer.h"

namespace fenwisp::bmp::test_files {

void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Overwrites four bytes in place, so at + 4 must not exceed the size of b.
void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

Bytes Build(const FileFields& s) {
  Bytes b = {'B', 'M'};
  Put32(b, 0);  // file size, filled in below
  Put32(b, 0);
  Put32(b, 0);  // pixel offset, filled in below
  const std::size_t header_start = b.size();
  Put32(b, s.header_size);
  if (s.header_size == 12) {
    Put16(b, static_cast<std::uint32_t>(s.width));
    Put16(b, static_cast<std::uint32_t>(s.height));
    Put16(b, s.planes);
    Put16(b, s.bits);
  } else {
    Put32(b, static_cast<std::uint32_t>(s.width));
    Put32(b, static_cast<std::uint32_t>(s.height));
    Put16(b, s.planes);
    Put16(b, s.bits);
    Put32(b, s.compression);
    Put32(b, static_cast<std::uint32_t>(s.pixels.size()));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, s.colours_used);
    Put32(b, 0);
    std::size_t mask = 0;
    // Header bytes 40 to 55 take the masks in order, with zeros once they run out. The 64-byte
    // header has other fields there, so it gets zeros only.
    while (b.size() < header_start + s.header_size) {
      const bool is_mask_field = s.header_size != 64 && b.size() - header_start < 56;
      Put32(b, is_mask_field && mask < s.masks.size() ? s.masks[mask++] : 0);
    }
    // Cuts the fields already written back to size when the header is shorter than 40 bytes, or
    // trims a length that isn't a multiple of four.
    b.resize(header_start + s.header_size);
    if (s.header_size == 40) {
      for (std::uint32_t m : s.masks) Put32(b, m);
    }
  }
  for (std::uint32_t c : s.palette) {
    b.push_back(static_cast<std::uint8_t>(c));
    b.push_back(static_cast<std::uint8_t>(c >> 8));
    b.push_back(static_cast<std::uint8_t>(c >> 16));
    if (s.header_size != 12) b.push_back(0);
  }
  const std::uint32_t offset = s.offset.value_or(static_cast<std::uint32_t>(b.size()));
  // A later offset leaves a gap filled with 0xEE. With a table ending at 62, offset 70 adds 8 such
  // bytes, and offset 58 drops the last four-byte colour.
  if (b.size() < offset) b.resize(offset, 0xEE);
  b.resize(offset);  // an offset inside the table drops what follows it
  b.insert(b.end(), s.pixels.begin(), s.pixels.end());
  Set32(b, 2, static_cast<std::uint32_t>(b.size()));
  Set32(b, 10, offset);
  return b;
}

// Packs rows of values (top row first) into stored rows of `bits` bits per
// pixel, each padded to four bytes, bottom-up unless `top_down`. Values are
// colour indices, 16-bit words, 0xRRGGBB for 24 bits or raw 32-bit words.
Bytes PackRows(int bits, int width, const std::vector<std::vector<std::uint32_t>>& rows, bool top_down) {
  // Rounds the row's bits up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, so 4 words
  // or 16 bytes.
  const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  Bytes out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[top_down ? i : rows.size() - 1 - i];
    Bytes r(stride, 0);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t v = row[x];
      switch (bits) {
        case 1:
        case 4:
        case 8: {
          const std::size_t bit = static_cast<std::size_t>(x) * bits;
          // The leftmost pixel takes the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by
          // 0. A value must fit in its bits, or it would be ORed into its neighbour.
          const int shift = 8 - bits - static_cast<int>(bit % 8);
          r[bit / 8] |= static_cast<std::uint8_t>(v << shift);
          break;
        }
        case 16:
          r[2 * x] = static_cast<std::uint8_t>(v);
          r[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
          break;
        case 24:
          r[3 * x] = static_cast<std::uint8_t>(v);
          r[3 * x + 1] = static_cast<std::uint8_t>(v >> 8);
          r[3 * x + 2] = static_cast<std::uint8_t>(v >> 16);
          break;
        case 32:
          for (int k = 0; k < 4; ++k) r[4 * x + k] = static_cast<std::uint8_t>(v >> (8 * k));
          break;
      }
    }
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

}  // namespace fenwisp::bmp::test_files
