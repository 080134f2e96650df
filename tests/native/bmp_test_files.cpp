/*
 * Supplies the fixtures, decode wrappers and expected values that the BMP reader's tests share,
 * and replaces the global nothrow array new to watch what the reader allocates. Decoded images
 * pass through Pixels() to become plain vectors, which tests compare with ==. The RLE tables pair
 * each stream with the picture it must give, and the suite functions find and load files from
 * disk. The two allocation globals are the only state that tests can change; nothing here sets the
 * flag or clears the maximum, so a caller does both around its decode.
 */
#include "tests/native/bmp_test_files.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>

#ifndef FENWISP_BMPSUITE_DIR
#define FENWISP_BMPSUITE_DIR ""
#endif

namespace fenwisp::bmp::test_files {
bool g_watch_allocations = false;
std::size_t g_largest_allocation = 0;
}  // namespace fenwisp::bmp::test_files

// The reader allocates its output with new (std::nothrow) uint32_t[n] and
// leaves it uninitialised: this replacement marks such blocks and records
// the largest request while a check is watching, so tests can see that
// impossible files are rejected before the reader asks for the memory their
// headers promise.
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  using namespace fenwisp::bmp::test_files;
  // Recorded before the allocation is tried, so a request that fails still counts. The value only
  // ever rises, so a leftover maximum would hide a smaller later request.
  if (g_watch_allocations) g_largest_allocation = std::max(g_largest_allocation, n);
  void* p = nullptr;
  // The ordinary array new does the work, which keeps the block fit for the usual delete[]. It
  // reports failure by throwing, but this form must return null, and an exception leaving a
  // noexcept function would end the program.
  try {
    p = ::operator new[](n);
  } catch (...) {
    return nullptr;
  }
  std::memset(p, 0xA5, n);
  return p;
}

namespace fenwisp::bmp::test_files {

// ---- building files ---------------------------------------------------------

std::vector<std::uint32_t> TestPalette(std::size_t n) {
  std::vector<std::uint32_t> p;
  // Only blue is masked to 8 bits, so n must not exceed 16. Entry 1 is 0x11F23C and entry 15 is
  // 0xFF3C22, but entry 16 would have a red of 0x110, which spills into the top byte.
  for (std::uint32_t i = 0; i < n; ++i) {
    p.push_back(((i * 0x11) << 16) | ((0xFF - i * 0x0D) << 8) | ((i * 0x35 + 7) & 0xFF));
  }
  return p;
}

Status DecodeBytes(const Bytes& b, Image& img) { return Decode(b.data(), b.size(), img); }

// Decodes the first `len` bytes from a buffer of exactly that size, so that
// AddressSanitizer sees any read past the end.
Status DecodePrefix(const Bytes& b, std::size_t len, Image& img) {
  // `len` must not exceed b.size(). At 0 the copy is empty and its data() may be null.
  const Bytes copy(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(len));
  return Decode(copy.data(), copy.size(), img);
}

std::vector<std::uint32_t> Pixels(const Image& img) {
  // An image without pixels becomes an empty vector. Below, the width is widened before
  // multiplying so that the product is not computed in int.
  if (!img.pixels) return {};
  return {img.pixels.get(), img.pixels.get() + static_cast<std::size_t>(img.width) * img.height};
}

// Joins rows in the order given, so rows listed top first line up with what Pixels() returns.
std::vector<std::uint32_t> Flatten(const std::vector<std::vector<std::uint32_t>>& rows) {
  std::vector<std::uint32_t> out;
  for (const auto& r : rows) out.insert(out.end(), r.begin(), r.end());
  return out;
}

void ExpectEmpty(const Image& img) {
  EXPECT_EQ(img.width, 0);
  EXPECT_EQ(img.height, 0);
  EXPECT_EQ(img.pixels, nullptr);
}

// The exact n-bit to 8-bit scaling the reader promises, written the slow way.
std::uint32_t ScaleTo8(std::uint32_t v, std::uint32_t mask) {
  // A channel without a mask reads as 0. The return also protects the loop below, which needs a
  // set bit to stop at.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  // The largest value the field can hold maps to 255. With mask 0xF800 and v = 0x8000 the field is
  // 16 of 31, and 16 * 255 / 31 = 131.6 rounds to 132.
  const double max = static_cast<double>(mask >> shift);
  return static_cast<std::uint32_t>(std::lround(static_cast<double>((v & mask) >> shift) * 255.0 / max));
}

std::uint32_t ExpectedFromMasks(std::uint32_t v, const std::uint32_t* m) {
  // Reads three masks, in the order red, green, blue; an alpha mask after them is ignored.
  return (ScaleTo8(v, m[0]) << 16) | (ScaleTo8(v, m[1]) << 8) | ScaleTo8(v, m[2]);
}

fs::path SuiteDir() { return fs::path(FENWISP_BMPSUITE_DIR); }

bool SuitePresent() {
  std::error_code ec;
  // Without this check the folders below would be looked up relative to the working directory.
  if (SuiteDir().empty()) return false;
  for (const char* dir : {"g", "b"}) {
    // The directory test comes first because BmpFiles() throws on a folder that does not exist,
    // while is_directory with an error code just returns false.
    if (!fs::is_directory(SuiteDir() / dir, ec) || BmpFiles(SuiteDir() / dir).empty()) return false;
  }
  return true;
}

Bytes ReadFile(const fs::path& p) {
  // Binary mode keeps line-end bytes unchanged on Windows. A file that cannot be opened gives an
  // empty result, not an error.
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> BmpFiles(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    // The match is case-sensitive, so a file ending in ".BMP" is left out.
    if (e.path().extension() == ".bmp") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

const std::vector<RleCase>& Rle8Cases() {
  // Streams start at the bottom row, while `want` starts at the top. In the first case 3,1 and 3,2
  // draw 111222, listed last; 0,0 ends a line, 0,3 copies three indices plus a pad byte, and 0,1
  // ends the picture. The cases past the table assume twelve colours. The truncation test takes
  // entry 0, so that one must stay decodable and need its every byte.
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

const std::vector<RleCase>& Rle4Cases() {
  // Each byte holds two pixels, high nibble first: 3,0x12 draws 121 and 4,0x34 draws 3434. Five
  // absolute pixels take three bytes and a pad byte. An unused nibble may hold anything, so 1,0x1F
  // is accepted, but 2,0x1F draws index 15 and is rejected. Entry 0 serves the truncation test
  // here too.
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

}  // namespace fenwisp::bmp::test_files
