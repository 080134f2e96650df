/*
 * Tests a BMP reader by building files in memory, decoding them and comparing status and pixels
 * with values worked out separately. A test fills in header fields, packs rows into stored pixel
 * data, turns both into bytes, patches or cuts those bytes if needed, and decodes. Some tests
 * instead read a directory of sample files and are skipped without it. A replaced array allocator
 * marks fresh memory and notes the largest request in shared globals, which a test must reset and
 * switch on just around the decode it watches. The last tests rebuild pictures from bands.
 */
#include "platform/bmp_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <vector>

#if FENWISP_HAVE_STB
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
#endif

// The reader allocates its output with new (std::nothrow) uint32_t[n] and
// leaves it uninitialised. This replacement fills each such block with 0xA5
// bytes, so a pixel the reader forgets to write shows up as 0xA5A5A5A5 in the
// exact comparisons below, and it records the largest request while a check
// is watching, so tests can see that impossible files are rejected before the
// reader asks for the memory their headers promise.
namespace {
// Off by default, so that requests made outside a watched decode are not recorded.
bool g_watch_allocations = false;
// In bytes, and only ever raised by the allocator below, so a test has to set it to 0 before it
// starts to watch.
std::size_t g_largest_allocation = 0;
}  // namespace

// Replaces the non-throwing array form for the whole test program. Containers with the default
// allocator use the plain single-object form, so their memory is neither filled nor counted.
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  // Noted before the attempt, so a huge request counts even if it then fails.
  if (g_watch_allocations) g_largest_allocation = std::max(g_largest_allocation, n);
  void* p = nullptr;
  try {
    // Goes through the ordinary throwing form, so the matching delete[] can release the block as
    // usual.
    p = ::operator new[](n);
  } catch (...) {
    // Callers of this form expect null on failure. An exception leaving a noexcept function would
    // end the program.
    return nullptr;
  }
  std::memset(p, 0xA5, n);
  return p;
}

namespace fenwisp::bmp {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// ---- building files ---------------------------------------------------------

void Put16(Bytes& b, std::uint32_t v) {
  // Low byte first, as BMP stores its numbers. Bits above the sixteenth are dropped, so callers
  // can pass a wider value as it is.
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  // The low half goes first, so 0x11223344 is written as 44 33 22 11.
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
  // Overwrites four bytes in place and does not grow the file, so at + 4 must not exceed its size.
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// What a test file holds. The builder writes the headers as a writer would:
// masks inside the header for V2 and later, after a 40-byte header
// otherwise; the colour table next; the pixel data at `offset` (right after
// the table unless set).
struct FileFields {
  // The defaults describe an uncompressed 8-bit picture of 1 x 1 behind a 40-byte header. A test
  // sets only what it cares about, but it has to supply the table and pixels itself. The builder
  // does not check that the fields agree, which is how broken files are made.
  std::uint32_t header_size = 40;
  std::int32_t width = 1;
  // Negative for a picture stored top row first.
  std::int32_t height = 1;
  std::uint16_t planes = 1;
  std::uint16_t bits = 8;
  std::uint32_t compression = 0;
  // 0 stands for the full table of the depth. The builder writes this number as it is and does not
  // derive it from the palette.
  std::uint32_t colours_used = 0;
  std::vector<std::uint32_t> masks;    // red, green, blue[, alpha]
  std::vector<std::uint32_t> palette;  // 0xRRGGBB
  Bytes pixels;                        // stored pixel data
  std::optional<std::uint32_t> offset;
};

Bytes Build(const FileFields& s) {
  // The parts are appended in file order, and the file size and pixel offset are patched at the
  // end, when they are known. The file header takes 14 bytes: the two letters, the size at 2, the
  // reserved words at 6 and the pixel offset at 10.
  Bytes b = {'B', 'M'};
  Put32(b, 0);  // file size, filled in below
  Put32(b, 0);
  Put32(b, 0);  // pixel offset, filled in below
  const std::size_t header_start = b.size();
  Put32(b, s.header_size);
  // The 12-byte form has 16-bit sides and ends after the bit depth. Compression, colour count and
  // masks have no place in it, so those fields of the struct are ignored.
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
    // Fills the header in steps of four bytes up to its declared size. The common fields end at
    // byte 40, so masks land at 40, 44, 48 and 52, and the rest is zero. A 64-byte header has
    // other fields there, so it gets zeros only.
    while (b.size() < header_start + s.header_size) {
      const bool is_mask_field = s.header_size != 64 && b.size() - header_start < 56;
      Put32(b, is_mask_field && mask < s.masks.size() ? s.masks[mask++] : 0);
    }
    // Brings the header to exactly the declared size: 41 was filled up to 44 and is cut back, and
    // 39 loses the last byte of the common fields.
    b.resize(header_start + s.header_size);
    // Behind a 40-byte header the masks are separate words between the header and the colour
    // table, so they also move the table and the pixels.
    if (s.header_size == 40) {
      for (std::uint32_t m : s.masks) Put32(b, m);
    }
  }
  for (std::uint32_t c : s.palette) {
    b.push_back(static_cast<std::uint8_t>(c));
    b.push_back(static_cast<std::uint8_t>(c >> 8));
    b.push_back(static_cast<std::uint8_t>(c >> 16));
    // Table entries are blue, green, red and a zero byte, except with a 12-byte header, where they
    // are three bytes long.
    if (s.header_size != 12) b.push_back(0);
  }
  const std::uint32_t offset = s.offset.value_or(static_cast<std::uint32_t>(b.size()));
  // A later offset leaves a gap, filled with a value other than zero so that a reader that takes
  // the gap for pixels is noticed.
  if (b.size() < offset) b.resize(offset, 0xEE);
  b.resize(offset);  // an offset inside the table drops what follows it
  b.insert(b.end(), s.pixels.begin(), s.pixels.end());
  // Both patches have to wait until the pixel data is in place, since the size covers the whole
  // file.
  Set32(b, 2, static_cast<std::uint32_t>(b.size()));
  Set32(b, 10, offset);
  return b;
}

// Packs rows of values (top row first) into stored rows of `bits` bits per
// pixel, each padded to four bytes, bottom-up unless `top_down`. Values are
// colour indices, 16-bit words, 0xRRGGBB for 24 bits or raw 32-bit words.
Bytes PackRows(int bits, int width, const std::vector<std::vector<std::uint32_t>>& rows, bool top_down) {
  // Rounds the bits of a row up to whole 32-bit words. Eleven 4-bit pixels are 44 bits, and (44 +
  // 31) / 32 * 4 gives 8 bytes.
  const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  Bytes out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Bottom-up storage starts with the last row: of three rows, the first one written is rows[2].
    const auto& row = rows[top_down ? i : rows.size() - 1 - i];
    // Starting from zero gives clean padding and lets the small depths set their bits with |=.
    Bytes r(stride, 0);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t v = row[x];
      switch (bits) {
        case 1:
        case 4:
        case 8: {
          const std::size_t bit = static_cast<std::size_t>(x) * bits;
          // The leftmost pixel takes the highest bits of a byte. At 4 bits, x = 0 is shifted by 4
          // and x = 1 by 0. The value must fit in the depth, or it would run into the pixel to its
          // left.
          const int shift = 8 - bits - static_cast<int>(bit % 8);
          r[bit / 8] |= static_cast<std::uint8_t>(v << shift);
          break;
        }
        case 16:
          r[2 * x] = static_cast<std::uint8_t>(v);
          r[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
          break;
        case 24:
          // Blue comes first in the file, so the low byte of 0xRRGGBB is written first.
          r[3 * x] = static_cast<std::uint8_t>(v);
          r[3 * x + 1] = static_cast<std::uint8_t>(v >> 8);
          r[3 * x + 2] = static_cast<std::uint8_t>(v >> 16);
          break;
        case 32:
          // All four bytes are kept, including the one that is unused in plain 32-bit files, so a
          // test can put anything there.
          for (int k = 0; k < 4; ++k) r[4 * x + k] = static_cast<std::uint8_t>(v >> (8 * k));
          break;
      }
    }
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

// Sixteen colours that differ in every channel.
std::vector<std::uint32_t> TestPalette(std::size_t n = 16) {
  std::vector<std::uint32_t> p;
  for (std::uint32_t i = 0; i < n; ++i) {
    // Entry 1, for example, is 0x11F23C. The formula is meant for at most 16 entries: from entry
    // 16 on the red part no longer fits in its byte.
    p.push_back(((i * 0x11) << 16) | ((0xFF - i * 0x0D) << 8) | ((i * 0x35 + 7) & 0xFF));
  }
  return p;
}

// A deterministic pseudo-random sequence for pixel values.
struct Lcg {
  // The seed. Each test starts from a fixed one, so a failure comes back with the same data on the
  // next run.
  std::uint32_t state;
  std::uint32_t Next() {
    // Unsigned arithmetic wraps at 32 bits, which this kind of generator relies on.
    state = state * 1664525u + 1013904223u;
    // The lowest bits of such a generator repeat after a short period, so they are dropped. That
    // leaves 24 bits.
    return state >> 8;
  }
};

Status DecodeBytes(const Bytes& b, Image& img) { return Decode(b.data(), b.size(), img); }

// Decodes the first `len` bytes from a buffer of exactly that size, so that
// AddressSanitizer sees any read past the end.
Status DecodePrefix(const Bytes& b, std::size_t len, Image& img) {
  // A shorter length into the original buffer would not do, because the bytes after the prefix
  // would still be valid memory.
  const Bytes copy(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(len));
  return Decode(copy.data(), copy.size(), img);
}

std::vector<std::uint32_t> Pixels(const Image& img) {
  // A picture without pixels gives an empty list, so comparing two rejected pictures does not
  // touch a null pointer.
  if (!img.pixels) return {};
  // Widened before multiplying, so the product is not computed as int.
  return {img.pixels.get(), img.pixels.get() + static_cast<std::size_t>(img.width) * img.height};
}

// Keeps the top row first, the order in which decoded pixels are laid out, so the result can be
// compared directly.
std::vector<std::uint32_t> Flatten(const std::vector<std::vector<std::uint32_t>>& rows) {
  std::vector<std::uint32_t> out;
  for (const auto& r : rows) out.insert(out.end(), r.begin(), r.end());
  return out;
}

// What each failed decode must leave behind: no size and no memory, even if the picture held
// something before.
void ExpectEmpty(const Image& img) {
  EXPECT_EQ(img.width, 0);
  EXPECT_EQ(img.height, 0);
  EXPECT_EQ(img.pixels, nullptr);
}

// The exact n-bit to 8-bit scaling the reader promises, written the slow way.
std::uint32_t ScaleTo8(std::uint32_t v, std::uint32_t mask) {
  // An absent channel counts as 0. The test also has to come first, because the search for the
  // lowest set bit would not end on an empty mask.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  // The largest value the channel can hold, provided the mask has no gaps. For 0x7C00 the shift is
  // 10 and the maximum 31.
  const double max = static_cast<double>(mask >> shift);
  // A double holds a 32-bit value times 255 exactly, so only the division rounds. A channel value
  // of 16 out of 31 gives 131.6 and becomes 132.
  return static_cast<std::uint32_t>(std::lround(static_cast<double>((v & mask) >> shift) * 255.0 / max));
}

// Takes the masks in the order red, green, blue. A fourth one for alpha is never looked at, as the
// result has no alpha.
std::uint32_t ExpectedFromMasks(std::uint32_t v, const std::uint32_t* m) {
  return (ScaleTo8(v, m[0]) << 16) | (ScaleTo8(v, m[1]) << 8) | ScaleTo8(v, m[2]);
}

// ---- the BMP suite ----------------------------------------------------------

#ifndef FENWISP_BMPSUITE_DIR
#define FENWISP_BMPSUITE_DIR ""
#endif

fs::path SuiteDir() { return fs::path(FENWISP_BMPSUITE_DIR); }

bool SuitePresent() {
  // With an error code a missing directory counts as absent instead of throwing. Both
  // subdirectories are needed, since tests for bad files also use reference pictures from g.
  std::error_code ec;
  return !SuiteDir().empty() && fs::is_directory(SuiteDir() / "g", ec) && fs::is_directory(SuiteDir() / "b", ec);
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, which has
// to be the test itself.
#define SKIP_WITHOUT_SUITE()                                                                 \
  if (!SuitePresent())                                                                       \
  GTEST_SKIP() << "BMP suite not found at '" << FENWISP_BMPSUITE_DIR                          \
               << "' (expected beside the repository as ../shared/bmpsuite with g/ and b/)"

Bytes ReadFile(const fs::path& p) {
  // Binary mode keeps line-end bytes as they are. A file that cannot be opened gives an empty
  // buffer, which the decoder then reports as kEmpty.
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> BmpFiles(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() == ".bmp") files.push_back(e.path());
  }
  // The order of directory entries is unspecified, so sorting makes the runs and their output
  // comparable.
  std::sort(files.begin(), files.end());
  return files;
}

// Compares a decoded picture with a reference PNG, pixel for pixel.
void ExpectMatchesPng(const Image& img, const fs::path& png) {
#if FENWISP_HAVE_STB
  int w = 0, h = 0, n = 0;
  // The last argument asks for three channels whatever the PNG holds, so palette and grey
  // references come out as RGB as well.
  unsigned char* ref = stbi_load(png.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(ref, nullptr) << "cannot read " << png;
  // Frees the reference picture on each way out, including the early returns of the size checks
  // below.
  std::unique_ptr<unsigned char, void (*)(void*)> hold(ref, stbi_image_free);
  // The sizes must match before the loop, which uses the reference size to index the decoded
  // pixels.
  ASSERT_EQ(img.width, w);
  ASSERT_EQ(img.height, h);
  int mismatches = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = ref + (static_cast<std::size_t>(y) * w + x) * 3;
      const std::uint32_t want = (static_cast<std::uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2];
      const std::uint32_t got = img.pixels[static_cast<std::size_t>(y) * w + x];
      // Counts each wrong pixel but prints only the first five, so that a wholly wrong picture
      // does not flood the log.
      if (got != want && ++mismatches <= 5) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << "): got 0x" << std::hex << got << ", want 0x" << want;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
#else
  (void)img;
  (void)png;
#endif
}

// The reference for a file is the PNG of the same name in the same directory. The first file that
// fails to decode ends the test.
TEST(BmpSuite, GoodFilesMatchTheirReferencePictures) {
  SKIP_WITHOUT_SUITE();
  const auto files = BmpFiles(SuiteDir() / "g");
  ASSERT_FALSE(files.empty());
  for (const auto& f : files) {
    SCOPED_TRACE(f.filename().string());
    const Bytes b = ReadFile(f);
    Image img;
    ASSERT_EQ(DecodeBytes(b, img), Status::kOk);
    ExpectMatchesPng(img, fs::path(f).replace_extension(".png"));
  }
#if !FENWISP_HAVE_STB
  // Reached only after the files have decoded. It marks the test as skipped, so a run without the
  // comparison is not mistaken for a full pass.
  GTEST_SKIP() << "stb/stb_image.h (libstb-dev) was not found at build time: "
                  "the files decoded but were not compared with their PNGs";
#endif
}

// The suite's bad files: each is rejected, or gives a sound picture because
// what is wrong with it is a field the reader does not use.
TEST(BmpSuite, BadFilesAreRejectedOrGiveASoundPicture) {
  SKIP_WITHOUT_SUITE();
  // File -> reference picture if it decodes ("" if it must be rejected).
  const std::map<std::string, std::string> expected = {
      {"badbitcount.bmp", ""},
      {"badbitssize.bmp", "g/pal1.png"},  // biSizeImage is not used
      {"baddens1.bmp", "g/pal1.png"},     // pixels per metre are not used
      {"baddens2.bmp", "g/pal1.png"},
      {"badfilesize.bmp", "g/pal1.png"},  // bfSize is not used
      {"badheadersize.bmp", ""},
      {"badpalettesize.bmp", ""},
      {"badplanes.bmp", ""},
      {"badrle.bmp", ""},
      {"badrle4.bmp", ""},
      {"badrle4bis.bmp", ""},
      {"badrle4ter.bmp", ""},
      {"badrlebis.bmp", ""},
      {"badrleter.bmp", ""},
      {"badwidth.bmp", ""},
      {"pal8badindex.bmp", ""},
      {"reallybig.bmp", ""},
      // Masks 8-8-0: red and green as stored, no blue; the suite's own
      // tentative rendering agrees.
      {"rgb16-880.bmp", "b/rgb16-880.png"},
      {"rletopdown.bmp", ""},
      {"shortfile.bmp", ""},
  };
  const auto files = BmpFiles(SuiteDir() / "b");
  ASSERT_FALSE(files.empty());
  for (const auto& f : files) {
    const std::string name = f.filename().string();
    SCOPED_TRACE(name);
    const auto it = expected.find(name);
    // A file without an entry fails the test, so whoever adds one has to decide what should happen
    // to it.
    ASSERT_NE(it, expected.end()) << "a bad file with no expectation listed here";
    const Bytes b = ReadFile(f);
    Image img;
    const Status s = DecodeBytes(b, img);
    if (it->second.empty()) {
      // An empty reference stands for a rejection, which must be kInvalid and must leave the
      // picture empty.
      EXPECT_EQ(s, Status::kInvalid);
      ExpectEmpty(img);
    } else {
      ASSERT_EQ(s, Status::kOk);
      ExpectMatchesPng(img, SuiteDir() / it->second);
    }
  }
}

// Every prefix of every suite file: never a crash or a read past the end, and
// a prefix that decodes at all gives the whole file's picture (only missing
// padding or trailing bytes after the picture may be cut).
TEST(BmpSuite, EveryTruncationIsRejectedOrGivesTheSamePicture) {
  SKIP_WITHOUT_SUITE();
  for (const char* dir : {"g", "b"}) {
    for (const auto& f : BmpFiles(SuiteDir() / dir)) {
      SCOPED_TRACE(f.filename().string());
      const Bytes b = ReadFile(f);
      Image full;
      // This may be a rejection, for the bad files. In that case no prefix of the file may decode
      // either.
      const Status full_status = DecodeBytes(b, full);
      // Decodes each file once per byte of its length, so the running time grows with the square
      // of the file size.
      for (std::size_t len = 0; len < b.size(); ++len) {
        Image img;
        const Status s = DecodePrefix(b, len, img);
        if (s == Status::kOk) {
          ASSERT_EQ(full_status, Status::kOk) << "prefix of " << len << " bytes";
          ASSERT_EQ(Pixels(img), Pixels(full)) << "prefix of " << len << " bytes";
        }
      }
    }
  }
}

// ---- hand-built files: rows of every depth ----------------------------------

TEST(BmpRows, IndexedRowsOfEveryWidthAndOrientation) {
  // Each depth is tried bottom-up with both headers and top-down with the 40-byte one, at 35
  // widths each. The widths cover rows that end inside a byte and different amounts of padding: at
  // 1 bit, 32 pixels still fit in 4 bytes, while 33 need 8.
  Lcg rng{1};
  for (const int bits : {1, 4, 8}) {
    for (const std::uint32_t header : {12u, 40u}) {
      for (const bool top_down : {false, true}) {
        if (header == 12 && top_down) continue;  // core headers cannot say so
        for (int width = 1; width <= 35; ++width) {
          SCOPED_TRACE("bits " + std::to_string(bits) + ", header " + std::to_string(header) +
                       (top_down ? ", top-down" : ", bottom-up") + ", width " + std::to_string(width));
          // The number of entries in the file. A 12-byte header cannot state a count, so it gets
          // all 2, 16 or 256, while the other stops at 16 and says so.
          const std::size_t colours = header == 12 ? (std::size_t{1} << bits) : std::min<std::size_t>(std::size_t{1} << bits, 16);
          // Pixels use only these distinct colours, so a wrong index always shows as a wrong
          // colour.
          const auto palette = TestPalette(std::min<std::size_t>(colours, 16));
          std::vector<std::vector<std::uint32_t>> indices(3, std::vector<std::uint32_t>(width));
          for (auto& row : indices)
            for (auto& v : row) v = rng.Next() % palette.size();
          FileFields s;
          s.header_size = header;
          s.width = width;
          s.height = top_down ? -3 : 3;
          s.bits = static_cast<std::uint16_t>(bits);
          s.palette = palette;
          // Filler that no pixel refers to. If it turns up in the result, an index was read
          // wrongly.
          if (header == 12) s.palette.resize(colours, 0x123456);
          if (header != 12) s.colours_used = static_cast<std::uint32_t>(palette.size());
          s.pixels = PackRows(bits, width, indices, top_down);
          Image img;
          ASSERT_EQ(DecodeBytes(Build(s), img), Status::kOk);
          ASSERT_EQ(img.width, width);
          // The height comes back positive for top-down files too, which store -3.
          ASSERT_EQ(img.height, 3);
          std::vector<std::uint32_t> want;
          for (std::uint32_t i : Flatten(indices)) want.push_back(palette[i]);
          EXPECT_EQ(Pixels(img), want);
        }
      }
    }
  }
}

// Widths 1 to 35 take the vector loops (16 and 8 pixels at a time on x86)
// and every tail length of the portable loops that finish each row.
TEST(BmpRows, TrueColourRowsOfEveryWidthAndOrientation) {
  // The expected pixels do not depend on the orientation, because the packing puts the rows in the
  // order that the sign of the height announces.
  Lcg rng{2};
  for (const int bits : {24, 32}) {
    for (const bool top_down : {false, true}) {
      for (int width = 1; width <= 35; ++width) {
        SCOPED_TRACE("bits " + std::to_string(bits) + (top_down ? ", top-down" : ", bottom-up") + ", width " +
                     std::to_string(width));
        std::vector<std::vector<std::uint32_t>> stored(4, std::vector<std::uint32_t>(width));
        std::vector<std::uint32_t> want;
        for (auto& row : stored) {
          for (auto& v : row) {
            // One number from the generator has only 24 bits, so a second one shifted by 8 fills
            // the top byte.
            v = rng.Next() ^ (rng.Next() << 8);  // 32-bit files also get a random unused byte
            if (bits == 24) v &= 0xFFFFFF;
          }
        }
        // The top byte of a 32-bit pixel must not reach the result.
        for (std::uint32_t v : Flatten(stored)) want.push_back(v & 0xFFFFFF);
        FileFields s;
        s.width = width;
        s.height = top_down ? -4 : 4;
        s.bits = static_cast<std::uint16_t>(bits);
        s.pixels = PackRows(bits, width, stored, top_down);
        Image img;
        ASSERT_EQ(DecodeBytes(Build(s), img), Status::kOk);
        EXPECT_EQ(Pixels(img), want);
      }
    }
  }
}

// 16- and 32-bit pixels through bit masks, every 16-bit value for the 16-bit
// cases, each channel scaled exactly to 8 bits.
TEST(BmpRows, BitFieldMasksScaleEachChannelExactly) {
  // The stored masks and the ones that must take effect are listed apart because they can differ:
  // with compression 0 the masks in a longer header are ignored and the defaults for the depth
  // apply, and with compression 6 a fourth mask is stored that does not show in the pixels.
  const struct {
    const char* name;
    std::uint16_t bits;
    std::uint32_t compression;
    std::uint32_t header_size;
    std::vector<std::uint32_t> file_masks;  // as stored in the file
    std::vector<std::uint32_t> used_masks;  // what the pixels must be read with
  } cases[] = {
      {"16-bit default 5-5-5", 16, 0, 40, {}, {0x7C00, 0x03E0, 0x001F}},
      {"16-bit 5-5-5 fields", 16, 3, 40, {0x7C00, 0x03E0, 0x001F}, {0x7C00, 0x03E0, 0x001F}},
      {"16-bit 5-6-5", 16, 3, 40, {0xF800, 0x07E0, 0x001F}, {0xF800, 0x07E0, 0x001F}},
      {"16-bit 4-4-4", 16, 3, 40, {0x0F00, 0x00F0, 0x000F}, {0x0F00, 0x00F0, 0x000F}},
      {"16-bit 1-bit channels", 16, 3, 40, {0x8000, 0x0100, 0x0001}, {0x8000, 0x0100, 0x0001}},
      {"16-bit 16-bit red only", 16, 3, 40, {0xFFFF, 0, 0}, {0xFFFF, 0, 0}},
      {"16-bit 6-5-5 reversed order", 16, 3, 40, {0x001F, 0x07E0, 0xF800}, {0x001F, 0x07E0, 0xF800}},
      {"16-bit masks in a V3 header", 16, 3, 56, {0xF800, 0x07E0, 0x001F, 0}, {0xF800, 0x07E0, 0x001F}},
      {"16-bit alpha fields", 16, 6, 40, {0x0F00, 0x00F0, 0x000F, 0xF000}, {0x0F00, 0x00F0, 0x000F}},
      {"16-bit BI_RGB ignores V5 masks", 16, 0, 124, {0xF800, 0x07E0, 0x001F}, {0x7C00, 0x03E0, 0x001F}},
      {"32-bit default", 32, 0, 40, {}, {0xFF0000, 0xFF00, 0xFF}},
      {"32-bit fields default order", 32, 3, 40, {0xFF0000, 0xFF00, 0xFF}, {0xFF0000, 0xFF00, 0xFF}},
      {"32-bit fields other byte order", 32, 3, 40, {0xFF, 0xFF000000, 0xFF00}, {0xFF, 0xFF000000, 0xFF00}},
      {"32-bit 10-10-10", 32, 3, 40, {0x3FF00000, 0xFFC00, 0x3FF}, {0x3FF00000, 0xFFC00, 0x3FF}},
      {"32-bit wide and narrow", 32, 3, 40, {0xFFFFF000, 0xF00, 0xFF}, {0xFFFFF000, 0xF00, 0xFF}},
      {"32-bit one 32-bit channel", 32, 3, 40, {0xFFFFFFFF, 0, 0}, {0xFFFFFFFF, 0, 0}},
      {"32-bit masks in a V4 header", 32, 3, 108, {0xFF00, 0xFF0000, 0xFF000000, 0xFF}, {0xFF00, 0xFF0000, 0xFF000000}},
      {"32-bit masks in a V5 header", 32, 3, 124, {0x3FF, 0xFFC00, 0x3FF00000, 0}, {0x3FF, 0xFFC00, 0x3FF00000}},
      {"32-bit masks in a V2 header", 32, 3, 52, {0xFF000000, 0xFF0000, 0xFF00}, {0xFF000000, 0xFF0000, 0xFF00}},
      {"32-bit BI_RGB ignores V4 masks", 32, 0, 108, {0xFF, 0xFF00, 0xFF0000}, {0xFF0000, 0xFF00, 0xFF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Lcg rng{3};
    // 16-bit: every value once, 256 x 256 (bottom-up); 32-bit: random words
    // plus the extremes.
    const int width = c.bits == 16 ? 256 : 37;
    const int height = c.bits == 16 ? 256 : 9;
    std::vector<std::vector<std::uint32_t>> stored(height, std::vector<std::uint32_t>(width));
    std::uint32_t n = 0;
    for (auto& row : stored) {
      // The 16-bit picture counts from 0 to 65535 through its 256 x 256 pixels. For 32 bits the
      // multiplication wraps and spreads the 24 random bits over the whole word.
      for (auto& v : row) v = c.bits == 16 ? n++ : rng.Next() * 2654435761u;
    }
    if (c.bits == 32) {
      // Makes sure that each channel is seen once at zero and once at its maximum.
      stored[0][0] = 0;
      stored[0][1] = 0xFFFFFFFF;
    }
    FileFields s;
    s.header_size = c.header_size;
    s.width = width;
    s.height = height;
    s.bits = c.bits;
    s.compression = c.compression;
    // The builder decides from the header size whether the masks go inside the header or after it.
    s.masks = c.file_masks;
    s.pixels = PackRows(c.bits, width, stored, false);
    Image img;
    ASSERT_EQ(DecodeBytes(Build(s), img), Status::kOk);
    std::vector<std::uint32_t> want;
    // The expected value comes from the slow floating-point scaling, so it shares no code with the
    // reader.
    for (std::uint32_t v : Flatten(stored)) want.push_back(ExpectedFromMasks(v, c.used_masks.data()));
    EXPECT_EQ(Pixels(img), want);
  }
}

// 0x7FFF has 31 in each channel and must become 255, and 0x4210 has 16 in each. Just shifting left
// by three would give 0xF8 and 0x80 instead.
TEST(BmpRows, SixteenBitFiveBitChannelsReachFullWhite) {
  FileFields s;
  s.width = 2;
  s.bits = 16;
  s.pixels = PackRows(16, 2, {{0x7FFF, 0x4210}}, false);
  Image img;
  ASSERT_EQ(DecodeBytes(Build(s), img), Status::kOk);
  EXPECT_EQ(img.pixels[0], 0xFFFFFFu);
  EXPECT_EQ(img.pixels[1], 0x848484u);  // 16 of 31 -> 131.6 -> 132
}

// A mask must be one unbroken group of bits that lies within the pixel, and masks are allowed only
// at 16 and 32 bits. 0xF0F0 has two groups, and 0x1F0000 lies above the sixteenth bit.
TEST(BmpRows, UnusableMasksAreRejected) {
  const struct {
    const char* name;
    std::uint16_t bits;
    std::vector<std::uint32_t> masks;
  } cases[] = {
      {"red mask with a gap", 16, {0xF0F0, 0x000F, 0}},
      {"green mask with a gap", 32, {0xFF0000, 0x8001, 0xFF}},
      {"16-bit mask outside the pixel", 16, {0x1F0000, 0x07E0, 0x001F}},
      {"bit fields at 24 bits", 24, {0xFF0000, 0xFF00, 0xFF}},
      {"bit fields at 8 bits", 8, {0xE0, 0x1C, 0x03}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileFields s;
    s.width = 4;
    s.bits = c.bits;
    s.compression = 3;
    s.masks = c.masks;
    if (c.bits == 8) s.palette = TestPalette();
    // Enough for four pixels at each depth in the table, so that a rejection cannot be due to
    // missing data.
    s.pixels = Bytes(16, 0);
    Image img;
    EXPECT_EQ(DecodeBytes(Build(s), img), Status::kInvalid);
    ExpectEmpty(img);
  }
}

// ---- headers ------------------------------------------------------------------

TEST(BmpHeaders, EveryKnownHeaderSizeIsRead) {
  const auto palette = TestPalette(4);
  const std::vector<std::vector<std::uint32_t>> indices = {{0, 1, 2}, {3, 2, 1}};
  std::vector<std::uint32_t> want;
  for (std::uint32_t i : Flatten(indices)) want.push_back(palette[i]);
  for (const std::uint32_t size : {12u, 40u, 52u, 56u, 64u, 108u, 124u}) {
    SCOPED_TRACE("header of " + std::to_string(size) + " bytes");
    FileFields s;
    s.header_size = size;
    s.width = 3;
    s.height = 2;
    s.bits = 8;
    s.palette = palette;
    // The 12-byte header leaves out the colour count, so the table must be complete for 8 bits.
    // The longer headers state that only 4 entries follow.
    if (size == 12) s.palette.resize(256, 0);
    else s.colours_used = 4;
    s.pixels = PackRows(8, 3, indices, false);
    Image img;
    ASSERT_EQ(DecodeBytes(Build(s), img), Status::kOk);
    EXPECT_EQ(Pixels(img), want);
  }
}

// A valid 4 x 2 8-bit picture that the cases below break one field at a time.
FileFields SmallPicture() {
  FileFields s;
  s.width = 4;
  s.height = 2;
  s.bits = 8;
  s.palette = TestPalette(4);
  s.colours_used = 4;
  // The rows have no padding, so the file ends with the last pixel and losing a single byte
  // already makes it incomplete. In all it is 54 + 16 + 8 = 78 bytes long.
  s.pixels = PackRows(8, 4, {{0, 1, 2, 3}, {3, 2, 1, 0}}, false);
  return s;
}

// Cases that change the struct let the builder lay the file out again, and cases that change bytes
// keep the layout and falsify one part of it. A new case belongs in the second table if the
// builder would compute the value itself.
TEST(BmpHeaders, BrokenHeadersAreRejected) {
  const struct {
    const char* name;
    void (*change)(FileFields&);
  } field_cases[] = {
      {"header size 0", [](FileFields& s) { s.header_size = 0; }},
      {"header size 16 (short OS/2 2.x)", [](FileFields& s) { s.header_size = 16; }},
      {"header size 39", [](FileFields& s) { s.header_size = 39; }},
      {"header size 41", [](FileFields& s) { s.header_size = 41; }},
      {"header size 66", [](FileFields& s) { s.header_size = 66; }},
      {"header size 128", [](FileFields& s) { s.header_size = 128; }},
      {"planes 0", [](FileFields& s) { s.planes = 0; }},
      {"planes 2", [](FileFields& s) { s.planes = 2; }},
      {"width 0", [](FileFields& s) { s.width = 0; }},
      {"width -4", [](FileFields& s) { s.width = -4; }},
      {"height 0", [](FileFields& s) { s.height = 0; }},
      {"bits 0", [](FileFields& s) { s.bits = 0; }},
      {"bits 2", [](FileFields& s) { s.bits = 2; }},
      {"bits 7", [](FileFields& s) { s.bits = 7; }},
      {"bits 15", [](FileFields& s) { s.bits = 15; }},
      {"bits 48", [](FileFields& s) { s.bits = 48; }},
      {"bits 64", [](FileFields& s) { s.bits = 64; }},
      {"BI_JPEG", [](FileFields& s) { s.compression = 4; }},
      {"BI_PNG", [](FileFields& s) { s.compression = 5; }},
      {"compression 7", [](FileFields& s) { s.compression = 7; }},
      {"BI_CMYK", [](FileFields& s) { s.compression = 11; }},
      {"compression 0xFFFFFFFF", [](FileFields& s) { s.compression = 0xFFFFFFFF; }},
      {"RLE8 at 4 bits", [](FileFields& s) { s.compression = 1; s.bits = 4; }},
      {"RLE4 at 8 bits", [](FileFields& s) { s.compression = 2; }},
      {"RLE8 top-down", [](FileFields& s) { s.compression = 1; s.height = -2; s.pixels = {0, 1}; }},
      {"RLE4 top-down", [](FileFields& s) { s.compression = 2; s.bits = 4; s.height = -2; s.pixels = {0, 1}; }},
      {"OS/2 2.x Huffman", [](FileFields& s) { s.header_size = 64; s.compression = 3; s.bits = 1; s.colours_used = 2; }},
      {"OS/2 2.x RLE24", [](FileFields& s) { s.header_size = 64; s.compression = 4; s.bits = 24; }},
      {"core header at 16 bits", [](FileFields& s) { s.header_size = 12; s.bits = 16; s.palette.clear(); }},
      {"core header at 32 bits", [](FileFields& s) { s.header_size = 12; s.bits = 32; s.palette.clear(); }},
      {"more colours than 8 bits allow", [](FileFields& s) { s.colours_used = 257; }},
      {"more colours than 1 bit allows", [](FileFields& s) { s.colours_used = 3; s.bits = 1; }},
      {"colours used 0xFFFFFFFF", [](FileFields& s) { s.colours_used = 0xFFFFFFFF; }},
      {"no colour table", [](FileFields& s) { s.palette.clear(); }},
      {"pixel offset at the end of the file", [](FileFields& s) { s.pixels.clear(); }},
      {"pixel data one byte short", [](FileFields& s) { s.pixels.pop_back(); }},
  };
  for (const auto& c : field_cases) {
    SCOPED_TRACE(c.name);
    // Starts from the sound picture again, so that the cases do not add up.
    FileFields s = SmallPicture();
    c.change(s);
    Image img;
    img.width = 9;  // must be cleared on failure
    EXPECT_EQ(DecodeBytes(Build(s), img), Status::kInvalid);
    ExpectEmpty(img);
    Info info;
    // The same broken file goes to ReadInfo, which must not accept a file that the decoder
    // refuses.
    const Bytes b = Build(s);
    EXPECT_EQ(ReadInfo(b.data(), b.size(), info), Status::kInvalid);
  }

  // Fields the builder always writes sanely.
  const struct {
    const char* name;
    // The patched places are 0 and 1 for the letters, 10 for the pixel offset, 14 for the header
    // size, 18 for the width and 22 for the height. The sound file is 78 bytes long, so 78 is the
    // first offset with no pixel data behind it.
    void (*change)(Bytes&);
  } byte_cases[] = {
      {"no BM", [](Bytes& b) { b[0] = 'X'; }},
      {"BA (OS/2 bitmap array)", [](Bytes& b) { b[1] = 'A'; }},
      {"MB", [](Bytes& b) { b[0] = 'M'; b[1] = 'B'; }},
      {"bm", [](Bytes& b) { b[0] = 'b'; b[1] = 'm'; }},
      {"pixel offset past the end", [](Bytes& b) { Set32(b, 10, static_cast<std::uint32_t>(b.size() + 1)); }},
      {"pixel offset at the end", [](Bytes& b) { Set32(b, 10, static_cast<std::uint32_t>(b.size())); }},
      {"pixel offset 0xFFFFFFFF", [](Bytes& b) { Set32(b, 10, 0xFFFFFFFF); }},
      {"pixel offset 0", [](Bytes& b) { Set32(b, 10, 0); }},
      {"pixel offset inside the header", [](Bytes& b) { Set32(b, 10, 40); }},
      {"pixel offset just before the end of the header", [](Bytes& b) { Set32(b, 10, 53); }},
      {"header size past the end", [](Bytes& b) { Set32(b, 14, static_cast<std::uint32_t>(b.size())); }},
      {"header size 0xFFFFFFFF", [](Bytes& b) { Set32(b, 14, 0xFFFFFFFF); }},
      {"height INT_MIN", [](Bytes& b) { Set32(b, 22, 0x80000000u); }},
      {"width INT_MIN", [](Bytes& b) { Set32(b, 18, 0x80000000u); }},
  };
  for (const auto& c : byte_cases) {
    SCOPED_TRACE(c.name);
    Bytes b = Build(SmallPicture());
    c.change(b);
    Image img;
    EXPECT_EQ(DecodeBytes(b, img), Status::kInvalid);
    ExpectEmpty(img);
  }
}

// The places are those of a 40-byte header: 2 is the file size, 6 the reserved words, 34 the image
// size, 38 a resolution and 50 the number of important colours, where 300 is more than 8 bits
// could address.
TEST(BmpHeaders, FieldsTheReaderDoesNotUseAreIgnored) {
  const Bytes good = Build(SmallPicture());
  Image want;
  ASSERT_EQ(DecodeBytes(good, want), Status::kOk);
  const struct {
    const char* name;
    std::size_t at;
    std::uint32_t value;
  } cases[] = {
      {"file size far too large", 2, 0xFFFFFFF0u},
      {"file size 0", 2, 0},
      {"reserved fields", 6, 0xDEADBEEF},
      {"image size far too large", 34, 0x7FFFFFFF},
      {"odd pixels per metre", 38, 0xFFFFFFFF},
      {"colours important", 50, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy of the sound file, so that only one field differs from the reference.
    Bytes b = good;
    Set32(b, c.at, c.value);
    Image img;
    ASSERT_EQ(DecodeBytes(b, img), Status::kOk);
    EXPECT_EQ(Pixels(img), Pixels(want));
  }
}

TEST(BmpHeaders, EmptyInputIsAnEmptyPicture) {
  Image img;
  img.width = 3;
  EXPECT_EQ(Decode(nullptr, 0, img), Status::kEmpty);
  ExpectEmpty(img);
  const std::uint8_t byte = 'B';
  // A valid pointer with length 0 is still empty input. With length 1 there is something to read,
  // and it is too short to be a bitmap.
  EXPECT_EQ(Decode(&byte, 0, img), Status::kEmpty);
  EXPECT_EQ(Decode(&byte, 1, img), Status::kInvalid);
  Info info;
  EXPECT_EQ(ReadInfo(nullptr, 0, info), Status::kEmpty);
}

// Callers can size things from ReadInfo before they decode, so both must report the same size. The
// 24-bit file has rows of 6 bytes padded to 8, hence 24 bytes for three rows.
TEST(BmpHeaders, ReadInfoReportsWhatDecodeReads) {
  const struct {
    const char* name;
    FileFields fields;
    Info want;
  } cases[] = {
      {"8-bit bottom-up", SmallPicture(), {4, 2, 8, false, false}},
      {"24-bit top-down", [] { FileFields s; s.bits = 24; s.width = 2; s.height = -3; s.pixels = Bytes(24); return s; }(),
       {2, 3, 24, true, false}},
      {"RLE4", [] { FileFields s; s.bits = 4; s.compression = 2; s.width = 5; s.height = 7; s.palette = TestPalette(2);
                    // A stream that ends at once. Nothing is drawn, yet the picture counts as
                    // complete.
                    s.pixels = {0, 1}; return s; }(),
       {5, 7, 4, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes b = Build(c.fields);
    Info info;
    ASSERT_EQ(ReadInfo(b.data(), b.size(), info), Status::kOk);
    EXPECT_EQ(info.width, c.want.width);
    EXPECT_EQ(info.height, c.want.height);
    EXPECT_EQ(info.bits_per_pixel, c.want.bits_per_pixel);
    EXPECT_EQ(info.top_down, c.want.top_down);
    EXPECT_EQ(info.run_length, c.want.run_length);
    Image img;
    ASSERT_EQ(DecodeBytes(b, img), Status::kOk);
    EXPECT_EQ(img.width, c.want.width);
    EXPECT_EQ(img.height, c.want.height);
  }
}

// ---- sizes ---------------------------------------------------------------------

TEST(BmpSizes, ImpossibleOrTooLargeSizesAreRejectedBeforeAllocating) {
  // The expected status depends on whether the data can be measured. Uncompressed files have a
  // known length, so these are found to be short and are kInvalid, while run-length files can only
  // be judged by their header. In neither case may memory be requested first.
  const struct {
    const char* name;
    std::int32_t width;
    std::int32_t height;
    std::uint16_t bits;
    std::uint32_t compression;
    Status want;
  } cases[] = {
      // Over a limit and broken too (the pixel data is missing): broken.
      {"wider than the side limit", kMaxSide + 1, 1, 8, 0, Status::kInvalid},
      {"taller than the side limit", 1, kMaxSide + 1, 8, 0, Status::kInvalid},
      {"top-down, taller than the side limit", 1, -(kMaxSide + 1), 8, 0, Status::kInvalid},
      {"both sides at the limit", kMaxSide, kMaxSide, 1, 0, Status::kInvalid},
      {"one pixel over the pixel limit", 16384, 8193, 1, 0, Status::kInvalid},
      {"3000000 x 2000000", 3000000, 2000000, 24, 0, Status::kInvalid},
      {"INT_MAX wide", INT_MAX, 1, 32, 0, Status::kInvalid},
      {"at the pixel limit but pixel data missing", 16384, 8192, 24, 0, Status::kInvalid},
      {"at the pixel limit, 1 bit, data missing", 16384, 8192, 1, 0, Status::kInvalid},
      {"at the side limit but pixel data missing", kMaxSide, 1, 32, 0, Status::kInvalid},
      // A run-length stream cannot be checked before it is decoded: a sound
      // header over a limit is only too large.
      {"RLE8 over the pixel limit", 16384, 8193, 8, 1, Status::kTooLarge},
      {"RLE4 at the widest and tallest", kMaxSide, kMaxSide, 4, 2, Status::kTooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileFields s;
    s.width = c.width;
    s.height = c.height;
    s.bits = c.bits;
    s.compression = c.compression;
    if (c.bits <= 8) s.palette = TestPalette(2);
    // Four bytes are too few for the uncompressed sizes in the table, while a run-length reader
    // would find an end of bitmap in the first two.
    s.pixels = {0, 1, 0, 0};
    const Bytes b = Build(s);
    Image img;
    // The allocator keeps a running maximum, so a value left from an earlier case would look like
    // an allocation in this one.
    g_largest_allocation = 0;
    g_watch_allocations = true;
    const Status status = DecodeBytes(b, img);
    // Switched off before the checks, which may allocate for their own messages.
    g_watch_allocations = false;
    EXPECT_EQ(status, c.want);
    EXPECT_EQ(g_largest_allocation, 0u) << "allocated before rejecting";
    ExpectEmpty(img);
  }
}

// A whole, sound file too large to hold is told apart from a broken one, so
// the user hears that memory, not the file, is the trouble.
TEST(BmpSizes, SoundFilesOverTheLimitsAreTooLargeNotInvalid) {
  // 16384 x 8193 is one row more than 16384 x 8192, or 134217728 pixels. The second case breaks
  // only the limit on a side.
  const struct {
    const char* name;
    std::int32_t width;
    std::int32_t height;
  } cases[] = {
      {"one pixel over the pixel limit", 16384, 8193},
      {"one wider than the side limit", kMaxSide + 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileFields s;
    s.width = c.width;
    s.height = c.height;
    s.bits = 1;
    s.palette = TestPalette(2);
    // The usual rounding to 32-bit words: 16384 pixels of one bit give 512 words, or 2048 bytes a
    // row.
    const std::size_t stride = (static_cast<std::size_t>(c.width) + 31) / 32 * 4;
    s.pixels.assign(stride * static_cast<std::size_t>(c.height), 0);
    const Bytes b = Build(s);
    Info info;
    // The status is known from the headers and the file length, before any decoding.
    EXPECT_EQ(ReadInfo(b.data(), b.size(), info), Status::kTooLarge);
    Image img;
    g_largest_allocation = 0;
    g_watch_allocations = true;
    const Status status = DecodeBytes(b, img);
    g_watch_allocations = false;
    EXPECT_EQ(status, Status::kTooLarge);
    EXPECT_EQ(g_largest_allocation, 0u);
    ExpectEmpty(img);
  }
}

// Complements the tests above, where one more pixel on a side is refused. The picture alternates
// between two colours, so neighbouring pixels differ along the long side and a shift by one is
// noticed.
TEST(BmpSizes, PicturesAtTheSideLimitAreRead) {
  for (const bool wide : {true, false}) {
    SCOPED_TRACE(wide ? "widest" : "tallest");
    FileFields s;
    s.width = wide ? kMaxSide : 1;
    s.height = wide ? 1 : kMaxSide;
    s.bits = 8;
    s.palette = TestPalette(2);
    std::vector<std::vector<std::uint32_t>> rows(s.height, std::vector<std::uint32_t>(s.width));
    for (std::size_t y = 0; y < rows.size(); ++y)
      for (std::size_t x = 0; x < rows[y].size(); ++x) rows[y][x] = (x + y) % 2;
    s.pixels = PackRows(8, s.width, rows, false);
    Image img;
    ASSERT_EQ(DecodeBytes(Build(s), img), Status::kOk);
    ASSERT_EQ(img.width, s.width);
    ASSERT_EQ(img.height, s.height);
    EXPECT_EQ(img.pixels[0], s.palette[0]);
    // The last pixel in either orientation, since the other side is 1. In the tall picture it is
    // the bottom row, which comes first in the file.
    EXPECT_EQ(img.pixels[static_cast<std::size_t>(kMaxSide) - 1], s.palette[(kMaxSide - 1) % 2]);
  }
}

// ---- colour tables --------------------------------------------------------------

TEST(BmpColourTables, IndicesPastTheTableAreRejected) {
  // The cases come in pairs around the end of the table: the last entry must decode and the one
  // after it must be refused. Where the count is 0, the table has the 2, 16 or 256 entries that
  // the depth implies.
  const struct {
    const char* name;
    std::uint16_t bits;
    std::size_t table;         // entries written
    std::uint32_t colours_used;
    std::optional<std::uint32_t> offset_cut;  // pixel offset that cuts the table to this many entries
    std::uint32_t index;       // index used by one pixel
    Status want;
  } cases[] = {
      {"8-bit, last entry", 8, 12, 12, {}, 11, Status::kOk},
      {"8-bit, one past", 8, 12, 12, {}, 12, Status::kInvalid},
      {"8-bit, 255 with a full table", 8, 256, 0, {}, 255, Status::kOk},
      {"8-bit, 255 with 255 entries", 8, 255, 255, {}, 255, Status::kInvalid},
      {"4-bit, last entry", 4, 3, 3, {}, 2, Status::kOk},
      {"4-bit, one past", 4, 3, 3, {}, 3, Status::kInvalid},
      {"4-bit, 15 of a full table", 4, 16, 0, {}, 15, Status::kOk},
      {"1-bit, one entry, index 1", 1, 1, 1, {}, 1, Status::kInvalid},
      {"1-bit, two entries, index 1", 1, 2, 0, {}, 1, Status::kOk},
      {"table cut by the pixel offset, inside", 8, 8, 8, 4, 3, Status::kOk},
      {"table cut by the pixel offset, past", 8, 8, 8, 4, 4, Status::kInvalid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Eleven pixels span more than one byte at each of these depths, so an unchecked place at the
    // start, middle or end of a row would be found.
    for (int x = 0; x < 11; ++x) {  // the bad pixel at each place in a row
      SCOPED_TRACE("at x = " + std::to_string(x));
      FileFields s;
      s.width = 11;
      s.height = 2;
      s.bits = c.bits;
      s.colours_used = c.colours_used;
      s.palette = TestPalette(16);
      s.palette.resize(c.table, 0x345678);
      std::vector<std::vector<std::uint32_t>> rows(2, std::vector<std::uint32_t>(11, 0));
      rows[1][x] = c.index;
      s.pixels = PackRows(c.bits, 11, rows, false);
      // Puts the pixels where entry 4 would start when the cut is 4. The builder drops the rest of
      // the table, and the count in the header still says 8.
      if (c.offset_cut) s.offset = 14 + 40 + 4 * *c.offset_cut;
      Image img;
      ASSERT_EQ(DecodeBytes(Build(s), img), c.want);
      if (c.want == Status::kOk) {
        // Row 1 is the second row of the result, so its pixels start at 11.
        EXPECT_EQ(img.pixels[11 + x], s.palette[c.index]);
      }
    }
  }
}

// The first pixel uses entry 1, which starts 3 bytes after entry 0. A step of 4 bytes would give a
// wrong colour for it.
TEST(BmpColourTables, CoreHeadersUseThreeByteEntries) {
  FileFields s;
  s.header_size = 12;
  s.width = 2;
  s.bits = 1;
  s.palette = {0x102030, 0xA0B0C0};
  s.pixels = PackRows(1, 2, {{1, 0}}, false);
  Image img;
  ASSERT_EQ(DecodeBytes(Build(s), img), Status::kOk);
  EXPECT_EQ(Pixels(img), (std::vector<std::uint32_t>{0xA0B0C0, 0x102030}));
}

// A table in such a file is only skipped. Here it occupies 64 bytes, and the count of 300 must not
// be used to find the pixels or to refuse the file.
TEST(BmpColourTables, TrueColourFilesMayCarryATable) {
  for (const std::uint16_t bits : {16, 24, 32}) {
    SCOPED_TRACE("bits " + std::to_string(bits));
    FileFields s;
    s.width = 1;
    s.bits = bits;
    s.colours_used = 300;  // meaningless at these depths, and not checked
    s.palette = TestPalette(16);
    s.pixels = PackRows(bits, 1, {{bits == 16 ? 0x7FFFu : 0xFFFFFFu}}, false);
    Image img;
    ASSERT_EQ(DecodeBytes(Build(s), img), Status::kOk);
    EXPECT_EQ(img.pixels[0], 0xFFFFFFu);
  }
}

// ---- RLE ----------------------------------------------------------------------

// An RLE picture, with rows written top row first as hex digits of colour
// indices ("" when the stream must be rejected).
struct RleCase {
  const char* name;
  int width;
  int height;
  // Written to the file as the pixel data, byte for byte.
  Bytes stream;
  // An index is a single digit, so a case can show indices up to 15, of which the table used here
  // holds 0 to 11.
  std::vector<const char*> want;
};

// Runs one case as RLE4 or RLE8 and checks either the rejection or each pixel. The table size is
// written to the header, so an index at or above it has to be refused.
void CheckRle(const RleCase& c, bool four, std::size_t palette_size) {
  SCOPED_TRACE(c.name);
  const auto palette = TestPalette(palette_size);
  FileFields s;
  s.width = c.width;
  s.height = c.height;
  s.bits = four ? 4 : 8;
  s.compression = four ? 2 : 1;
  s.palette = palette;
  s.colours_used = static_cast<std::uint32_t>(palette_size);
  s.pixels = c.stream;
  Image img;
  const Status status = DecodeBytes(Build(s), img);
  if (c.want.empty()) {
    EXPECT_EQ(status, Status::kInvalid);
    ExpectEmpty(img);
    return;
  }
  ASSERT_EQ(status, Status::kOk);
  std::vector<std::uint32_t> want;
  for (const char* row : c.want) {
    // Guards the case itself: a row typed with the wrong number of digits would shift all that
    // follow.
    ASSERT_EQ(std::strlen(row), static_cast<std::size_t>(c.width));
    for (const char* p = row; *p; ++p) want.push_back(palette[std::stoul(std::string(1, *p), nullptr, 16)]);
  }
  // Also catches a case with the wrong number of rows, because lists of different length are not
  // equal.
  EXPECT_EQ(Pixels(img), want);
}

// A stream is made of byte pairs. A count and an index draw a run, 0, 0 ends the line, 0, 1 ends
// the bitmap, 0, 2 is followed by a step right and up, and 0 with a count of 3 or more is followed
// by that many indices, padded to an even length. Rows are drawn from the bottom. In the first
// case the stream draws 111222, then 333333, then 4, 5, 6, a pad byte and a run of three 7s.
const std::vector<RleCase>& Rle8Cases() {
  // Built once and shared. The truncation test takes the first entry as its sample, so that one
  // has to be a stream that decodes and needs its last byte.
  static const std::vector<RleCase> cases = {
      {"runs, end of line, absolute with padding",
       6, 3,
       {3, 1, 3, 2, 0, 0, 6, 3, 0, 0, 0, 3, 4, 5, 6, 0, 3, 7, 0, 1},
       {"456777", "333333", "111222"}},
      {"pixels never set keep index 0", 6, 3, {2, 5, 0, 1}, {"000000", "000000", "550000"}},
      {"end of bitmap at once", 3, 2, {0, 1}, {"000", "000"}},
      {"delta right and up", 6, 3, {1, 9, 0, 2, 2, 1, 1, 10, 0, 1}, {"000000", "000a00", "900000"}},
      {"delta to the last row", 4, 3, {0, 2, 1, 2, 3, 11, 0, 1}, {"0bbb", "0000", "0000"}},
      {"delta to the right edge, then end of line", 4, 2, {0, 2, 4, 0, 0, 0, 1, 1, 0, 1}, {"1000", "0000"}},
      {"absolute of even length needs no padding", 5, 1, {0, 4, 1, 2, 3, 4, 1, 5, 0, 1}, {"12345"}},
      {"end of line on the last row ends the picture", 2, 2, {2, 1, 0, 0, 2, 2, 0, 0}, {"22", "11"}},
      {"what follows the last row is not read", 2, 1, {2, 1, 0, 0, 0xFF, 0xFF, 0, 5}, {"11"}},
      {"empty lines", 2, 3, {0, 0, 0, 0, 1, 4, 0, 1}, {"40", "00", "00"}},
      {"absolute without its pad byte at the end", 3, 1, {0, 3, 1, 2, 3}, {}},
      {"run past the right edge", 6, 3, {7, 1, 0, 1}, {}},
      {"run past the right edge after others", 6, 3, {3, 1, 4, 1, 0, 1}, {}},
      {"absolute past the right edge", 6, 3, {2, 1, 0, 5, 1, 1, 1, 1, 1, 0, 0, 1}, {}},
      {"delta past the right edge", 6, 3, {0, 2, 7, 0, 0, 1}, {}},
      {"delta past the top", 6, 3, {0, 2, 0, 3, 0, 1}, {}},
      {"delta past the top from the last row", 6, 3, {0, 0, 0, 0, 0, 2, 0, 1, 0, 1}, {}},
      {"delta to the right edge, then a run", 4, 2, {0, 2, 4, 0, 1, 1, 0, 1}, {}},
      {"stream ends without end of bitmap", 6, 3, {2, 1}, {}},
      {"stream ends inside a command", 6, 3, {2}, {}},
      {"stream ends inside a delta", 6, 3, {0, 2, 1}, {}},
      {"stream ends inside absolute pixels", 6, 3, {0, 5, 1, 2}, {}},
      {"empty stream", 6, 3, {}, {}},
      {"run of an index past the table", 6, 3, {2, 12, 0, 1}, {}},
      {"absolute index past the table", 6, 3, {0, 3, 1, 13, 1, 0, 0, 1}, {}},
  };
  return cases;
}

TEST(BmpRle, Rle8) {
  // Twelve colours, so b is the highest digit that decodes, and the cases with index 12 or 13 must
  // fail.
  for (const auto& c : Rle8Cases()) CheckRle(c, false, 12);
}

// The same commands with two indices to a byte, the high nibble first. A run alternates between
// the two: 3, 0x12 draws 1, 2, 1. Five absolute pixels take 3 bytes and are padded to 4. A nibble
// that is not drawn is not checked, so 1, 0x1F is fine, while 2, 0x1F is refused for its index 15.
const std::vector<RleCase>& Rle4Cases() {
  // As with the 8-bit list, the first entry also serves the truncation test and must stay a sound
  // stream.
  static const std::vector<RleCase> cases = {
      {"odd runs alternate the two nibbles, absolute padded to a word",
       7, 2,
       {3, 0x12, 4, 0x34, 0, 0, 0, 5, 0x56, 0x78, 0x90, 0, 2, 0xAB, 0, 1},
       {"56789ab", "1213434"}},
      {"a run of one ignores the second nibble", 3, 1, {1, 0x1F, 2, 0x22, 0, 1}, {"122"}},
      {"absolute of three ignores the fourth nibble", 3, 1, {0, 3, 0x12, 0x3F, 0, 1}, {"123"}},
      {"absolute of four", 4, 1, {0, 4, 0x12, 0x34, 0, 1}, {"1234"}},
      {"pixels never set keep index 0", 5, 2, {0, 2, 1, 1, 2, 0x33, 0, 1}, {"03300", "00000"}},
      {"delta", 5, 2, {1, 0x55, 0, 2, 3, 1, 1, 0x66, 0, 1}, {"00006", "50000"}},
      {"run past the right edge", 7, 2, {8, 0x11, 0, 1}, {}},
      {"absolute past the right edge", 3, 1, {0, 4, 0x12, 0x34, 0, 1}, {}},
      {"both nibbles of a run are checked", 3, 1, {2, 0x1F, 0, 1}, {}},
      {"absolute nibble past the table", 3, 1, {0, 3, 0x1C, 0x20, 0, 1}, {}},
      {"stream ends inside absolute pixels", 7, 2, {0, 5, 0x12, 0x34}, {}},
      {"stream ends without end of bitmap", 7, 2, {7, 0x12, 0, 0}, {}},
  };
  return cases;
}

TEST(BmpRle, Rle4) {
  for (const auto& c : Rle4Cases()) CheckRle(c, true, 12);
}

TEST(BmpRle, LargeBackgroundFromATinyStream) {
  // Deltas and end-of-line codes let a few bytes describe a large picture;
  // the untouched pixels are colour index 0.
  FileFields s;
  // More than four million pixels, or 16 MiB of output, from a stream of 8 bytes.
  s.width = 2048;
  s.height = 2048;
  s.bits = 8;
  s.compression = 1;
  s.palette = TestPalette(2);
  // Steps 255 right and 255 up, draws one pixel of index 1 and ends the bitmap.
  s.pixels = {0, 2, 255, 255, 1, 1, 0, 1};
  Image img;
  ASSERT_EQ(DecodeBytes(Build(s), img), Status::kOk);
  // The stream counts rows from the bottom and the result from the top, so row 255 becomes row
  // 1792.
  const std::size_t stored_row_255_from_top = 2048 - 1 - 255;
  EXPECT_EQ(img.pixels[stored_row_255_from_top * 2048 + 255], s.palette[1]);
  EXPECT_EQ(img.pixels[stored_row_255_from_top * 2048 + 256], s.palette[0]);
  // All the others must be background. An unwritten pixel would still hold the marker from the
  // allocator and would be missing from this count.
  EXPECT_EQ(std::count(img.pixels.get(), img.pixels.get() + 2048 * 2048, s.palette[0]), 2048 * 2048 - 1);
}

// ---- truncation -------------------------------------------------------------------

// Every prefix of small files of each kind: a prefix decodes only if it holds
// all the picture, and then to the same picture.
TEST(BmpTruncation, EveryPrefixOfSmallFiles) {
  struct Fixture {
    const char* name;
    FileFields fields;
    // The padding of the last stored row. Nine 1-bit pixels need 2 of the 4 bytes in a row, which
    // leaves 2. A run-length stream has none, because it must end with its end code.
    std::size_t optional_tail;  // bytes at the end a reader may do without
  };
  auto indexed = [](std::uint16_t bits, int width, std::uint32_t header) {
    FileFields s;
    s.header_size = header;
    s.width = width;
    s.height = 3;
    s.bits = bits;
    // At most 16 entries, even at 8 bits. The colour count stays 0, so there the pixel offset is
    // what tells the reader that the table is shorter than 256.
    s.palette = TestPalette(std::size_t{1} << std::min<int>(bits, 4));
    // A 12-byte header gets the complete table. The added entries are black, and the indices below
    // stay within the first 16.
    if (header == 12) s.palette.resize(std::size_t{1} << bits, 0);
    std::vector<std::vector<std::uint32_t>> rows(3, std::vector<std::uint32_t>(width));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < width; ++x) rows[y][x] = (x * 3 + y) % s.palette.size() % 16;
    s.pixels = PackRows(bits, width, rows, false);
    return s;
  };
  auto rle = [](const RleCase& c, bool four) {
    FileFields s;
    s.width = c.width;
    s.height = c.height;
    s.bits = four ? 4 : 8;
    s.compression = four ? 2 : 1;
    // The same twelve colours the streams were written for.
    s.palette = TestPalette(12);
    s.pixels = c.stream;
    return s;
  };
  FileFields rgb24;
  rgb24.width = 5;
  rgb24.height = -3;
  rgb24.bits = 24;
  rgb24.pixels = PackRows(24, 5, {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}}, true);
  // Its masks sit inside the long header, so cutting the file there removes them along with the
  // fields after them.
  FileFields v5;
  v5.header_size = 124;
  v5.width = 3;
  v5.height = 2;
  v5.bits = 32;
  v5.compression = 3;
  v5.masks = {0xFF00, 0xFF0000, 0xFF000000, 0xFF};
  v5.pixels = PackRows(32, 3, {{1, 2, 3}, {4, 5, 6}}, false);
  // Its masks follow the 40-byte header, so a prefix can end between the header and the pixels, in
  // the middle of a mask.
  FileFields fields16;
  fields16.width = 3;
  fields16.height = 2;
  fields16.bits = 16;
  fields16.compression = 3;
  fields16.masks = {0xF800, 0x07E0, 0x001F};
  fields16.pixels = PackRows(16, 3, {{1, 2, 3}, {4, 5, 6}}, false);

  // The last number has to follow from the width and depth: a 24-bit row of 5 pixels has 15 bytes
  // in 16, so 1 can go, while three 32-bit pixels fill their row and leave none.
  const Fixture fixtures[] = {
      {"1-bit, 9 wide", indexed(1, 9, 40), 2},
      {"4-bit, 5 wide", indexed(4, 5, 40), 1},
      {"8-bit, 5 wide", indexed(8, 5, 40), 3},
      {"8-bit core header", indexed(8, 6, 12), 2},
      {"24-bit top-down", rgb24, 1},
      {"32-bit V5 bit fields", v5, 0},
      {"16-bit 5-6-5 fields", fields16, 2},
      {"RLE8", rle(Rle8Cases()[0], false), 0},
      {"RLE4", rle(Rle4Cases()[0], true), 0},
  };
  for (const auto& f : fixtures) {
    SCOPED_TRACE(f.name);
    const Bytes b = Build(f.fields);
    Image full;
    // The whole file must decode first, as it is the reference for the prefixes.
    ASSERT_EQ(DecodeBytes(b, full), Status::kOk);
    for (std::size_t len = 0; len < b.size(); ++len) {
      SCOPED_TRACE("first " + std::to_string(len) + " bytes");
      Image img;
      const Status s = DecodePrefix(b, len, img);
      // No bytes at all is a case of its own, told apart from a file that has begun and is cut
      // off.
      if (len == 0) {
        EXPECT_EQ(s, Status::kEmpty);
      } else if (len < b.size() - f.optional_tail) {
        // Here something the picture needs is missing, be it header, table or pixels.
        EXPECT_EQ(s, Status::kInvalid);
        ExpectEmpty(img);
      } else {
        // Only padding is missing, and the reader must do without it.
        ASSERT_EQ(s, Status::kOk);
        EXPECT_EQ(Pixels(img), Pixels(full));
      }
    }
  }
}

}  // namespace
}  // namespace fenwisp::bmp

namespace fenwisp::bmp {
namespace {

// Puts the bands back together as one top-down picture.
Status Reassemble(const Bytes& file, int band_rows, std::vector<std::uint32_t>& out, int& bands) {
  // The size is needed first, to make room for the picture before the bands arrive.
  Info info;
  if (ReadInfo(file.data(), file.size(), info) != Status::kOk) return Status::kInvalid;
  // A pixel that has been copied has a zero top byte, so this value marks rows that no band
  // delivered.
  out.assign(static_cast<std::size_t>(info.width) * info.height, 0xDEADBEEFu);
  bands = 0;
  std::vector<bool> seen(static_cast<std::size_t>(info.height), false);
  const Status s = DecodeBands(
      file.data(), file.size(), band_rows,
      [&](const void* rows, int top, int count, bool bottom_up) {
        ++bands;
        for (int i = 0; i < count; ++i) {
          // The band's first row counts from the top of the picture, whichever way the rows lie in
          // memory.
          const int y = top + i;
          // Bands must not overlap, or a later one could hide a mistake in an earlier one.
          EXPECT_FALSE(seen[static_cast<std::size_t>(y)]) << "row " << y << " handed on twice";
          seen[static_cast<std::size_t>(y)] = true;
          // With bottom_up the lowest row of the band lies first in memory. In a band of 2 rows,
          // the upper one is then read from place 1 and the lower one from place 0.
          const auto* row = static_cast<const std::uint8_t*>(rows) +
                            static_cast<std::size_t>(bottom_up ? count - 1 - i : i) * info.width * 4;
          auto* dst = out.data() + static_cast<std::size_t>(y) * info.width;
          std::memcpy(dst, row, static_cast<std::size_t>(info.width) * 4);
          // Cleared so that the pixels can be compared with a whole decode, where that byte is
          // zero.
          for (int x = 0; x < info.width; ++x) dst[x] &= 0xFFFFFFu;  // the fourth byte means nothing
        }
        // True asks for the next band.
        return true;
      });
  return s;
}

TEST(BmpBands, BandsPutTogetherGiveTheSamePictureAsAWholeDecode) {
  if (!SuitePresent()) GTEST_SKIP() << "BMP suite not found at " << SuiteDir();
  for (const char* dir : {"g", "b"}) {
    for (const auto& f : BmpFiles(SuiteDir() / dir)) {
      const Bytes file = ReadFile(f);
      Image whole;
      const Status want = Decode(file.data(), file.size(), whole);
      // From single rows to bands of 100000, with 7 as a size that seldom divides the height
      // evenly, so that the last band is shorter.
      for (const int band_rows : {1, 7, 64, 100000}) {
        SCOPED_TRACE(f.filename().string() + " bands of " + std::to_string(band_rows));
        std::vector<std::uint32_t> pixels;
        int bands = 0;
        // The status must agree for bad files as well. Pixels are compared only if the whole file
        // decodes.
        EXPECT_EQ(Reassemble(file, band_rows, pixels, bands), want);
        if (want == Status::kOk) {
          EXPECT_EQ(pixels, Pixels(whole));
        }
      }
    }
  }
}

// Bottom-up files start with the lowest rows, so the bands arrive from the bottom of the picture
// upwards, and the short band comes last, at the top.
TEST(BmpBands, BandsComeInFileOrderAndASinkCanStop) {
  // A 3-row bottom-up 24-bit picture in bands of 2: rows 1..2, then row 0.
  const std::vector<std::vector<std::uint32_t>> rows = {{0x010203}, {0x040506}, {0x070809}};
  FileFields f;
  f.bits = 24;
  f.width = 1;
  f.height = 3;
  f.pixels = PackRows(24, 1, rows, false);
  const Bytes file = Build(f);
  std::vector<std::pair<int, int>> seen;
  EXPECT_EQ(DecodeBands(file.data(), file.size(), 2,
                        [&](const void*, int top, int count, bool) {
                          seen.emplace_back(top, count);
                          return true;
                        }),
            Status::kOk);
  // Each pair is the top row and the number of rows: rows 1 and 2 first, then row 0.
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 2}, {0, 1}}));
  // A sink that returns false stops the decode, and the caller sees this as kInvalid, although the
  // file itself is sound.
  EXPECT_EQ(DecodeBands(file.data(), file.size(), 2,
                        [](const void*, int, int, bool) { return false; }),
            Status::kInvalid);
}

}  // namespace
}  // namespace fenwisp::bmp
