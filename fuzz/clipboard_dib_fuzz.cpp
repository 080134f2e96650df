// libFuzzer entry for DecodePackedDib (core/clipboard_dib.h), which reads
// whatever another program left on the clipboard as CF_DIB or CF_DIBV5. The
// input is the packed DIB. Checked against the BMP reader's whole decode of
// the same bytes behind a file header (the pixel data where ReadDibLayout
// says it starts): the same status, size and colours; the rows come top to
// bottom, each once, in bands of at most the size asked for; an opaque
// picture's alpha is 255 everywhere and a picture with alpha has some pixel
// whose alpha is not zero. The stored rows a paste takes a 24-bit DIB from
// (FindStoredRgbRows) are found exactly where that decode gives a 24-bit
// picture, and widen to its colours.
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/bmp_reader.h"
#include "core/clipboard_dib.h"

namespace bmp = fenwisp::bmp;
namespace clip = fenwisp::clip;

namespace {

void Fail(int line) {
  std::fprintf(stderr, "clipboard_dib_fuzz.cpp:%d: check failed\n", line);
  std::abort();
}

}  // namespace

#define Check(ok) ((ok) ? void() : Fail(__LINE__))

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  clip::DibLayout layout;
  const bool has_layout = clip::ReadDibLayout(data, size, layout);
  if (has_layout) {
    Check(layout.pixel_offset <= size && layout.header_size >= 40);
    Check(layout.alpha_mask == 0 || layout.bits_per_pixel == 32);
  }

  // The other reading: a BMP file of the same bytes.
  std::vector<std::uint8_t> file;
  bmp::Image image;
  bmp::Status want = bmp::Status::kInvalid;
  if (has_layout) {
    file.assign(14, 0);
    file[0] = 'B';
    file[1] = 'M';
    const std::size_t offset = 14 + layout.pixel_offset;
    for (int i = 0; i < 4; ++i) file[10 + i] = static_cast<std::uint8_t>(offset >> (8 * i));
    file.insert(file.end(), data, data + size);
    bmp::Info info;
    // Large run-length pictures cost the run its time, as in the BMP
    // reader's own target: only their status is compared.
    want = bmp::ReadInfo(file.data(), file.size(), info);
    if (want == bmp::Status::kOk &&
        static_cast<std::uint64_t>(info.width) * static_cast<std::uint64_t>(info.height) > (1u << 20)) {
      return 0;
    }
    if (want == bmp::Status::kOk) want = bmp::Decode(file.data(), file.size(), image);
  }

  const int band_rows = size > 0 ? 1 + data[size - 1] % 7 : 1;
  clip::DibPicture picture;
  int next = 0;
  bool any_alpha = false;
  const bmp::Status got = clip::DecodePackedDib(
      data, size, band_rows, picture, [&](const std::uint32_t* rows, int top, int count) {
        Check(top == next && count >= 1 && count <= band_rows && top + count <= picture.height);
        next = top + count;
        for (int i = 0; i < count; ++i) {
          for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t p = rows[static_cast<std::size_t>(i) * picture.width + x];
            // Rows come before the decoding finds a fault further on,
            // which the whole decode reports without a picture.
            if (image.pixels) {
              const std::uint32_t w = image.pixels[static_cast<std::size_t>(top + i) * image.width + x];
              Check((p & 0x00FFFFFF) == (w & 0x00FFFFFF));
            }
            Check(picture.alpha || p >> 24 == 0xFF);
            any_alpha = any_alpha || p >> 24 != 0;
          }
        }
        return true;
      });
  if (got == bmp::Status::kOutOfMemory || want == bmp::Status::kOutOfMemory) return 0;
  Check(got == want);
  if (got == bmp::Status::kOk) {
    Check(picture.width == image.width && picture.height == image.height && next == picture.height);
    Check(!picture.alpha || any_alpha);
  }
  clip::StoredRgbRows stored;
  const bool taken = clip::FindStoredRgbRows(data, size, stored);
  Check(taken == (got == bmp::Status::kOk && layout.bits_per_pixel == 24));
  if (taken) {
    Check(stored.width == image.width && stored.height == image.height);
    std::vector<std::uint32_t> row(static_cast<std::size_t>(stored.width));
    for (int y = 0; y < stored.height; ++y) {
      const std::uint8_t* at = stored.Row(y);
      Check(at >= data && at + 3 * static_cast<std::size_t>(stored.width) <= data + size);
      clip::WidenRgbRow(at, row.data(), stored.width);
      for (int x = 0; x < stored.width; ++x) {
        Check(row[x] == (0xFF000000u | image.pixels[static_cast<std::size_t>(y) * image.width + x]));
      }
    }
  }
  return 0;
}
