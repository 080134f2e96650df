// The cost of one frame of an animated GIF as the photo window pays it, at
// 50, 100, 150 and 200 %: the window is made in a folder of its own with a
// 320 x 240 GIF for its photo and the scale in its settings, and plays it;
// every timer message that brings a frame is timed from its dispatch until
// it returns (decoded, composed and on screen, GDI flushed). Two GIFs:
// ten full-size frames, each pixel changing every frame, and one whose
// frames after the first change a 48 x 48 square alone (a ball moving
// over a still background), where only that part is drawn again. Of that,
// decoding and composing alone, timed on a second copy of the animation,
// and resampling the whole frame. Median of 200 frames at each scale, and
// what that costs at 10 frames a second; prints, never fails.
//
//   animation_bench.exe                          the frame costs
//   animation_bench.exe --write ANIMATED STILL [PART]   writes the 320 x 240
//       animation (10 frames a second, looping) and its first frame alone,
//       and the one that changes a part, for the CPU-time comparison of
//       scripts/bench_animation.py
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "photo_window/main_form.h"
#include "program/program.h"
#include "picture/bitmap.h"
#include "picture/gif_animation.h"
#include "tests/win/gif_files.h"
#include "win/application.h"

using namespace fenwisp;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kFrames = 200;

// Frame i of n: diagonal bands of the 256 colours, shifted each frame, so
// every pixel changes; each frame shown for `delay` hundredths.
std::string MakeAnimation(int width, int height, int frames, int delay) {
  std::vector<std::uint32_t> palette(256);
  for (int i = 0; i < 256; ++i) {
    palette[i] = static_cast<std::uint32_t>((i * 7 & 0xFF) << 16 | (255 - i) << 8 | (i * 3 & 0xFF));
  }
  std::vector<test::GifFramePlan> plans;
  for (int f = 0; f < frames; ++f) {
    test::GifFramePlan plan = test::SolidFrame(0, 0, width, height, 0, delay);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        plan.indices[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>((x + y) / 4 + f * 25);
      }
    }
    plans.push_back(std::move(plan));
  }
  return test::MakeAnimatedGif(width, height, palette, plans, 0);
}

// The same palette's first frame, then `frames - 1` frames of a 48 x 48
// square of one colour each, moving along a row: each changes that square
// and, disposed to the background it covered (put back), the one before.
std::string MakeMovingSquare(int width, int height, int frames, int delay) {
  std::vector<std::uint32_t> palette(256);
  for (int i = 0; i < 256; ++i) {
    palette[i] = static_cast<std::uint32_t>((i * 7 & 0xFF) << 16 | (255 - i) << 8 | (i * 3 & 0xFF));
  }
  std::vector<test::GifFramePlan> plans;
  test::GifFramePlan first = test::SolidFrame(0, 0, width, height, 0, delay);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      first.indices[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>((x + y) / 4);
    }
  }
  plans.push_back(std::move(first));
  constexpr int kSide = 48;
  for (int f = 1; f < frames; ++f) {
    test::GifFramePlan square = test::SolidFrame((width - kSide) * f / frames, (height - kSide) / 2, kSide, kSide,
                                                 static_cast<std::uint8_t>(f * 25), delay);
    square.disposal = 3;
    plans.push_back(std::move(square));
  }
  return test::MakeAnimatedGif(width, height, palette, plans, 0);
}

bool Write(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Decoding and composing alone: the frames drawn one after another on a
// canvas of their own.
double DecodeAndCompose(const std::string& path) {
  Bitmap picture;
  picture.LoadFromFile(path);
  GifAnimation* animation = picture.Animation();
  if (!animation) return 0;
  std::vector<double> times;
  for (int i = 1; i <= kFrames; ++i) {
    const double start = bench::Now();
    animation->DrawFrame(i % animation->FrameCount());
    times.push_back(bench::Now() - start);
  }
  return Median(times);
}

// Resampling alone, of the canvas to its size at `percent`.
double Resampling(const std::string& path, int percent) {
  Bitmap picture;
  picture.LoadFromFile(path);
  const ShownSize size = ScaledSize(picture.Width(), picture.Height(), percent);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(size.width) * size.height);
  std::vector<double> times;
  for (int i = 1; i <= kFrames; ++i) {
    picture.Animation()->DrawFrame(i % picture.Animation()->FrameCount());
    const double start = bench::Now();
    picture.ResampleInto(out.data(), size.width, size.height, false, 0);
    times.push_back(bench::Now() - start);
  }
  return Median(times);
}

// The photo window at `percent` playing the animation in `dir`: the time
// each frame took, from the timer message to the frame on screen. Gives up
// after 30 s (an animation that ended).
std::vector<double> PlayedFrames(const std::string& dir, int percent) {
  const std::string ini = "[WINDOW]\r\nLEFT=0\r\nTOP=0\r\nSCALE=" + std::to_string(percent) + "\r\n";
  Write(dir + "\\Fenwisp.ini", ini);
  TProgram program(dir + "\\Fenwisp.exe");
  auto form = std::make_unique<TMainForm>(program);
  form->Create(App().Handle());
  std::vector<double> times;
  const GifAnimation* animation = form->Photo.Animation();
  const double give_up = bench::Now() + 30000;
  while (animation && form->ScalePercent() == percent && static_cast<int>(times.size()) < kFrames &&
         bench::Now() < give_up) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      const bool timer = msg.message == WM_TIMER && msg.hwnd == form->Handle();
      const int before = animation->Frame();
      const double start = bench::Now();
      DispatchMessageW(&msg);
      GdiFlush();
      const double took = bench::Now() - start;
      if (timer && animation->Frame() != before) times.push_back(took);
    }
  }
  form->Destroy();
  return times;
}

// The frame costs of the GIF at `photo` at each scale, under `title`.
void PrintScales(const std::string& dir, const std::string& photo, const char* title) {
  const double compose = DecodeAndCompose(photo);
  std::printf("%s\n(median of %d frames; decoding and composing alone: %.3f ms):\n", title, kFrames, compose);
  const struct {
    int percent;
    const char* how;
  } scales[] = {
      {100, "through the colour key"},
      {200, "through the colour key, 2 x 2 blocks"},
      {50, "resampled, pixel by pixel"},
      {150, "resampled, pixel by pixel"},
  };
  double natural = 0;
  for (const auto& s : scales) {
    const std::vector<double> times = PlayedFrames(dir, s.percent);
    if (times.empty()) {
      std::printf("  %3d %%: no frame came\n", s.percent);
      continue;
    }
    const double frame = Median(times);
    if (s.percent == 100) natural = frame;
    const double share = frame * 10 / 1000 * 100;  // ten frames in each second
    std::printf("  %3d %% (%3d x %3d) %-38s %6.3f ms a frame, %5.2f %% of a core at 10 a second",
                s.percent, kWidth * s.percent / 100, kHeight * s.percent / 100, s.how, frame, share);
    if (s.percent != 100 && natural > 0) std::printf("   (%.2f x 100 %%)", frame / natural);
    std::printf("\n");
    if (s.percent % 100 != 0) {
      std::printf("%52s resampling the whole frame: %.3f ms\n", "", Resampling(photo, s.percent));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--write") == 0) {
    const std::string animated = MakeAnimation(kWidth, kHeight, 10, 10);
    const std::string still = MakeAnimation(kWidth, kHeight, 1, 10);
    return Write(argv[2], animated) && Write(argv[3], still) &&
                   (argc == 4 || Write(argv[4], MakeMovingSquare(kWidth, kHeight, 10, 10)))
               ? 0
               : 1;
  }
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string dir = std::string(temp) + "fenwisp-animation-bench";
  CreateDirectoryA(dir.c_str(), nullptr);
  App().SetTitle("Fenwisp");
  App().Initialize();
  // 20 ms frames: 200 of them in a few seconds at each scale.
  const std::string photo = dir + "\\Fenwisp.bmp";
  const struct {
    std::string gif;
    const char* title;
  } gifs[] = {
      {MakeAnimation(kWidth, kHeight, 10, 2),
       "One frame of a 320 x 240 animated GIF whose every pixel changes, in the photo window,\n"
       "from the timer to the frame on screen"},
      {MakeMovingSquare(kWidth, kHeight, 10, 2),
       "One frame of a 320 x 240 animated GIF whose frames change a 48 x 48 square (the first\n"
       "frame of each loop the whole), from the timer to the frame on screen"},
  };
  for (const auto& g : gifs) {
    if (!Write(photo, g.gif)) {
      std::printf("cannot write %s\n", photo.c_str());
      return 0;
    }
    PrintScales(dir, photo, g.title);
  }
  std::printf("(goal: 200 %% at most 2 x 100 %%)\n");
  DeleteFileA(photo.c_str());
  DeleteFileA((dir + "\\Fenwisp.ini").c_str());
  RemoveDirectoryA(dir.c_str());
  return 0;
}
