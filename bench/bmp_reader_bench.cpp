// Decoding speed of the BMP reader on 4000 x 3000 pictures made in memory at
// start (24-bit, 32-bit, 8-bit paletted, RLE8), side by side with stb_image
// (stbi_load_from_memory, asked for 4 channels so both produce the same
// 48 MB) and with a plain memcpy of the 48 MB a decoder has to write.
//
// Every figure counts the decoded output size (width x height x 4 bytes), so
// MB/s of one row compare directly with another. The floor, "memcpy",
// allocates an output buffer and copies 48 MB into it, as every decode call
// at least has to. The ratios are printed after the table.
//
// Each call allocates its 48 MB output. glibc serves that with a fresh mmap
// each time, and on a virtual machine the first touch of fresh pages can cost
// more than the decoding itself (hundreds of ms for 48 MB on the development
// VMs), which would swamp every figure alike. So the allocator is told to keep
// freed memory in its heap (mallopt), and every contender, the floor
// included, writes into warm reused memory, as in a running program.
//
// Run: build/native/bmp_reader_bench   (RelWithDebInfo native preset)
// Each benchmark runs five times; the summary uses the medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string>
#include <vector>

#include "core/bmp_reader.h"

#include "tests/native/bmp_file_writer.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#include "tests/native/stb_image_quiet.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr std::size_t kOutputBytes = std::size_t{kWidth} * kHeight * 4;

using fenwisp::bmp::test_files::Build;
using fenwisp::bmp::test_files::Bytes;
using fenwisp::bmp::test_files::FileFields;

struct Rng {
  std::uint32_t s = 12345;
  std::uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
};

// A BITMAPINFOHEADER file, bottom-up, with `pixels` as its pixel data.
Bytes File(int bits, std::uint32_t compression, const std::vector<std::uint32_t>& palette, const Bytes& pixels) {
  FileFields f;
  f.width = kWidth;
  f.height = kHeight;
  f.bits = static_cast<std::uint16_t>(bits);
  f.compression = compression;
  f.colours_used = static_cast<std::uint32_t>(palette.size());
  f.palette = palette;
  f.pixels = pixels;
  return Build(f);
}

// A smooth gradient with noise: photo-like enough, and every byte differs.
Bytes TrueColour(int bits) {
  Rng rng;
  const std::size_t bpp = static_cast<std::size_t>(bits) / 8;
  const std::size_t stride = (kWidth * bpp + 3) & ~std::size_t{3};
  Bytes px(stride * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    std::uint8_t* row = &px[stride * y];
    for (int x = 0; x < kWidth; ++x) {
      const std::uint32_t n = rng.Next();
      row[x * bpp + 0] = static_cast<std::uint8_t>(x / 16 + (n & 7));
      row[x * bpp + 1] = static_cast<std::uint8_t>(y / 12 + ((n >> 3) & 7));
      row[x * bpp + 2] = static_cast<std::uint8_t>((x + y) / 28 + ((n >> 6) & 7));
      if (bpp == 4) row[x * bpp + 3] = 0;
    }
  }
  return File(bits, 0, {}, px);
}

std::vector<std::uint32_t> Palette256() {
  std::vector<std::uint32_t> p;
  for (std::uint32_t i = 0; i < 256; ++i) p.push_back((i << 16) | ((255 - i) << 8) | ((i * 7) & 255));
  return p;
}

Bytes Paletted8() {
  Rng rng;
  const std::size_t stride = (kWidth + 3) & ~3;
  Bytes px(stride * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) px[stride * y + x] = static_cast<std::uint8_t>((x / 16 + y / 12 + (rng.Next() & 15)) & 255);
  }
  return File(8, 0, Palette256(), px);
}

// RLE8 as a scanned drawing compresses: runs of 1 to 64 pixels, with about
// one stretch in four written as literal (absolute) pixels.
Bytes Rle8() {
  Rng rng;
  Bytes s;
  for (int y = 0; y < kHeight; ++y) {
    int x = 0;
    while (x < kWidth) {
      const int left = kWidth - x;
      const std::uint32_t r = rng.Next();
      if ((r & 3) == 0 && left >= 3) {
        const int n = std::min<int>(left, 3 + static_cast<int>((r >> 2) % 30));
        s.push_back(0);
        s.push_back(static_cast<std::uint8_t>(n));
        for (int i = 0; i < n; ++i) s.push_back(static_cast<std::uint8_t>(rng.Next()));
        if (n & 1) s.push_back(0);
        x += n;
      } else {
        const int n = std::min<int>(left, 1 + static_cast<int>((r >> 2) % 64));
        s.push_back(static_cast<std::uint8_t>(n));
        s.push_back(static_cast<std::uint8_t>(r >> 16));
        x += n;
      }
    }
    s.push_back(0);
    s.push_back(y + 1 == kHeight ? 1 : 0);  // end of line, end of bitmap at the last
  }
  return File(8, 1, Palette256(), s);
}

std::map<std::string, Bytes>& Files() {
  static std::map<std::string, Bytes> files;
  return files;
}

void DecodeFenwisp(benchmark::State& state, const std::string& name) {
  const Bytes& f = Files()[name];
  for (auto _ : state) {
    fenwisp::bmp::Image img;
    if (fenwisp::bmp::Decode(f.data(), f.size(), img) != fenwisp::bmp::Status::kOk) {
      state.SkipWithError("decode failed");
      break;
    }
    benchmark::DoNotOptimize(img.pixels.get());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kOutputBytes));
}

void DecodeStb(benchmark::State& state, const std::string& name) {
  const Bytes& f = Files()[name];
  for (auto _ : state) {
    int w = 0, h = 0, n = 0;
    stbi_uc* p = stbi_load_from_memory(f.data(), static_cast<int>(f.size()), &w, &h, &n, 4);
    if (p == nullptr) {
      state.SkipWithError("stb_image failed");
      break;
    }
    benchmark::DoNotOptimize(p);
    stbi_image_free(p);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kOutputBytes));
}

void Copy(benchmark::State& state) {
  static const Bytes source(kOutputBytes, 0x5A);
  for (auto _ : state) {
    std::unique_ptr<std::uint32_t[]> out(new std::uint32_t[kOutputBytes / 4]);
    std::memcpy(out.get(), source.data(), kOutputBytes);
    benchmark::DoNotOptimize(out.get());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kOutputBytes));
}

// Keeps each benchmark's real time per decode for the ratio table: the
// median of the repetitions, or the single run's time without repetitions.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      if (r.run_type == Run::RT_Iteration) {
        times_[r.run_name.function_name] = r.GetAdjustedRealTime();
      } else if (r.aggregate_name == "median") {
        medians_[r.run_name.function_name] = r.GetAdjustedRealTime();
      }
    }
  }
  double Time(const std::string& name) const {
    if (const auto m = medians_.find(name); m != medians_.end()) return m->second;
    const auto it = times_.find(name);
    return it == times_.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> times_;
  std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
#endif
  Files()["rgb24"] = TrueColour(24);
  Files()["rgb32"] = TrueColour(32);
  Files()["pal8"] = Paletted8();
  Files()["rle8"] = Rle8();
  for (const auto& [name, bytes] : Files()) {
    std::printf("%s: %d x %d, file %.1f MB, output %.1f MB\n", name.c_str(), kWidth, kHeight, bytes.size() / 1e6,
                kOutputBytes / 1e6);
  }

  // Five repetitions each, reported as mean, median and spread: the machines
  // this runs on are shared VMs whose speed drifts between runs.
  auto setup = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
  };
  for (const char* name : {"rgb24", "rgb32", "pal8", "rle8"}) {
    const std::string n = name;
    setup(benchmark::RegisterBenchmark(("fenwisp/" + n).c_str(), DecodeFenwisp, n));
    if (n != "rle8") {  // stb_image reads no RLE
      setup(benchmark::RegisterBenchmark(("stb_image/" + n).c_str(), DecodeStb, n));
    }
  }
  setup(benchmark::RegisterBenchmark("memcpy", Copy));

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  // Times are in milliseconds per decode (the unit set above).
  auto mb_per_s = [](double ms) { return ms > 0 ? kOutputBytes / 1e3 / ms : 0.0; };
  const double copy = reporter.Time("memcpy");
  std::printf("\nMB/s of decoded output (10^6 bytes); memcpy floor %.0f MB/s\n", mb_per_s(copy));
  std::printf("%-6s %10s %12s %20s %22s\n", "file", "fenwisp", "stb_image", "speed vs stb_image",
              "time vs memcpy floor");
  for (const char* name : {"rgb24", "rgb32", "pal8", "rle8"}) {
    const std::string n = name;
    const double ours = reporter.Time("fenwisp/" + n);
    const double stb = reporter.Time("stb_image/" + n);
    if (ours <= 0) continue;
    char stb_rate[32] = "-";
    char vs_stb[32] = "-";
    if (stb > 0) {
      std::snprintf(stb_rate, sizeof stb_rate, "%.0f", mb_per_s(stb));
      std::snprintf(vs_stb, sizeof vs_stb, "%.1fx faster", stb / ours);
    }
    std::printf("%-6s %10.0f %12s %20s %21.2fx\n", name, mb_per_s(ours), stb_rate, vs_stb,
                copy > 0 ? ours / copy : 0.0);
  }
  benchmark::Shutdown();
  return 0;
}
