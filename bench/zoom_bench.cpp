// The photo window's cost of a zoom step and of a drag, for large JPEGs
// (made by scripts/bench.sh and given as the arguments: 4000 x 3000 and
// 12000 x 9000), side by side with a bare layered window that shows a
// picture of the same visible size without resampling it:
// - each wheel notch (sent as the system sends it, WM_MOUSEWHEEL over the
//   photo, the photo centred on the screen) runs until the window shows the
//   new picture (handed to the system, GDI flushed): the time the window's
//   thread is busy. The bare window, from the photo window's place and size
//   before the step, makes a picture of the size that window then has and
//   hands it to the system with its place. Median of 5 each.
// - the memory held for showing at 800 %: the window's picture, and the
//   process's resident memory beyond that at 10 %, against the virtual
//   screen's pixels x 4 bytes.
// - dragging the photo at 400 %: pointer moves (each drawn before the next)
//   per second, against the bare window moved and drawn anew as often.
//
// Run: scripts/wine-env.sh build/<arch>/zoom_bench.exe photo.jpg [photo.jpg...]
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "photo_window/main_form.h"
#include "program/program.h"
#include "win/application.h"
#include "win/dib.h"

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

double ResidentMiB() { return bench::ResidentKiB(false) / 1024.0; }

// A layered popup that shows a picture it is handed, nothing else.
class BareWindow {
 public:
  BareWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"FenwispBareLayered";
    RegisterClassW(&wc);
    window_ = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP,
                              0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
  }
  ~BareWindow() { DestroyWindow(window_); }
  // A new picture of `size`, filled, handed to the system at `place`.
  double Show(POINT place, SIZE size) {
    const double start = bench::Now();
    std::uint32_t* pixels = nullptr;
    UniqueBitmap picture = MakeDib32Section(size.cx, size.cy, pixels);
    std::memset(pixels, 0x80, static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy) * 4);
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    SelectGuard select(dc.get(), picture.get());
    POINT origin{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UpdateLayeredWindow(window_, nullptr, &place, &size, dc.get(), &origin, 0, &blend, ULW_ALPHA);
    GdiFlush();
    return bench::Now() - start;
  }

 private:
  HWND window_ = nullptr;
};

RECT WindowOf(const TMainForm& form) {
  RECT r;
  GetWindowRect(form.Handle(), &r);
  return r;
}

void Bench(const char* path) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string dir = std::string(temp) + "fenwisp-zoom-bench";
  CreateDirectoryA(dir.c_str(), nullptr);
  CopyFileA(path, (dir + "\\Fenwisp.bmp").c_str(), FALSE);
  // Shown small at first: the steps below set their own scales.
  const std::string ini = dir + "\\Fenwisp.ini";
  DeleteFileA(ini.c_str());
  WritePrivateProfileStringA("WINDOW", "SCALE", "10", ini.c_str());
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, ini.c_str());

  TProgram program(dir + "\\Fenwisp.exe");
  auto form = std::make_unique<TMainForm>(program);
  form->Create(App().Handle());
  Pump();
  const int screen_w = GetSystemMetrics(SM_CXVIRTUALSCREEN), screen_h = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  const POINT centre{GetSystemMetrics(SM_XVIRTUALSCREEN) + screen_w / 2,
                     GetSystemMetrics(SM_YVIRTUALSCREEN) + screen_h / 2};
  std::printf("\n%d x %d JPEG on a %d x %d virtual screen\n", form->Photo.Width(), form->Photo.Height(), screen_w,
              screen_h);
  // The photo at `percent`, centred on the screen.
  const auto centred = [&](int percent) {
    form->Zoom(percent, TMainForm::kKeepCentre);
    form->MoveTo({centre.x - form->ClientWidth() / 2, centre.y - form->ClientHeight() / 2});
    Pump();
  };
  BareWindow bare;

  std::printf("  wheel notch: the window's thread busy (median of 5, ms)\n");
  std::printf("  %-14s %-13s %-12s %9s %9s %7s\n", "step", "photo", "window", "Fenwisp", "bare", "ratio");
  const struct {
    int from;
    int delta;
  } steps[] = {{100, -120}, {25, 120}, {150, 120}, {200, 120}, {400, 120}};
  for (const auto& s : steps) {
    std::vector<double> times, bare_times;
    RECT shown{};
    for (int run = 0; run < 5; ++run) {
      centred(s.from);
      // The bare window starts where the photo's window starts, so that it
      // moves and changes size as that one does.
      const RECT before = WindowOf(*form);
      bare.Show({before.left, before.top}, {before.right - before.left, before.bottom - before.top});
      Pump();
      const double start = bench::Now();
      SendMessageA(form->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(s.delta))),
                   MAKELPARAM(centre.x, centre.y));
      GdiFlush();
      times.push_back(bench::Now() - start);
      shown = WindowOf(*form);
      Pump();
      bare_times.push_back(bare.Show({shown.left, shown.top}, {shown.right - shown.left, shown.bottom - shown.top}));
      Pump();
    }
    char step[32], photo[32], window[32];
    std::snprintf(step, sizeof step, "%d -> %d %%", s.from, form->ScalePercent());
    std::snprintf(photo, sizeof photo, "%dx%d", form->ClientWidth(), form->ClientHeight());
    std::snprintf(window, sizeof window, "%ldx%ld", shown.right - shown.left, shown.bottom - shown.top);
    std::printf("  %-14s %-13s %-12s %9.1f %9.1f %6.2fx\n", step, photo, window, Median(times), Median(bare_times),
                Median(times) / Median(bare_times));
  }

  centred(10);
  const double before = ResidentMiB();
  centred(800);
  const double after = ResidentMiB();
  BITMAP picture{};
  GetObjectW(form->ShownPicture(), sizeof picture, &picture);
  const double held = static_cast<double>(picture.bmWidth) * std::abs(picture.bmHeight) * 4 / (1024.0 * 1024.0);
  const double screen = static_cast<double>(screen_w) * screen_h * 4 / (1024.0 * 1024.0);
  std::printf("  memory at 800 %% (photo %dx%d): the window's picture %ldx%ld, %.1f MiB (%.2fx the screen's %.1f MiB);\n"
              "    resident memory %.1f MiB more than at 10 %% (%.2fx the screen)\n",
              form->ClientWidth(), form->ClientHeight(), picture.bmWidth, std::labs(picture.bmHeight), held,
              held / screen, screen, after - before, (after - before) / screen);

  centred(400);
  const RECT start_window = WindowOf(*form);
  const POINT press{centre.x, centre.y};
  SendMessageA(form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON,
               MAKELPARAM(press.x - start_window.left, press.y - start_window.top));
  const int moves = 120;
  const double drag_start = bench::Now();
  for (int i = 1; i <= moves; ++i) {
    const int back = (i / 30) % 2 ? -1 : 1;  // to and fro
    const POINT at{press.x + back * (i % 30) * 7, press.y + back * (i % 30) * 5};
    const RECT w = WindowOf(*form);
    SendMessageA(form->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x - w.left, at.y - w.top));
    GdiFlush();
  }
  const double drag_ms = bench::Now() - drag_start;
  const RECT w = WindowOf(*form);
  SendMessageA(form->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(0, 0));
  const double bare_start = bench::Now();
  for (int i = 1; i <= moves; ++i) bare.Show({w.left, w.top}, {w.right - w.left, w.bottom - w.top});
  const double bare_ms = bench::Now() - bare_start;
  std::printf("  drag at 400 %%: %.0f updates a second (window %ldx%ld); the bare window %.0f a second\n",
              moves * 1000.0 / drag_ms, w.right - w.left, w.bottom - w.top, moves * 1000.0 / bare_ms);
  form->Destroy();
  Pump();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::printf("usage: zoom_bench photo.jpg [photo.jpg...]\n");
    return 1;
  }
  App().SetTitle("Fenwisp");
  App().Initialize();
  for (int i = 1; i < argc; ++i) Bench(argv[i]);
  return 0;
}
