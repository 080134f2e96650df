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
#include "platform/bmp_reader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "The pixel loops load little-endian words directly"
#endif

// On x86 the 24- and 32-bit rows have SSE versions, chosen at run time so
// the 32-bit Windows build needs no extra compiler options.
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define FENWISP_BMP_X86_SIMD 1
#include <immintrin.h>
#endif

namespace fenwisp::bmp {
namespace {

constexpr std::size_t kFileHeaderSize = 14;

// Beyond this a side is taken as garbage, not as a large picture; it also
// keeps the size arithmetic below far from overflowing 64 bits.
constexpr std::int64_t kAbsurdSide = std::int64_t{1} << 24;

// Table entries past the colour table hold this value. Real entries never
// have bits 24..31 set, so OR-ing a row's output and testing those bits
// tells whether any pixel of the row used a missing entry, without a
// per-pixel branch.
constexpr std::uint32_t kMissingEntry = 0xFF000000u;

enum class Coding { kRgb, kRle8, kRle4, kBitFields };

std::uint16_t U16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::int32_t S32(const std::uint8_t* p) {
  const std::uint32_t u = U32(p);
  return u <= 0x7FFFFFFFu ? static_cast<std::int32_t>(u)
                          : -static_cast<std::int32_t>(~u) - 1;
}

// Everything the pixel loops need, taken from the headers and checked.
struct Layout {
  Info info;
  Coding coding = Coding::kRgb;
  std::size_t pixel_offset = 0;
  std::uint32_t masks[3] = {0, 0, 0};  // red, green, blue
  int palette_size = 0;
  std::uint32_t palette[256];
};

bool MaskIsUsable(std::uint32_t mask, int bits_per_pixel) {
  if (bits_per_pixel == 16 && (mask & 0xFFFF0000u) != 0) return false;
  if (mask == 0) return true;
  std::uint64_t m = mask;
  while ((m & 1) == 0) m >>= 1;
  return (m & (m + 1)) == 0;  // one run of ones
}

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

// ---- uncompressed rows ------------------------------------------------------

// Each row function converts one stored row into `width` output pixels and
// returns the OR of what it wrote, so paletted rows can be checked for
// missing table entries once per row.

std::uint32_t Row1(const std::uint8_t* s, std::uint32_t* d, int width, const std::uint32_t* pal) {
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
    std::uint32_t a, b, c;
    std::memcpy(&a, s, 4);
    std::memcpy(&b, s + 4, 4);
    std::memcpy(&c, s + 8, 4);
    d[0] = a & 0xFFFFFFu;
    d[1] = (a >> 24) | ((b & 0xFFFFu) << 8);
    d[2] = (b >> 16) | ((c & 0xFFu) << 16);
    d[3] = c >> 8;
  }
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
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128);
  int x = 0;
  for (; x + 16 <= width; x += 16, s += 48, d += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_shuffle_epi8(a, spread));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4), _mm_shuffle_epi8(_mm_alignr_epi8(b, a, 12), spread));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8), _mm_shuffle_epi8(_mm_alignr_epi8(c, b, 8), spread));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 12), _mm_shuffle_epi8(_mm_srli_si128(c, 4), spread));
  }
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

// Exact scaling of an n-bit channel value to 8 bits.
std::uint32_t Scale(std::uint64_t v, int bits) {
  if (bits == 0) return 0;
  const std::uint64_t max = (std::uint64_t{1} << bits) - 1;
  return static_cast<std::uint32_t>((v * 255 + max / 2) / max);
}

struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  int out_shift = 0;               // 16 for red, 8 for green, 0 for blue
  std::vector<std::uint32_t> lut;  // value >> shift -> output bits, if bits <= 16

  void Set(std::uint32_t m, int out) {
    mask = m;
    out_shift = out;
    shift = 0;
    bits = 0;
    if (m != 0) {
      while (((m >> shift) & 1) == 0) ++shift;
      while (bits + shift < 32 && ((m >> (shift + bits)) & 1) != 0) ++bits;
    }
    lut.clear();
    if (bits <= 16) {
      lut.resize(std::size_t{1} << bits);
      for (std::size_t v = 0; v < lut.size(); ++v) lut[v] = Scale(v, bits) << out_shift;
    }
  }
  std::uint32_t Get(std::uint32_t px) const {
    const std::uint32_t v = (px & mask) >> shift;
    return bits <= 16 ? lut[v] : Scale(v, bits) << out_shift;
  }
};

void Row16(const std::uint8_t* s, std::uint32_t* d, int width, const Channel* ch) {
  const std::uint32_t* rl = ch[0].lut.data();
  const std::uint32_t* gl = ch[1].lut.data();
  const std::uint32_t* bl = ch[2].lut.data();
  const std::uint32_t rm = ch[0].mask, gm = ch[1].mask, bm = ch[2].mask;
  const int rs = ch[0].shift, gs = ch[1].shift, bs = ch[2].shift;
  for (int x = 0; x < width; ++x, s += 2) {
    const std::uint32_t v = static_cast<std::uint32_t>(s[0]) | (static_cast<std::uint32_t>(s[1]) << 8);
    d[x] = rl[(v & rm) >> rs] | gl[(v & gm) >> gs] | bl[(v & bm) >> bs];
  }
}

void Row32Bytes(const std::uint8_t* s, std::uint32_t* d, int width, int rs, int gs, int bs) {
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

// Decodes the stored rows in the order the file holds them, `band_rows` at a
// time, into `band`, and hands each band to `flush(band, top, count)`: the
// band holds output rows top .. top + count - 1, top row first when
// `band_top_down`, else bottom row first (a bottom-up DIB's order).
template <class Flush>
Status DecodeRows(const std::uint8_t* data, const Layout& l, std::uint32_t* band, int band_rows,
                  bool band_top_down, Flush&& flush) {
  const int width = l.info.width;
  const int height = l.info.height;
  const int bits = l.info.bits_per_pixel;
  const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  const std::uint8_t* src = data + l.pixel_offset;
  // Stored row r is output row r (top-down file) or height - 1 - r. Within
  // a band, stored rows run the band's way when the file's order and the
  // band's agree, else the other way.
  const bool same_order = l.info.top_down == band_top_down;
  const std::ptrdiff_t step = same_order ? width : -static_cast<std::ptrdiff_t>(width);

  auto each_row = [&](auto&& row) {
    for (int r0 = 0; r0 < height; r0 += band_rows) {
      const int n = std::min(band_rows, height - r0);
      std::uint32_t* dst = same_order ? band : band + static_cast<std::size_t>(n - 1) * width;
      for (int j = 0; j < n; ++j, src += stride, dst += step) {
        if (!row(src, dst)) return Status::kInvalid;
      }
      if (!flush(band, l.info.top_down ? r0 : height - r0 - n, n)) return Status::kInvalid;
    }
    return Status::kOk;
  };

  const std::uint32_t* pal = l.palette;
  switch (bits) {
    case 1:
      return each_row([&](const std::uint8_t* s, std::uint32_t* d) {
        return (Row1(s, d, width, pal) & kMissingEntry) == 0;
      });
    case 4:
      return each_row([&](const std::uint8_t* s, std::uint32_t* d) {
        return (Row4(s, d, width, pal) & kMissingEntry) == 0;
      });
    case 8:
      return each_row([&](const std::uint8_t* s, std::uint32_t* d) {
        return (Row8(s, d, width, pal) & kMissingEntry) == 0;
      });
    case 24:
#if FENWISP_BMP_X86_SIMD
      if (HasSsse3()) {
        return each_row([&](const std::uint8_t* s, std::uint32_t* d) {
          Row24Ssse3(s, d, width);
          return true;
        });
      }
#endif
      return each_row([&](const std::uint8_t* s, std::uint32_t* d) {
        Row24(s, d, width);
        return true;
      });
    default:
      break;
  }

  const std::uint32_t rm = l.masks[0], gm = l.masks[1], bm = l.masks[2];
  if (bits == 32 && rm == 0xFF0000u && gm == 0xFF00u && bm == 0xFFu) {
#if FENWISP_BMP_X86_SIMD
    if (HasSse2()) {
      return each_row([&](const std::uint8_t* s, std::uint32_t* d) {
        Row32Sse2(s, d, width);
        return true;
      });
    }
#endif
    return each_row([&](const std::uint8_t* s, std::uint32_t* d) {
      Row32(s, d, width);
      return true;
    });
  }

  Channel ch[3];
  ch[0].Set(rm, 16);
  ch[1].Set(gm, 8);
  ch[2].Set(bm, 0);
  if (bits == 16) {
    return each_row([&](const std::uint8_t* s, std::uint32_t* d) {
      Row16(s, d, width, ch);
      return true;
    });
  }
  if (ch[0].bits == 8 && ch[1].bits == 8 && ch[2].bits == 8) {
    return each_row([&](const std::uint8_t* s, std::uint32_t* d) {
      Row32Bytes(s, d, width, ch[0].shift, ch[1].shift, ch[2].shift);
      return true;
    });
  }
  return each_row([&](const std::uint8_t* s, std::uint32_t* d) {
    Row32Fields(s, d, width, ch);
    return true;
  });
}

// ---- RLE --------------------------------------------------------------------

// Decodes an RLE8 (four == false) or RLE4 stream into a bottom-up picture.
//
// The stream only ever moves forward through the stored rows (runs and
// end-of-line go right or up, deltas go right and up), so a pixel it passes
// without setting can never be set later. Such pixels are given colour
// index 0 as the stream passes them, instead of clearing the whole picture
// first: each pixel is written once.
Status DecodeRle(const std::uint8_t* p, const std::uint8_t* end, const Layout& l, bool four,
                 std::uint32_t* pixels) {
  const int width = l.info.width;
  const int height = l.info.height;
  const std::uint32_t* pal = l.palette;
  const std::uint32_t background = pal[0];

  std::uint32_t seen = 0;
  int x = 0;
  int y = 0;  // stored row, counted from the bottom
  std::uint32_t* row = pixels + static_cast<std::size_t>(height - 1) * width;
  // Gives index 0 to the rest of row y and the `rows` rows after it, and
  // moves to the start of the row after those (if there is one).
  auto finish_rows = [&](int rows) {
    std::fill(row + x, row + width, background);
    for (int i = 0; i < rows; ++i) {
      row -= width;
      std::fill(row, row + width, background);
    }
    x = 0;
    y += rows + 1;
    if (y < height) row -= width;
  };
  auto done = [&] { return (seen & kMissingEntry) ? Status::kInvalid : Status::kOk; };

  for (;;) {
    if (end - p < 2) return Status::kInvalid;  // ended before the picture did
    const unsigned count = p[0];
    const unsigned value = p[1];
    p += 2;
    if (count != 0) {  // a run of `count` pixels
      if (count > static_cast<unsigned>(width - x)) return Status::kInvalid;
      std::uint32_t* d = row + x;
      if (!four) {
        const std::uint32_t c = pal[value];
        seen |= c;
        std::fill(d, d + count, c);
      } else {
        const std::uint32_t c0 = pal[value >> 4];
        const std::uint32_t c1 = count > 1 ? pal[value & 15] : c0;
        seen |= c0 | c1;
        unsigned i = 0;
        for (; i + 2 <= count; i += 2) {
          d[i] = c0;
          d[i + 1] = c1;
        }
        if (i < count) d[i] = c0;
      }
      x += static_cast<int>(count);
      continue;
    }
    switch (value) {
      case 0:  // end of line
        finish_rows(0);
        if (y == height) return done();
        break;
      case 1:  // end of bitmap
        finish_rows(height - 1 - y);
        return done();
      case 2: {  // delta: move right and up
        if (end - p < 2) return Status::kInvalid;
        const int dx = p[0];
        const int dy = p[1];
        p += 2;
        if (dx > width - x || dy >= height - y) return Status::kInvalid;
        const int to_x = x + dx;
        if (dy > 0) finish_rows(dy - 1);
        std::fill(row + x, row + to_x, background);
        x = to_x;
        break;
      }
      default: {  // absolute: `value` literal pixels, padded to a 16-bit word
        const unsigned n = value;
        if (n > static_cast<unsigned>(width - x)) return Status::kInvalid;
        const std::size_t bytes = four ? (n + 1) / 2 : n;
        const std::size_t padded = (bytes + 1) & ~std::size_t{1};
        if (static_cast<std::size_t>(end - p) < padded) return Status::kInvalid;
        std::uint32_t* d = row + x;
        if (!four) {
          for (unsigned i = 0; i < n; ++i) {
            const std::uint32_t c = pal[p[i]];
            seen |= c;
            d[i] = c;
          }
        } else {
          for (unsigned i = 0; i < n; ++i) {
            const unsigned b = p[i / 2];
            const std::uint32_t c = pal[(i & 1) ? (b & 15) : (b >> 4)];
            seen |= c;
            d[i] = c;
          }
        }
        x += static_cast<int>(n);
        p += padded;
        break;
      }
    }
  }
}

}  // namespace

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
