// Loading a PNG with alpha and a JPEG the way the photo window does (map the
// file, decode it through the imaging component, premultiplied 32-bit DIB
// section, transparency checked) against the imaging component's own decode
// of the same file into memory, the floor no loader of it can beat:
//   decoder from the file name, first frame, converter to 32-bit
//   premultiplied BGRA, CopyPixels of the whole picture into one buffer.
// Prints the median time of several runs, whether both give the same pixels,
// and the peak memory of one load in a fresh process (a process's peak only
// grows), also of the decoder alone (its rows copied out a band at a time
// and dropped), so what the load holds beyond the decoder shows. Prints
// figures; never fails.
//
//   load_picture_bench.exe                  both files, both loaders
//   load_picture_bench.exe --peak MODE F    (internal) one load, prints its peak
#include <windows.h>
#include <psapi.h>
#include <wincodec.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "picture/bitmap.h"
#include "win/com.h"

namespace {

using fenwisp::Bitmap;
using fenwisp::bench::Now;
using fenwisp::bench::PeakMiB;
using fenwisp::bench::ResidentKiB;
using fenwisp::ComPtr;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kRuns = 5;
constexpr POINT kAt[] = {{0, 0}, {kWidth - 1, 0}, {2000, 1500}, {1234, 2345}, {3100, 700},
                         {kWidth - 1, kHeight - 1}};

// A photo-like picture: smooth colour with some grain (so the files are not
// trivially small), and for the PNG an opaque disc with a soft edge on a
// transparent background.
std::uint32_t Pixel(int x, int y, bool with_alpha) {
  std::uint32_t grain = static_cast<std::uint32_t>(x) * 2654435761u ^ static_cast<std::uint32_t>(y) * 40503u;
  grain = (grain >> 13) & 0x0F;
  const std::uint32_t r = static_cast<std::uint32_t>(x * 200 / kWidth) + grain;
  const std::uint32_t g = static_cast<std::uint32_t>(y * 200 / kHeight) + grain;
  const std::uint32_t b = 120 + grain;
  std::uint32_t a = 255;
  if (with_alpha) {
    const double dx = x - kWidth / 2.0, dy = y - kHeight / 2.0;
    const double d = std::sqrt(dx * dx + dy * dy) - 1300.0;
    a = d <= 0 ? 255 : d >= 40 ? 0 : static_cast<std::uint32_t>(255 * (1 - d / 40));
  }
  return a << 24 | r << 16 | g << 8 | b;
}

bool Ok(HRESULT result) { return SUCCEEDED(result); }

ComPtr<IWICImagingFactory> Factory() {
  ComPtr<IWICImagingFactory> factory;
  if (fenwisp::EnsureCom()) {
    fenwisp::CreateComInstance(CLSID_WICImagingFactory, IID_IWICImagingFactory, factory.put());
  }
  return factory;
}

std::wstring Wide(const std::string& path) {
  std::wstring wide(path.size() + 1, L'\0');
  wide.resize(static_cast<std::size_t>(
      MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), static_cast<int>(wide.size())) - 1));
  return wide;
}

bool Encode(const std::string& path, REFGUID container, bool with_alpha) {
  auto factory = Factory();
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapEncoder> encoder;
  ComPtr<IWICBitmapFrameEncode> frame;
  ComPtr<IPropertyBag2> options;
  WICPixelFormatGUID format = with_alpha ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR;
  const int bytes_pp = with_alpha ? 4 : 3;
  const UINT stride = static_cast<UINT>((kWidth * bytes_pp + 3) & ~3);
  std::vector<BYTE> rows(static_cast<std::size_t>(stride) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint32_t p = Pixel(x, y, with_alpha);
      std::memcpy(&rows[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * bytes_pp], &p,
                  static_cast<std::size_t>(bytes_pp));
    }
  }
  return factory && Ok(factory->CreateStream(stream.out())) &&
         Ok(stream->InitializeFromFilename(Wide(path).c_str(), GENERIC_WRITE)) &&
         Ok(factory->CreateEncoder(container, nullptr, encoder.out())) &&
         Ok(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)) &&
         Ok(encoder->CreateNewFrame(frame.out(), options.out())) && Ok(frame->Initialize(options.get())) &&
         Ok(frame->SetSize(kWidth, kHeight)) && Ok(frame->SetPixelFormat(&format)) &&
         Ok(frame->WritePixels(kHeight, stride, static_cast<UINT>(rows.size()), rows.data())) &&
         Ok(frame->Commit()) && Ok(encoder->Commit());
}

// The floor: the component's own decode into one buffer. With `band_only`
// the rows are copied out a band at a time into one band and dropped, to
// see what the decoder holds by itself.
bool DecodeFloor(const std::string& path, std::uint32_t* samples, bool band_only = false) {
  auto factory = Factory();
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICFormatConverter> converter;
  if (!factory ||
      !Ok(factory->CreateDecoderFromFilename(Wide(path).c_str(), nullptr, GENERIC_READ,
                                             WICDecodeMetadataCacheOnDemand, decoder.out())) ||
      !Ok(decoder->GetFrame(0, frame.out())) || !Ok(factory->CreateFormatConverter(converter.out())) ||
      !Ok(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr,
                                0.0, WICBitmapPaletteTypeMedianCut))) {
    return false;
  }
  constexpr UINT kStride = kWidth * 4;
  if (band_only) {
    std::vector<std::uint32_t> band(static_cast<std::size_t>(kWidth) * 16);
    for (int top = 0; top < kHeight; top += 16) {
      const WICRect rect{0, top, kWidth, std::min(16, kHeight - top)};
      if (!Ok(converter->CopyPixels(&rect, kStride, kStride * 16, reinterpret_cast<BYTE*>(band.data())))) {
        return false;
      }
    }
    return true;
  }
  std::unique_ptr<std::uint32_t[]> pixels(new std::uint32_t[static_cast<std::size_t>(kWidth) * kHeight]);
  if (!Ok(converter->CopyPixels(nullptr, kStride, kStride * kHeight, reinterpret_cast<BYTE*>(pixels.get())))) {
    return false;
  }
  for (std::size_t i = 0; i < std::size(kAt); ++i) {
    samples[i] = pixels[static_cast<std::size_t>(kAt[i].y) * kWidth + kAt[i].x];
  }
  return true;
}

// Ours: the photo window's load, to a picture it can show at once.
bool LoadOurs(const std::string& path, std::uint32_t* samples) {
  Bitmap bitmap;
  bitmap.LoadFromFile(path);
  DIBSECTION dib{};
  if (GetObjectW(bitmap.Handle(), sizeof dib, &dib) != sizeof dib) return false;
  const auto* pixels = static_cast<const std::uint32_t*>(dib.dsBm.bmBits);
  for (std::size_t i = 0; i < std::size(kAt); ++i) {
    samples[i] = pixels[static_cast<std::size_t>(kAt[i].y) * kWidth + kAt[i].x];
  }
  return bitmap.Width() == kWidth && bitmap.Height() == kHeight;
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::uint32_t samples[std::size(kAt)] = {};
  if (argc == 4 && std::strcmp(argv[1], "--peak") == 0) {
    // COM and the component's DLLs are loaded first, outside the figure:
    // every mode needs them, and they are not the picture's.
    Factory();
    const double before = ResidentKiB(false);
    const std::string mode = argv[2];
    if (mode == "ours") {
      LoadOurs(argv[3], samples);
    } else {
      DecodeFloor(argv[3], samples, mode == "decoder");
    }
    std::printf("%.1f\n", (ResidentKiB(true) - before) / 1024.0);
    return 0;
  }

  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const struct {
    const char* name;
    const char* file;
    const GUID* container;
    bool alpha;
  } cases[] = {
      {"PNG with alpha", "fenwisp-bench.png", &GUID_ContainerFormatPng, true},
      {"JPEG", "fenwisp-bench.jpg", &GUID_ContainerFormatJpeg, false},
  };
  const double picture_mib = kWidth * 4.0 * kHeight / (1024.0 * 1024.0);
  std::printf("Loading a %d x %d picture until the window can show it, median of %d runs,\n", kWidth, kHeight,
              kRuns);
  std::printf("against the imaging component's own decode of it into memory (the floor)\n");
  std::printf("(a 32-bit picture of this size is %.1f MiB)\n\n", picture_mib);
  std::printf("%-15s %8s %9s %9s %6s %7s %12s %10s %9s %12s\n", "file", "file MiB", "floor ms", "ours ms",
              "ratio", "pixels", "decoder MiB", "floor MiB", "ours MiB", "ours-decoder");
  for (const auto& c : cases) {
    const std::string file = std::string(temp) + c.file;
    if (!Encode(file, *c.container, c.alpha)) {
      std::printf("%-15s could not be written\n", c.name);
      continue;
    }
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &attributes);
    std::vector<double> floor_times, our_times;
    bool same = true;
    for (int run = 0; run < kRuns; ++run) {
      std::uint32_t floor_samples[std::size(kAt)] = {};
      double t0 = Now();
      const bool floor_ok = DecodeFloor(file, floor_samples);
      floor_times.push_back(Now() - t0);
      t0 = Now();
      bool ours_ok = false;
      try {
        ours_ok = LoadOurs(file, samples);
      } catch (...) {
      }
      our_times.push_back(Now() - t0);
      same = same && floor_ok && ours_ok && std::equal(std::begin(samples), std::end(samples), floor_samples);
    }
    const double floor_ms = Median(floor_times), ours_ms = Median(our_times);
    const double decoder = PeakMiB("decoder", file), floor_peak = PeakMiB("floor", file),
                 ours_peak = PeakMiB("ours", file);
    std::printf("%-15s %8.1f %9.1f %9.1f %5.2fx %7s %12.1f %10.1f %9.1f %12.1f\n", c.name,
                static_cast<double>(attributes.nFileSizeLow) / (1024.0 * 1024.0), floor_ms, ours_ms,
                ours_ms / floor_ms, same ? "same" : "DIFFER", decoder, floor_peak, ours_peak, ours_peak - decoder);
    DeleteFileA(file.c_str());
  }
  std::printf("\nratio: our time / the floor's time (goal: at most 1.15x)\n");
  std::printf("MiB: resident memory added at the peak of one load, in a fresh process; decoder: the\n");
  std::printf("component decoding alone; ours-decoder: what our load holds beyond it (goal: at most one\n");
  std::printf("32-bit picture, %.1f MiB)\n", picture_mib);
  return 0;
}
