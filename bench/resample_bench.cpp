// Resampling speed on a 4000 x 3000 32-bit premultiplied picture, shrunk to
// 25 % and 37 % and enlarged to 200 %, side by side with stb_image_resize
// (box filter, premultiplied alpha, clamped edges) and with one memcpy: of
// the source for the shrinks (every source pixel must be read), of the
// output for the enlargement (every output pixel must be written).
// Pillow's figures (its box filter on premultiplied RGBa) are measured by
// scripts/bench_pillow.py and passed in as "25=ms 37=ms 200=ms", so all
// ratios print in one table. Then the photo list's thumbnail of it.
//
// Every contender writes into memory allocated once before timing, as in a
// running program; each runs nine times and the median counts.
//
// Run: build/native/resample_bench [25=ms 37=ms 200=ms]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/resample.h"

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#include <stb/stb_image_resize.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kRuns = 9;

double MedianMs(const std::function<void()>& run) {
  std::vector<double> ms;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// The photo list's 16-pixel thumbnail of the picture (250:1 each way, some
// 62 500 source pixels to one), against a memcpy of the source.
void Thumbnail(const std::vector<std::uint32_t>& source, double copy_ms) {
  constexpr int kThumbWidth = 16, kThumbHeight = 12;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(kThumbWidth) * kThumbHeight);
  const double ms = MedianMs([&] {
    fenwisp::resample::Resize(kWidth, kHeight,
                              [&](int top, int) { return source.data() + static_cast<std::size_t>(top) * kWidth; },
                              out.data(), kThumbWidth, kThumbHeight, kThumbWidth);
  });
  std::printf("thumbnail %dx%d: %.1f ms, %.2fx the time of a memcpy of the source\n", kThumbWidth, kThumbHeight, ms,
              ms / copy_ms);
}

}  // namespace

int main(int argc, char** argv) {
  std::map<int, double> pillow;
  for (int i = 1; i < argc; ++i) {
    const char* eq = std::strchr(argv[i], '=');
    if (eq) pillow[std::atoi(argv[i])] = std::atof(eq + 1);
  }

  // A photo-like picture: smooth colours, a soft-edged transparent disc.
  std::vector<std::uint32_t> source(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int dx = x - kWidth / 2, dy = y - kHeight / 2;
      const int d = static_cast<int>(std::min<long>(255, std::max<long>(0, (long{dx} * dx + long{dy} * dy) / 20000 - 200)));
      const std::uint32_t a = 255 - static_cast<std::uint32_t>(d);
      const std::uint32_t r = (x * 255 / kWidth) * a / 255, g = (y * 255 / kHeight) * a / 255,
                          b = ((x ^ y) & 255) * a / 255;
      source[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] = a << 24 | r << 16 | g << 8 | b;
    }
  }
  const std::size_t source_bytes = source.size() * 4;
  std::vector<std::uint8_t> copy(source_bytes);

  std::printf("Resampling a %d x %d 32-bit premultiplied picture (median of %d runs, ms)\n", kWidth,
              kHeight, kRuns);
  std::printf("%-6s %-11s %9s %9s %9s %9s   %-10s %-12s %s\n", "scale", "size", "fenwisp", "stb", "pillow",
              "memcpy", "vs stb", "vs pillow", "vs memcpy");
  for (const int percent : {25, 37, 200}) {
    const int w = (kWidth * percent + 50) / 100, h = (kHeight * percent + 50) / 100;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
    const double ours = MedianMs([&] {
      fenwisp::resample::Resize(kWidth, kHeight,
                                [&](int top, int) { return source.data() + static_cast<std::size_t>(top) * kWidth; },
                                out.data(), w, h, w);
    });
    const double stb = MedianMs([&] {
      stbir_resize_uint8_generic(reinterpret_cast<const unsigned char*>(source.data()), kWidth, kHeight,
                                 kWidth * 4, reinterpret_cast<unsigned char*>(out.data()), w, h, w * 4, 4, 3,
                                 STBIR_FLAG_ALPHA_PREMULTIPLIED, STBIR_EDGE_CLAMP, STBIR_FILTER_BOX,
                                 STBIR_COLORSPACE_LINEAR, nullptr);
    });
    // The floor: reading the whole source for a shrink, writing the whole
    // output for an enlargement.
    const std::size_t floor_bytes = percent < 100 ? source_bytes : out.size() * 4;
    std::vector<std::uint8_t> floor_out(floor_bytes);
    const double copy_ms = MedianMs([&] {
      std::memcpy(floor_out.data(), percent < 100 ? reinterpret_cast<const std::uint8_t*>(source.data())
                                                  : reinterpret_cast<const std::uint8_t*>(out.data()),
                  floor_bytes);
    });
    char pillow_text[32] = "-", pillow_ratio[32] = "-";
    if (pillow.count(percent)) {
      std::snprintf(pillow_text, sizeof pillow_text, "%9.1f", pillow[percent]);
      std::snprintf(pillow_ratio, sizeof pillow_ratio, "%.1fx faster", pillow[percent] / ours);
    }
    char size[32];
    std::snprintf(size, sizeof size, "%dx%d", w, h);
    std::printf("%4d%%  %-11s %9.1f %9.1f %9s %9.1f   %5.1fx      %-12s %.2fx the time\n", percent, size, ours,
                stb, pillow_text, copy_ms, stb / ours, pillow_ratio, ours / copy_ms);
  }
  Thumbnail(source, MedianMs([&] { std::memcpy(copy.data(), source.data(), source_bytes); }));
  std::printf("Goals: shrinks >= 8x faster than stb and >= 3x faster than Pillow; shrinks within 1.5x a memcpy of the\n"
              "source, the 200 %% enlargement within 1.5x a memcpy of the output.\n");
  return 0;
}
