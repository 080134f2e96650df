// A pasted 8000 x 6000 picture: the memory a paste takes beyond what the
// process held before it, and its time, for a 24-bit CF_DIB and for a
// "PNG", beside the time of encoding its pixels to PNG and the memory and
// time of the system handing the CF_DIB to a process that only reads it
// (what every paste of it pays first); a 12000 x 9000 24-bit CF_DIB; and
// what each paste still holds once it is over (one that fails, no format
// reading, also once the clipboard is emptied). This program puts the picture on the clipboard and runs itself
// again to paste it, so the figures are those of a process that only
// pastes: they include the clipboard's picture as the system hands it to
// the process, read once into the PNG file beside the program, and the
// photo shown from that file. Prints figures; checks nothing.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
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

// The picture's size: 8000 x 6000, or 12000 x 9000 for the large one.
int kWidth = 8000;
int kHeight = 6000;

std::uint32_t Pixel(int x, int y) {
  return 0xFF000000u | static_cast<std::uint32_t>(x * 255 / kWidth) << 16 |
         static_cast<std::uint32_t>(y * 255 / kHeight) << 8 | static_cast<std::uint32_t>((x ^ y) & 0xFF);
}

UniqueGlobal Dib24(bool sound) {
  const std::size_t row = (static_cast<std::size_t>(kWidth) * 3 + 3) / 4 * 4;
  UniqueGlobal memory = GlobalCopy(nullptr, sizeof(BITMAPINFOHEADER) + row * kHeight);
  auto* to = static_cast<std::uint8_t*>(GlobalLock(memory.get()));
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = kWidth;
  header.biHeight = kHeight;
  header.biPlanes = 1;
  header.biBitCount = 24;
  // Bit fields are no coding of 24-bit pixels: no format of it reads.
  if (!sound) header.biCompression = BI_BITFIELDS;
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

UniqueGlobal Dib24() { return Dib24(true); }
UniqueGlobal NoDib() { return Dib24(false); }

// The picture's pixels as PNG bytes, and how long encoding them took.
double g_png_ms = 0;
UniqueGlobal Png() {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) pixels[static_cast<std::size_t>(y) * kWidth + x] = Pixel(x, y);
  }
  const double start = bench::Now();
  UniqueGlobal png = png::InMemory(pixels.data(), kWidth, kHeight, false);
  g_png_ms = bench::Now() - start;
  return png;
}

// Runs this program as `paste_bench --paste <folder> <width> <height>`
// and returns what it printed.
std::string RunPaste(const std::string& folder) {
  return bench::RunSelf("--paste \"" + folder + "\" " + std::to_string(kWidth) + " " + std::to_string(kHeight))
      .value_or("not run\n");
}

// The pasting process: a program in `folder`, one paste. A paste that
// fails says what the process holds after it, against before.
int Paste(const std::string& folder) {
  App().SetTitle("Fenwisp");
  App().Initialize();
  TProgram program(folder + "\\Fenwisp.exe");
  auto form = std::make_unique<TMainForm>(program);
  form->Create(App().Handle());
  const double base = bench::ResidentKiB(false);
  const double start = bench::Now();
  std::string failed;
  try {
    form->MnuPasteClick();
  } catch (const std::exception& e) {
    failed = e.what();
  }
  const double ms = bench::Now() - start;
  const double peak = bench::ResidentKiB(true);
  const double held = bench::ResidentKiB(false);
  const double picture = static_cast<double>(kWidth) * kHeight * 4 / 1024.0;
  // Beside the peak, what the paste still holds once it is over (the photo
  // shown): where the peak is not at the showing, how far below it that is.
  std::printf("%.0f MiB beyond the %.0f MiB before (%.2f pictures of 32-bit pixels), %.0f ms; %.0f MiB held after\n",
              (peak - base) / 1024.0, base / 1024.0, (peak - base) / picture, ms, (held - base) / 1024.0);
  if (!failed.empty()) {
    // The system may keep its copy of each format the paste asked for
    // until the clipboard is opened again or changes: emptied, what is
    // left is the program's.
    const double after = bench::ResidentKiB(false);
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
    std::printf("    failed (a box); afterwards %.1f MiB beyond before, %.1f MiB once the clipboard is emptied\n",
                (after - base) / 1024.0, (bench::ResidentKiB(false) - base) / 1024.0);
  }
  return 0;
}

// The fetching process: the clipboard's CF_DIB handed to it by the system
// and every byte read, what each paste of it pays before reading it.
int Fetch() {
  const double base = bench::ResidentKiB(false);
  const double start = bench::Now();
  std::uint64_t sum = 0;
  if (OpenClipboard(nullptr)) {
    if (const HANDLE data = GetClipboardData(CF_DIB)) {
      const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(data));
      const SIZE_T size = bytes ? GlobalSize(data) : 0;
      for (SIZE_T i = 0; i < size; i += 4096) sum += bytes[i];
      GlobalUnlock(data);
    }
    CloseClipboard();
  }
  const double ms = bench::Now() - start;
  std::printf("%.0f MiB, %.0f ms%s\n", (bench::ResidentKiB(true) - base) / 1024.0, ms, sum == 0 ? " (no bytes?)" : "");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--paste") {
    kWidth = std::atoi(argv[3]);
    kHeight = std::atoi(argv[4]);
    return Paste(argv[2]);
  }
  if (argc == 2 && std::string(argv[1]) == "--fetch") return Fetch();
  const std::string folder = bench::ProgramFolder("fenwisp-paste-bench");
  const struct {
    int width, height;
    const char* name;
    UINT format;
    UniqueGlobal (*make)();
  } kinds[] = {
      {8000, 6000, "CF_DIB, 24 bits", CF_DIB, &Dib24},
      {8000, 6000, "\"PNG\"", PngClipboardFormat(), &Png},
      {8000, 6000, "no picture", CF_DIB, &NoDib},
      {12000, 9000, "CF_DIB, 24 bits", CF_DIB, &Dib24},
  };
  std::printf("Pasting a picture: memory beyond what the process held before, and time\n");
  double png_ms = 0;
  std::string fetch = "not run\n";
  for (const auto& kind : kinds) {
    kWidth = kind.width;
    kHeight = kind.height;
    DeleteFileA((folder + "\\Fenwisp.ini").c_str());
    UniqueGlobal data = kind.make();
    if (kind.make == &Png) png_ms = g_png_ms;
    if (!data || !OpenClipboard(nullptr)) {
      std::printf("  %5d x %-5d %-16s could not be put on the clipboard\n", kWidth, kHeight, kind.name);
      continue;
    }
    EmptyClipboard();
    SetClipboardData(kind.format, data.release());
    CloseClipboard();
    if (&kind == &kinds[0]) fetch = bench::RunSelf("--fetch").value_or("not run\n");
    std::printf("  %5d x %-5d %-16s %s", kWidth, kHeight, kind.name, RunPaste(folder).c_str());
  }
  std::printf("  floor: encoding the 8000 x 6000 pixels to PNG in memory, %.0f ms\n", png_ms);
  std::printf("  the 8000 x 6000 CF_DIB handed by the system to a process that only reads it: %s", fetch.c_str());
  std::printf("  goals: the 24-bit CF_DIB within 1.8 pictures and 1.5x that floor; the 12000 x 9000 one a photo;\n"
              "         after a failed paste within 8 MiB of before\n");
  return 0;
}
