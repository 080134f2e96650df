// Writing BMP files in memory, field by field, for the reader's tests and
// benchmark. No test framework here, so the benchmark can use it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace fenwisp::bmp::test_files {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, std::uint32_t v);
void Put32(Bytes& b, std::uint32_t v);
void Set32(Bytes& b, std::size_t at, std::uint32_t v);

// What a test file holds. The builder writes the headers as a writer would:
// masks inside the header for V2 and later, after a 40-byte header
// otherwise; the colour table next; the pixel data at `offset` (right after
// the table unless set).
struct FileFields {
  std::uint32_t header_size = 40;
  std::int32_t width = 1;
  std::int32_t height = 1;
  std::uint16_t planes = 1;
  std::uint16_t bits = 8;
  std::uint32_t compression = 0;
  std::uint32_t colours_used = 0;
  std::vector<std::uint32_t> masks;    // red, green, blue[, alpha]
  std::vector<std::uint32_t> palette;  // 0xRRGGBB
  Bytes pixels;                        // stored pixel data
  std::optional<std::uint32_t> offset;
};

Bytes Build(const FileFields& s);

// Packs rows of values (top row first) into stored rows of `bits` bits per
// pixel, each padded to four bytes, bottom-up unless `top_down`. Values are
// colour indices, 16-bit words, 0xRRGGBB for 24 bits or raw 32-bit words.
Bytes PackRows(int bits, int width, const std::vector<std::vector<std::uint32_t>>& rows, bool top_down);

}  // namespace fenwisp::bmp::test_files
