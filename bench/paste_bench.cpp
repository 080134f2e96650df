// A pasted 8000 x 6000 picture: the memory a paste takes beyond what the
// process held before it, and its time, for a 24-bit CF_DIB and for a
// "PNG". This program puts the picture on the clipboard and runs itself
// again to paste it, so the figures are those of a process that only
// pastes: they include the clipboard's picture as the system hands it to
// the process, read once into the PNG file beside the program, and the
// photo shown from that file. Prints figures; checks nothing.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "photo_window/main_form.h"
#include "picture/png_writer.h"
#include "program/program.h"
#include "win/application.h"
#include "win/clipboard.h"

using namespace fenwisp;

namespace {

const int kWidth = std::getenv("FENWISP_PASTE_SIDE") ? std::atoi(std::getenv("FENWISP_PASTE_SIDE")) * 4 / 3 : 8000;
const int kHeight = std::getenv("FENWISP_PASTE_SIDE") ? std::atoi(std::getenv("FENWISP_PASTE_SIDE")) : 6000;

std::uint32_t Pixel(int x, int y) {
  return 0xFF000000u | static_cast<std::uint32_t>(x * 255 / kWidth) << 16 |
         static_cast<std::uint32_t>(y * 255 / kHeight) << 8 | static_cast<std::uint32_t>((x ^ y) & 0xFF);
}

UniqueGlobal Dib24() {
  const std::size_t row = (static_cast<std::size_t>(kWidth) * 3 + 3) / 4 * 4;
  UniqueGlobal memory = GlobalCopy(nullptr, sizeof(BITMAPINFOHEADER) + row * kHeight);
  auto* to = static_cast<std::uint8_t*>(GlobalLock(memory.get()));
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = kWidth;
  header.biHeight = kHeight;
  header.biPlanes = 1;
  header.biBitCount = 24;
  std::memcpy(to, &header, sizeof header);
  for (int y = 0; y < kHeight; ++y) {
    std::uint8_t* out = to + sizeof header + row * (kHeight - 1 - y);
    for (int x = 0; x < kWidth; ++x) {
      const std::uint32_t p = Pixel(x, y);
      out[3 * x] = static_cast<std::uint8_t>(p);
      out[3 * x + 1] = static_cast<std::uint8_t>(p >> 8);
      out[3 * x + 2] = static_cast<std::uint8_t>(p >> 16);
    }
  }
  GlobalUnlock(memory.get());
  return memory;
}

UniqueGlobal Png() {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) pixels[static_cast<std::size_t>(y) * kWidth + x] = Pixel(x, y);
  }
  return png::InMemory(pixels.data(), kWidth, kHeight, false);
}

// Runs this program as `paste_bench --paste <folder>` and returns what it
// printed.
std::string RunPaste(const std::string& folder) {
  return bench::RunSelf("--paste \"" + folder + "\"").value_or("not run");
}

// The pasting process: a program in `folder`, one paste.
int Paste(const std::string& folder) {
  App().SetTitle("Fenwisp");
  App().Initialize();
  auto form = std::make_unique<TMainForm>(folder + "\\Fenwisp.exe");
  form->Create(App().Handle());
  const double base = bench::ResidentKiB(false);
  const double start = bench::Now();
  form->MnuPasteClick();
  const double ms = bench::Now() - start;
  const double peak = bench::ResidentKiB(true);
  const double picture = static_cast<double>(kWidth) * kHeight * 4 / 1024.0;
  std::printf("%.0f MiB beyond the %.0f MiB before (%.2f pictures of 32-bit pixels), %.0f ms\n",
              (peak - base) / 1024.0, base / 1024.0, (peak - base) / picture, ms);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--paste") return Paste(argv[2]);
  const std::string folder = bench::ProgramFolder("fenwisp-paste-bench");
  std::printf("Pasting an %d x %d picture: memory beyond what the process held before, and time\n", kWidth,
              kHeight);
  const struct {
    const char* name;
    UINT format;
    UniqueGlobal (*make)();
  } kinds[] = {{"CF_DIB, 24 bits", CF_DIB, &Dib24}, {"\"PNG\"", PngClipboardFormat(), &Png}};
  for (const auto& kind : kinds) {
    DeleteFileA((folder + "\\Fenwisp.ini").c_str());
    UniqueGlobal data = kind.make();
    if (!data || !OpenClipboard(nullptr)) {
      std::printf("  %-16s could not be put on the clipboard\n", kind.name);
      continue;
    }
    EmptyClipboard();
    SetClipboardData(kind.format, data.release());
    CloseClipboard();
    std::printf("  %-16s %s", kind.name, RunPaste(folder).c_str());
  }
  return 0;
}
