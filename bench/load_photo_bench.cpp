// Loading a photo the way the photo window does (read the file, decode it,
// make a DDB compatible with the screen) side by side with the system's own
// loader producing the same kind of result:
//   LoadImageA(NULL, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)
// Prints the median time of several runs, whether each result holds the
// right pixels, and the peak memory of one load (measured in a fresh
// process, since a process's peak only grows). Prints figures; never fails.
//
//   load_photo_bench.exe                 all files, both loaders
//   load_photo_bench.exe --peak MODE F   (internal) one load, prints its peak
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "picture/bitmap.h"
#include "win/dib.h"

namespace {

using fenwisp::Bitmap;
using fenwisp::bench::Now;
using fenwisp::bench::PeakMiB;
using fenwisp::bench::ResidentKiB;

// At this width the rows need no padding: 4000, 12000 and 16000 bytes at 8, 24 and 32 bits are
// already multiples of four.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
// Odd, so the sorted times have one true middle: 7 / 2 = 3 picks the fourth of seven.
constexpr int kRuns = 7;

// Red follows x and green follows y, so a mirrored or upside-down result shows up in the samples.
// At (1234, 2345) red is 78, green 199 and blue 251, which gives 0x4EC7FB.
std::uint32_t Expected(int x, int y) {  // 0xRRGGBB
  return (static_cast<std::uint32_t>(x * 255 / kWidth) << 16) |
         (static_cast<std::uint32_t>(y * 255 / kHeight) << 8) | static_cast<std::uint32_t>((x ^ y) & 0xFF);
}

// The 8-bit files use a palette of 256 greys: index (x + y) & 255.
std::uint32_t ExpectedGrey(int x, int y) {
  // At (1234, 2345) the sum 3579 leaves 251, so the pixel is 0xFBFBFB.
  const std::uint32_t v = static_cast<std::uint32_t>((x + y) & 0xFF);
  return v << 16 | v << 8 | v;
}

// Appends the low bytes of v, lowest first, as BMP fields are stored. Higher bytes are dropped, so
// 0xRRGGBB with three bytes becomes blue, green, red. More than four bytes would shift past the
// width of v.
void Put(std::string& s, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// MakeFile works in whole bytes per pixel and writes a palette for 8 bits only. The OS/2 header
// has no signed height to mark a top-down file, so os2 and top_down must not be combined.
struct Case {
  const char* name;
  int bits;
  bool top_down;
  bool os2;
};

std::string MakeFile(const Case& c) {
  const int bytes_pp = c.bits / 8;
  // BMP rows are padded to a multiple of four bytes.
  const std::size_t stride = (static_cast<std::size_t>(kWidth) * bytes_pp + 3) & ~std::size_t{3};
  const int palette = c.bits == 8 ? 256 : 0;
  const int header = c.os2 ? 12 : 40;
  const int entry = c.os2 ? 3 : 4;
  // The pixels follow directly after the headers and palette: 14 + 40 + 256 * 4 = 1078 for the
  // 8-bit file, 14 + 12 = 26 for the OS/2 one.
  const std::size_t offset = 14 + header + static_cast<std::size_t>(palette) * entry;
  std::string s = "BM";
  Put(s, static_cast<std::uint32_t>(offset + stride * kHeight), 4);
  Put(s, 0, 4);
  Put(s, static_cast<std::uint32_t>(offset), 4);
  if (c.os2) {
    Put(s, 12, 4);
    // This header holds its sides in 16 bits, so neither may exceed 65535.
    Put(s, kWidth, 2);
    Put(s, kHeight, 2);
    Put(s, 1, 2);
    Put(s, static_cast<std::uint32_t>(c.bits), 2);
  } else {
    Put(s, 40, 4);
    Put(s, kWidth, 4);
    // A negative height is how the header says that the top row is stored first.
    Put(s, static_cast<std::uint32_t>(c.top_down ? -kHeight : kHeight), 4);
    Put(s, 1, 2);
    Put(s, static_cast<std::uint32_t>(c.bits), 2);
    // The last 24 of the 40 header bytes. Zero means uncompressed and, for 8 bits, a full table of
    // 256 colours.
    for (int i = 0; i < 6; ++i) Put(s, 0, 4);
  }
  for (int i = 0; i < palette; ++i) Put(s, static_cast<std::uint32_t>(i * 0x010101), entry);
  s.reserve(offset + stride * kHeight);
  for (int row = 0; row < kHeight; ++row) {
    // Without top_down the first stored row is the lowest one, y = 2999.
    const int y = c.top_down ? row : kHeight - 1 - row;
    const std::size_t start = s.size();
    for (int x = 0; x < kWidth; ++x) {
      if (c.bits == 8) {
        s += static_cast<char>((x + y) & 0xFF);
      } else {
        Put(s, Expected(x, y), bytes_pp);
      }
    }
    s.append(stride - (s.size() - start), '\0');
  }
  return s;
}

// Our path; returns the DDB's pixels at a few points for the check.
bool LoadOurs(const std::string& path, COLORREF* samples, const POINT* at, int n) {
  // The bitmap is released on return, so its release is part of the measured time, as it is in
  // LoadSystem. An exception from the load passes to the caller.
  Bitmap bitmap;
  bitmap.LoadFromFile(path);
  for (int i = 0; i < n; ++i) samples[i] = bitmap.Pixel(at[i].x, at[i].y);
  return bitmap.Width() == kWidth && bitmap.Height() == kHeight;
}

bool LoadSystem(const std::string& path, COLORREF* samples, const POINT* at, int n) {
  HBITMAP bitmap = static_cast<HBITMAP>(
      LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  // The samples stay untouched here, so the caller must look at the result first.
  if (!bitmap) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (int i = 0; i < n; ++i) samples[i] = GetPixel(dc, at[i].x, at[i].y);
  // GDI can't delete a bitmap that is still selected into a DC, so the old one goes back before
  // DeleteObject.
  SelectObject(dc, old);
  DeleteDC(dc);
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  DeleteObject(bitmap);
  return info.bmWidth == kWidth && info.bmHeight == kHeight;
}

using Loader = bool (*)(const std::string&, COLORREF*, const POINT*, int);

}  // namespace

int main(int argc, char** argv) {
  // The four corners and one inner point. The sample arrays in main hold eight, which limits how
  // many can be added.
  const POINT at[] = {{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {1234, 2345}, {kWidth - 1, kHeight - 1}};
  const int n = static_cast<int>(std::size(at));
  if (argc == 4 && std::strcmp(argv[1], "--peak") == 0) {
    // Taken before the load, so that what the process already holds is subtracted from the peak.
    const double before = ResidentKiB(false);
    COLORREF samples[8];
    (std::strcmp(argv[2], "ours") == 0 ? LoadOurs : LoadSystem)(argv[3], samples, at, n);
    std::printf("%.1f\n", (ResidentKiB(true) - before) / 1024.0);
    return 0;
  }

  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const Case cases[] = {
      {"24-bit", 24, false, false},
      {"32-bit", 32, false, false},
      {"8-bit", 8, false, false},
      {"24-bit top-down", 24, true, false},
      {"24-bit OS/2", 24, false, true},
  };
  std::printf("Loading a %d x %d photo into a screen-compatible bitmap, median of %d runs\n",
              kWidth, kHeight, kRuns);
  std::printf("(a 32-bit picture of this size is %.1f MiB)\n\n",
              kWidth * 4.0 * kHeight / (1024.0 * 1024.0));
  std::printf("%-16s %9s %9s %7s %9s %10s %7s %9s %7s\n", "file", "file MiB", "ours ms", "pixels",
              "peak MiB", "system ms", "pixels", "peak MiB", "ratio");
  for (const Case& c : cases) {
    const std::string file = std::string(temp) + "fenwisp-bench-" + std::to_string(c.bits) +
                             (c.top_down ? "td" : "") + (c.os2 ? "os2" : "") + ".bmp";
    const std::string bytes = MakeFile(c);
    {
      // Opened without sharing, so the handle must be closed before a loader can open the file.
      HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      DWORD written = 0;
      WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
      CloseHandle(h);
    }
    // Index 0 is our loader and 1 the system's, in the same order as loaders.
    double median[2] = {0, 0};
    bool right[2] = {true, true};
    const Loader loaders[2] = {LoadOurs, LoadSystem};
    for (int l = 0; l < 2; ++l) {
      std::vector<double> times;
      for (int run = 0; run < kRuns; ++run) {
        COLORREF samples[8] = {};
        const double t0 = Now();
        bool ok = false;
        try {
          ok = loaders[l](file, samples, at, n);
        } catch (...) {
          // An exception counts as a wrong result, and the run's time is still recorded.
          ok = false;
        }
        times.push_back(Now() - t0);
        for (int i = 0; i < n && ok; ++i) {
          const std::uint32_t want = c.bits == 8 ? ExpectedGrey(at[i].x, at[i].y)
                                                 : Expected(at[i].x, at[i].y);
          // A COLORREF keeps red in its lowest byte, unlike the 0xRRGGBB value, so the expected
          // colour is converted before comparing.
          ok = samples[i] == fenwisp::ColorOfPixel(want);
        }
        // One bad run is enough to print WRONG for the loader.
        right[l] = right[l] && ok;
      }
      std::sort(times.begin(), times.end());
      median[l] = times[kRuns / 2];
    }
    // The PeakMiB calls load the file again, so it has to exist until this line is done.
    std::printf("%-16s %9.1f %9.1f %7s %9.1f %10.1f %7s %9.1f %6.2fx\n", c.name,
                static_cast<double>(bytes.size()) / (1024.0 * 1024.0), median[0],
                right[0] ? "right" : "WRONG", PeakMiB("ours", file), median[1],
                right[1] ? "right" : "WRONG", PeakMiB("system", file), median[0] / median[1]);
    DeleteFileA(file.c_str());
  }
  std::printf("\nratio: our time / the system loader's time (below 1.0 is faster)\n");
  std::printf("peak MiB: resident memory added at the peak of one load, in a fresh process\n");
  return 0;
}
