// The time from a wheel notch to the new picture on the screen, for a
// 4000 x 3000 JPEG (made by scripts/bench.sh and given as the argument):
// the photo window is made in a folder of its own and shown at 100 % or at
// a smaller scale, and each notch is sent as the system sends it
// (WM_MOUSEWHEEL over the photo); the figure runs until the window shows
// the new picture (UpdateLayeredWindow has handed it to the system and GDI
// is flushed). Median of several notches each way.
//
// Run: scripts/wine-env.sh build/<arch>/zoom_bench.exe photo.jpg
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "photo_window/main_form.h"
#include "win/application.h"

using namespace fenwisp;

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::printf("usage: zoom_bench photo.jpg\n");
    return 1;
  }
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string dir = std::string(temp) + "fenwisp-zoom-bench";
  CreateDirectoryA(dir.c_str(), nullptr);
  CopyFileA(argv[1], (dir + "\\Fenwisp.bmp").c_str(), FALSE);
  DeleteFileA((dir + "\\Fenwisp.ini").c_str());

  App().SetTitle("Fenwisp");
  App().Initialize();
  auto form = std::make_unique<TMainForm>(dir + "\\Fenwisp.exe");
  form->Create(App().Handle());
  Pump();
  std::printf("Wheel notch to the new picture on screen, %d x %d JPEG (median of 5 each, ms),\n"
              "and of that the resampling alone\n",
              form->Photo.Width(), form->Photo.Height());
  const auto notch = [&](int delta) {
    const POINT at{form->Left() + form->ClientWidth() / 3, form->Top() + form->ClientHeight() / 3};
    const double start = bench::Now();
    SendMessageA(form->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))),
                 MAKELPARAM(at.x, at.y));
    GdiFlush();
    const double ms = bench::Now() - start;
    Pump();
    return ms;
  };
  const struct {
    int from;
    int delta;
    const char* what;
  } steps[] = {
      {100, -120, "100 % -> 75 %  (3000 x 2250)"},
      {33, -120, "33 % -> 25 %   (1000 x 750)"},
      {25, 120, "25 % -> 33 %   (1320 x 990)"},
      {150, 120, "150 % -> 200 % (8000 x 6000)"},
  };
  for (const auto& s : steps) {
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
      form->Zoom(s.from, TMainForm::kKeepCentre);
      Pump();
      times.push_back(notch(s.delta));
    }
    // Of which resampling alone (the rest is the system showing it).
    const ShownSize size = ScaledSize(form->Photo.Width(), form->Photo.Height(), form->ScalePercent());
    std::vector<double> resampling;
    for (int run = 0; run < 5; ++run) {
      const double start = bench::Now();
      form->Photo.Resampled(size.width, size.height, true, form->Photo.Pixel(0, 0));
      resampling.push_back(bench::Now() - start);
    }
    std::printf("  %-30s %8.1f   (resampling %.1f)\n", s.what, Median(times), Median(resampling));
  }
  form->Destroy();
  return 0;
}
