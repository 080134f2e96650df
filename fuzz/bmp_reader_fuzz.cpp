// libFuzzer entry point for the BMP reader: every input is decoded, and the
// results of ReadInfo, Decode and DecodeBands must agree with each other. Built and run by
// scripts/fuzz.sh (clang, -fsanitize=fuzzer,address,undefined).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "core/bmp_reader.h"

namespace bmp = fenwisp::bmp;

// The reader allocates its output with new (std::nothrow) uint32_t[n] and
// leaves it uninitialised, promising to write every pixel. Filling each such
// block with 0xFF bytes makes a pixel it skips fail the 0x00RRGGBB check below.
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  void* p = nullptr;
  try {
    p = ::operator new[](n);
  } catch (...) {
    return nullptr;
  }
  std::memset(p, 0xFF, n);
  return p;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bmp::Info info;
  const bmp::Status header = bmp::ReadInfo(data, size, info);

  // A run-length file can describe a picture of up to kMaxPixels in a few
  // bytes (one end-of-bitmap code). Such inputs take the same paths as small
  // ones but spend the run allocating and filling up to 512 MiB, so past a
  // million pixels only their headers are checked here. Uncompressed files
  // need their pixel data in the input, so the 64 KiB inputs that
  // scripts/fuzz.sh allows never come near this cap.
  if (header == bmp::Status::kOk &&
      static_cast<std::uint64_t>(info.width) * static_cast<std::uint64_t>(info.height) > (1u << 20)) {
    return 0;
  }

  bmp::Image image;
  const bmp::Status status = bmp::Decode(data, size, image);
  if (header != bmp::Status::kOk) {
    // Decode checks exactly what ReadInfo checks first.
    if (status != header || image.pixels || image.width != 0 || image.height != 0) __builtin_trap();
    return 0;
  }
  if (status == bmp::Status::kEmpty) __builtin_trap();
  if (status == bmp::Status::kInvalid || status == bmp::Status::kOutOfMemory) {
    if (image.pixels || image.width != 0 || image.height != 0) __builtin_trap();
    return 0;
  }
  if (image.width != info.width || image.height != info.height || !image.pixels) __builtin_trap();
  // Every pixel is written and is 0x00RRGGBB: reading them all also lets
  // AddressSanitizer check the whole output buffer.
  std::uint32_t high = 0;
  const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  for (std::size_t i = 0; i < count; ++i) high |= image.pixels[i];
  if (high & 0xFF000000u) __builtin_trap();

  // The band-by-band path the program loads photos with gives the same
  // picture, each row once, inside the picture. Bands of 3 rows make most
  // pictures take several, the last one short.
  const int width = image.width;
  const int height = image.height;
  std::size_t rows_seen = 0;
  const bmp::Status banded = bmp::DecodeBands(
      data, size, 3, [&](const void* rows, int top, int n, bool bottom_up) {
        if (top < 0 || n <= 0 || top + n > height) __builtin_trap();
        for (int i = 0; i < n; ++i) {
          const auto* row = static_cast<const std::uint8_t*>(rows) +
                            static_cast<std::size_t>(bottom_up ? n - 1 - i : i) * width * 4;
          const std::uint32_t* want = image.pixels.get() + static_cast<std::size_t>(top + i) * width;
          for (int x = 0; x < width; ++x) {
            std::uint32_t got;
            std::memcpy(&got, row + static_cast<std::size_t>(x) * 4, 4);
            if ((got & 0xFFFFFFu) != want[x]) __builtin_trap();
          }
        }
        rows_seen += static_cast<std::size_t>(n);
        return true;
      });
  if (banded != bmp::Status::kOk || rows_seen != static_cast<std::size_t>(height)) __builtin_trap();
  return 0;
}
