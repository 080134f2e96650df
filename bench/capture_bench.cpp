// A capture's start: from the hot key to the frozen screen shown over
// every monitor, against bare_capture.exe (the virtual screen taken with
// BitBlt and shown in a topmost window, nothing else), the median of 11
// of each; and the memory the program holds while the frozen screen is
// up, beyond what it held before, against the screen's own pixels, and
// after it ends. Prints figures; checks nothing.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "photo_window/main_form.h"
#include "program/program.h"
#include "win/application.h"

using namespace fenwisp;

int main() {
  App().SetTitle("Fenwisp");
  App().Initialize();
  const std::string folder = bench::ProgramFolder("fenwisp-capture-bench");
  DeleteFileA((folder + "\\Fenwisp.ini").c_str());

  TProgram program(folder + "\\Fenwisp.exe");
  auto form = std::make_unique<TMainForm>(program);
  form->Create(App().Handle());
  // The hot keys are the program's own window's, this process's one.
  HWND program_window = nullptr;
  DWORD owner = 0;
  while ((program_window = FindWindowExW(nullptr, program_window, kProgramWindowClass, nullptr)) != nullptr &&
         (GetWindowThreadProcessId(program_window, &owner), owner != GetCurrentProcessId())) {
  }
  const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  const double screen_mib = static_cast<double>(width) * height * 4 / (1024.0 * 1024.0);
  std::vector<double> times;
  double held[2] = {}, after[2] = {};  // the first capture of the process, and the second
  for (int run = 0; run < 11; ++run) {
    const double before = bench::ResidentKiB(false);
    const double start = bench::Now();
    // The hot key as the system delivers it: the frozen screen is painted
    // when the message returns.
    SendMessageW(program_window, WM_HOTKEY, kCaptureHotKeyId, 0);
    GdiFlush();
    times.push_back(bench::Now() - start);
    const HWND frozen = FindWindowW(L"FenwispForm", L"画面の切り取り");
    // The first capture also loads what a later one finds loaded (the
    // font, the window class, the display's buffers).
    if (run < 2) held[run] = (bench::ResidentKiB(false) - before) / 1024.0;
    if (frozen) SendMessageW(frozen, WM_KEYDOWN, VK_ESCAPE, 0);
    // The window's end reaches the display a moment later.
    for (const double end = bench::Now() + 200; bench::Now() < end;) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      Sleep(10);
    }
    if (run < 2) after[run] = (bench::ResidentKiB(false) - before) / 1024.0;
  }
  std::sort(times.begin(), times.end());
  const double ms = times[times.size() / 2];
  const std::string bare = bench::RunBeside("bare_capture.exe", "").value_or("");
  const char* bare_ms = std::strstr(bare.c_str(), "ms=");
  const char* bare_mib = std::strstr(bare.c_str(), "mib=");
  std::printf("A %d x %d virtual screen (%.1f MiB of 32-bit pixels)\n", width, height, screen_mib);
  std::printf("  hot key to the frozen screen shown: Fenwisp %.2f ms", ms);
  if (bare_ms) {
    const double b = std::atof(bare_ms + 3);
    std::printf(", bare %.2f ms, %.2fx (goal: at most 1.5x)\n", b, b > 0 ? ms / b : 0.0);
  } else {
    std::printf(", bare not run\n");
  }
  for (int run = 0; run < 2; ++run) {
    std::printf("  %s capture, held while it is up: %.1f MiB, %.2f screens (goal: at most 2); after it ended: %.1f MiB\n",
                run == 0 ? "first" : "second", held[run], held[run] / screen_mib, after[run]);
  }
  if (bare_mib) std::printf("  bare, held while it is up (its second run): %.1f MiB\n", std::atof(bare_mib + 4));
  form->Destroy();
  return 0;
}
