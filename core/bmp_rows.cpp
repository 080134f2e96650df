// BMP reader: uncompressed rows of every depth and bit fields, with SSE
// versions of the 24- and 32-bit rows.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/bmp_format.h"
#include "core/pixel_convert.h"

// On x86 the 24- and 32-bit rows have SSE versions, chosen at run time so
// the 32-bit Windows build needs no extra compiler options.
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define FENWISP_BMP_X86_SIMD 1
#include <immintrin.h>
#endif

namespace fenwisp::bmp::detail {
namespace {

// Each row function converts one stored row into `width` output pixels and
// returns the OR of what it wrote, so paletted rows can be checked for
// missing table entries once per row.

std::uint32_t Row1(const std::uint8_t* s, std::uint32_t* d, int width, const std::uint32_t* pal) {
  // The leftmost pixel is the top bit: a byte of 0xA0 gives pal[1], pal[0], pal[1] and then pal[0]
  // five times.
  std::uint32_t seen = 0;
  int x = 0;
  for (; x + 8 <= width; x += 8, ++s, d += 8) {
    const unsigned b = *s;
    const std::uint32_t c0 = pal[(b >> 7) & 1], c1 = pal[(b >> 6) & 1];
    const std::uint32_t c2 = pal[(b >> 5) & 1], c3 = pal[(b >> 4) & 1];
    const std::uint32_t c4 = pal[(b >> 3) & 1], c5 = pal[(b >> 2) & 1];
    const std::uint32_t c6 = pal[(b >> 1) & 1], c7 = pal[b & 1];
    d[0] = c0; d[1] = c1; d[2] = c2; d[3] = c3;
    d[4] = c4; d[5] = c5; d[6] = c6; d[7] = c7;
    seen |= c0 | c1 | c2 | c3 | c4 | c5 | c6 | c7;
  }
  // The last 1 to 7 pixels sit in the top bits of one more byte, read only when it is needed. A
  // width of 10 takes one full byte, then bits 7 and 6 of the next.
  if (x < width) {
    const unsigned b = *s;
    for (int bit = 7; x < width; ++x, --bit) {
      const std::uint32_t c = pal[(b >> bit) & 1];
      *d++ = c;
      seen |= c;
    }
  }
  return seen;
}

std::uint32_t Row4(const std::uint8_t* s, std::uint32_t* d, int width, const std::uint32_t* pal) {
  std::uint32_t seen = 0;
  int x = 0;
  for (; x + 2 <= width; x += 2, ++s, d += 2) {
    const std::uint32_t hi = pal[*s >> 4], lo = pal[*s & 15];
    d[0] = hi;
    d[1] = lo;
    seen |= hi | lo;
  }
  // With an odd width the low half of the last byte is filler. It is not looked up, so a filler
  // value past the end of the table cannot reject the picture.
  if (x < width) {
    const std::uint32_t hi = pal[*s >> 4];
    *d = hi;
    seen |= hi;
  }
  return seen;
}

std::uint32_t Row8(const std::uint8_t* s, std::uint32_t* d, int width, const std::uint32_t* pal) {
  std::uint32_t seen = 0;
  int x = 0;
  for (; x + 4 <= width; x += 4, s += 4, d += 4) {
    // Any byte value is used as an index without a range check, so the palette must have 256
    // slots, with kMissingEntry set in those the file did not supply.
    const std::uint32_t c0 = pal[s[0]], c1 = pal[s[1]], c2 = pal[s[2]], c3 = pal[s[3]];
    d[0] = c0; d[1] = c1; d[2] = c2; d[3] = c3;
    seen |= c0 | c1 | c2 | c3;
  }
  for (; x < width; ++x) {
    const std::uint32_t c = pal[*s++];
    *d++ = c;
    seen |= c;
  }
  return seen;
}

void Row24(const std::uint8_t* s, std::uint32_t* d, int width) {
  int x = 0;
  // Four pixels are twelve bytes: three little-endian words.
  for (; x + 4 <= width; x += 4, s += 12, d += 4) {
    // Bytes 01 02 03 up to 0C load as 0x04030201, 0x08070605 and 0x0C0B0A09, and come out as
    // 0x030201, 0x060504, 0x090807 and 0x0C0B0A.
    std::uint32_t a, b, c;
    std::memcpy(&a, s, 4);
    std::memcpy(&b, s + 4, 4);
    std::memcpy(&c, s + 8, 4);
    d[0] = a & 0xFFFFFFu;
    d[1] = (a >> 24) | ((b & 0xFFFFu) << 8);
    d[2] = (b >> 16) | ((c & 0xFFu) << 16);
    d[3] = c >> 8;
  }
  // The last 1 to 3 pixels go byte by byte: a four-byte load at the final pixel would read one
  // byte past it, and the padding of the last row may be missing from the file.
  for (; x < width; ++x, s += 3) {
    *d++ = static_cast<std::uint32_t>(s[0]) | (static_cast<std::uint32_t>(s[1]) << 8) |
           (static_cast<std::uint32_t>(s[2]) << 16);
  }
}

void Row32(const std::uint8_t* s, std::uint32_t* d, int width) {
  for (int x = 0; x < width; ++x, s += 4) {
    std::uint32_t v;
    std::memcpy(&v, s, 4);
    d[x] = v & 0xFFFFFFu;
  }
}

#if FENWISP_BMP_X86_SIMD
// 16 pixels (48 bytes) at a time: each 12-byte group of four pixels is
// spread into four 32-bit words with a zero top byte.
__attribute__((target("ssse3"))) void Row24Ssse3(const std::uint8_t* s, std::uint32_t* d, int width) {
  // An index with its high bit set, such as -128, makes the shuffle write a zero byte, which
  // clears the top byte of each pixel.
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128);
  int x = 0;
  for (; x + 16 <= width; x += 16, s += 48, d += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_shuffle_epi8(a, spread));
    // The groups start at bytes 0, 12, 24 and 36. Joining neighbouring registers brings each group
    // to the front of one register, so no load reaches past the 48 bytes, as a 16-byte load at 36
    // would.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4), _mm_shuffle_epi8(_mm_alignr_epi8(b, a, 12), spread));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8), _mm_shuffle_epi8(_mm_alignr_epi8(c, b, 8), spread));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 12), _mm_shuffle_epi8(_mm_srli_si128(c, 4), spread));
  }
  // s and d have moved past the converted pixels, so the scalar version finishes the other 0 to
  // 15: a width of 20 leaves it 4.
  Row24(s, d, width - x);
}

__attribute__((target("sse2"))) void Row32Sse2(const std::uint8_t* s, std::uint32_t* d, int width) {
  const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
  int x = 0;
  for (; x + 8 <= width; x += 8, s += 32, d += 8) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_and_si128(a, rgb));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4), _mm_and_si128(b, rgb));
  }
  Row32(s, d, width - x);
}

bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}
bool HasSse2() {
  static const bool has = __builtin_cpu_supports("sse2");
  return has;
}
#endif

// A bit-field channel's values as output bits: through a table for
// channels of up to 16 bits, scaled per pixel beyond.
struct Channel {
  pixel::MaskChannel field;
  int out_shift = 0;               // 16 for red, 8 for green, 0 for blue
  std::vector<std::uint32_t> lut;  // value >> shift -> output bits, if bits <= 16

  void Set(std::uint32_t m, int out) {
    field = pixel::MaskChannel(m);
    out_shift = out;
    lut.clear();
    if (field.bits <= 16) {
      lut.resize(std::size_t{1} << field.bits);
      for (std::size_t v = 0; v < lut.size(); ++v) {
        lut[v] = pixel::ScaleToByte(static_cast<std::uint32_t>(v), field.max) << out_shift;
      }
    }
  }
  std::uint32_t Get(std::uint32_t px) const {
    return field.bits <= 16 ? lut[field.Value(px)] : field.Byte(px) << out_shift;
  }
};

void Row16(const std::uint8_t* s, std::uint32_t* d, int width, const Channel* ch) {
  const std::uint32_t* rl = ch[0].lut.data();
  const std::uint32_t* gl = ch[1].lut.data();
  const std::uint32_t* bl = ch[2].lut.data();
  const std::uint32_t rm = ch[0].field.mask, gm = ch[1].field.mask, bm = ch[2].field.mask;
  const int rs = ch[0].field.shift, gs = ch[1].field.shift, bs = ch[2].field.shift;
  for (int x = 0; x < width; ++x, s += 2) {
    const std::uint32_t v = static_cast<std::uint32_t>(s[0]) | (static_cast<std::uint32_t>(s[1]) << 8);
    d[x] = rl[(v & rm) >> rs] | gl[(v & gm) >> gs] | bl[(v & bm) >> bs];
  }
}

void Row32Bytes(const std::uint8_t* s, std::uint32_t* d, int width, int rs, int gs, int bs) {
  // Channels of exactly 8 bits need only moving, not scaling. With shifts 0, 8 and 16 for red,
  // green and blue, 0x00332211 becomes 0x112233.
  for (int x = 0; x < width; ++x, s += 4) {
    std::uint32_t v;
    std::memcpy(&v, s, 4);
    d[x] = (((v >> rs) & 0xFFu) << 16) | (((v >> gs) & 0xFFu) << 8) | ((v >> bs) & 0xFFu);
  }
}

void Row32Fields(const std::uint8_t* s, std::uint32_t* d, int width, const Channel* ch) {
  for (int x = 0; x < width; ++x, s += 4) {
    std::uint32_t v;
    std::memcpy(&v, s, 4);
    d[x] = ch[0].Get(v) | ch[1].Get(v) | ch[2].Get(v);
  }
}

// The stored rows handed to one row function, a band of them at a time.
struct Bands {
  const Layout& l;
  const std::uint8_t* data;
  std::uint32_t* band;
  int band_rows;
  bool band_top_down;
  const BandFlush& flush;
};

// Runs `row(source, destination)` over every stored row, each into its
// place in the band, and hands each band full to the flush. `row` returns
// false for a row that uses a colour the table does not hold.
template <class Row>
Status EachRow(const Bands& b, Row&& row) {
  const int width = b.l.info.width;
  const int height = b.l.info.height;
  const std::size_t stride = (static_cast<std::size_t>(width) * b.l.info.bits_per_pixel + 31) / 32 * 4;
  const std::uint8_t* src = b.data + b.l.pixel_offset;
  // Stored row r is output row r (top-down file) or height - 1 - r. Within
  // a band, stored rows run the band's way when the file's order and the
  // band's agree, else the other way.
  const bool same_order = b.l.info.top_down == b.band_top_down;
  const std::ptrdiff_t step = same_order ? width : -static_cast<std::ptrdiff_t>(width);
  for (int r0 = 0; r0 < height; r0 += b.band_rows) {
    const int n = std::min(b.band_rows, height - r0);
    std::uint32_t* dst = same_order ? b.band : b.band + static_cast<std::size_t>(n - 1) * width;
    for (int j = 0; j < n; ++j, src += stride, dst += step) {
      if (!row(src, dst)) return Status::kInvalid;
    }
    if (!b.flush(b.band, b.l.info.top_down ? r0 : height - r0 - n, n)) return Status::kInvalid;
  }
  return Status::kOk;
}

// Pixels of 1, 4 or 8 bits, through the colour table.
Status DecodeIndexedRows(const Bands& b) {
  const int width = b.l.info.width;
  const std::uint32_t* pal = b.l.palette;
  // A row that uses an index beyond the table is broken.
  const auto indexed = [&](auto decode) {
    return EachRow(b, [&](const std::uint8_t* s, std::uint32_t* d) {
      return (decode(s, d, width, pal) & kMissingEntry) == 0;
    });
  };
  switch (b.l.info.bits_per_pixel) {
    case 1: return indexed(Row1);
    case 4: return indexed(Row4);
    default: return indexed(Row8);
  }
}

// Every row through `decode(source, destination, width, extra...)`, which
// takes whatever the row holds.
template <class Decode, class... Extra>
Status EachPlainRow(const Bands& b, Decode decode, Extra... extra) {
  const int width = b.l.info.width;
  return EachRow(b, [&](const std::uint8_t* s, std::uint32_t* d) {
    decode(s, d, width, extra...);
    return true;
  });
}

// Pixels of 24 bits, blue, green, red.
Status DecodeRgbRows(const Bands& b) {
#if FENWISP_BMP_X86_SIMD
  if (HasSsse3()) return EachPlainRow(b, Row24Ssse3);
#endif
  return EachPlainRow(b, Row24);
}

// Pixels of 16 or 32 bits in their masks: the plain 32-bit layout copied,
// whole-byte channels shifted, any other channel scaled.
Status DecodeMaskedRows(const Bands& b) {
  const int bits = b.l.info.bits_per_pixel;
  const std::uint32_t rm = b.l.masks[0], gm = b.l.masks[1], bm = b.l.masks[2];
  if (bits == 32 && rm == 0xFF0000u && gm == 0xFF00u && bm == 0xFFu) {
#if FENWISP_BMP_X86_SIMD
    if (HasSse2()) return EachPlainRow(b, Row32Sse2);
#endif
    return EachPlainRow(b, Row32);
  }
  Channel ch[3];
  ch[0].Set(rm, 16);
  ch[1].Set(gm, 8);
  ch[2].Set(bm, 0);
  const Channel* channels = ch;
  if (bits == 16) return EachPlainRow(b, Row16, channels);
  if (ch[0].field.bits == 8 && ch[1].field.bits == 8 && ch[2].field.bits == 8) {
    return EachPlainRow(b, Row32Bytes, ch[0].field.shift, ch[1].field.shift, ch[2].field.shift);
  }
  return EachPlainRow(b, Row32Fields, channels);
}

}  // namespace

void WidenRow24(const std::uint8_t* s, std::uint32_t* d, int width) {
#if FENWISP_BMP_X86_SIMD
  if (HasSsse3()) return Row24Ssse3(s, d, width);
#endif
  Row24(s, d, width);
}

Status DecodeRows(const std::uint8_t* data, const Layout& l, std::uint32_t* band, int band_rows,
                  bool band_top_down, const BandFlush& flush) {
  const Bands bands{l, data, band, band_rows, band_top_down, flush};
  const int bits = l.info.bits_per_pixel;
  if (bits <= 8) return DecodeIndexedRows(bands);
  if (bits == 24) return DecodeRgbRows(bands);
  return DecodeMaskedRows(bands);
}

}  // namespace fenwisp::bmp::detail
