// The cost of one frame of an animated GIF, as the photo window pays it:
// decoding and composing the frame on the canvas, then showing it. At
// 100 % the window draws the canvas in, shown through its colour key; at
// other scales it hands the system the resampled picture with per-pixel
// alpha, timed here at the size a 320 x 240 animation has at 200 % (the
// resampling between is not counted). Both ways are timed at both sizes.
// Ten full-size frames, each pixel changing every frame. Prints the median
// of many frames; never fails.
//
//   animation_bench.exe                          the frame costs
//   animation_bench.exe --write ANIMATED STILL   writes the 320 x 240
//       animation (10 frames a second, looping) and its first frame alone,
//       for the CPU-time comparison of scripts/bench_animation.py
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/key_colour.h"
#include "picture/bitmap.h"
#include "picture/gif_animation.h"
#include "tests/win/gif_files.h"
#include "win/dib.h"
#include "win/form.h"

namespace {

using fenwisp::Bitmap;
using fenwisp::bench::Now;

// Frame i of n: diagonal bands of the 256 colours, shifted each frame, so
// every pixel changes.
std::string MakeAnimation(int width, int height, int frames) {
  std::vector<std::uint32_t> palette(256);
  for (int i = 0; i < 256; ++i) {
    palette[i] = static_cast<std::uint32_t>((i * 7 & 0xFF) << 16 | (255 - i) << 8 | (i * 3 & 0xFF));
  }
  std::vector<fenwisp::test::GifFramePlan> plans;
  for (int f = 0; f < frames; ++f) {
    fenwisp::test::GifFramePlan plan = fenwisp::test::SolidFrame(0, 0, width, height, 0, 10);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        plan.indices[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>((x + y) / 4 + f * 25);
      }
    }
    plans.push_back(std::move(plan));
  }
  return fenwisp::test::MakeAnimatedGif(width, height, palette, plans, 0);
}

bool Write(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

std::string TempFile(const char* name) {
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  return std::string(dir) + name;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A borderless layered window showing the canvas as the photo window does
// with the see-through option on: with its own alpha, or painted in a key
// colour where it is transparent and shown through the colour key.
class Stage : public fenwisp::Form {
 public:
  Stage() : Form(Design()) {}
  HBITMAP keyed = nullptr;

 private:
  void FormPaint(HDC dc) override {
    if (!keyed) return;
    fenwisp::UniqueMemoryDc source(CreateCompatibleDC(dc));
    fenwisp::SelectGuard select(source.get(), keyed);
    BitBlt(dc, 0, 0, ClientWidth(), ClientHeight(), source.get(), 0, 0, SRCCOPY);
  }

  static fenwisp::FormDesign Design() {
    fenwisp::FormDesign d;
    d.border = fenwisp::BorderStyle::kNone;
    d.client_width = 1;
    d.client_height = 1;
    d.color_key = true;
    d.visible = true;
    return d;
  }
};

void Measure(int width, int height, bool through_key, const char* label) {
  const std::string path = TempFile("fenwisp_animation_bench.gif");
  if (!Write(path, MakeAnimation(width, height, 10))) {
    std::printf("%s: cannot write %s\n", label, path.c_str());
    return;
  }
  Bitmap picture;
  picture.LoadFromFile(path);
  fenwisp::GifAnimation* animation = picture.Animation();
  if (!animation) {
    std::printf("%s: not read as an animation\n", label);
    return;
  }
  Stage stage;
  stage.Create(nullptr);
  std::uint32_t* keyed_pixels = nullptr;
  fenwisp::UniqueBitmap keyed = fenwisp::MakeDib32Section(width, height, keyed_pixels);
  constexpr std::uint32_t kKey = 0x0B1A2C;
  if (through_key) {
    stage.keyed = keyed.get();
    stage.SetClientSize(width, height);
    stage.SetTransparentColorValue(RGB(0x0B, 0x1A, 0x2C));
  } else {
    stage.SetOutlinePicture(picture.Handle());
  }
  std::vector<double> compose, show;
  for (int i = 1; i <= 200; ++i) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    const double t0 = Now();
    animation->DrawFrame(i % animation->FrameCount());
    const double t1 = Now();
    if (through_key) {
      fenwisp::PaintKeyed(animation->Pixels(), keyed_pixels, static_cast<std::size_t>(width) * height, kKey);
      const fenwisp::WindowDc dc(stage.Handle());
      fenwisp::UniqueMemoryDc source(CreateCompatibleDC(dc.get()));
      fenwisp::SelectGuard select(source.get(), keyed.get());
      BitBlt(dc.get(), 0, 0, width, height, source.get(), 0, 0, SRCCOPY);
    } else {
      stage.PictureChanged();
    }
    const double t2 = Now();
    compose.push_back(t1 - t0);
    show.push_back(t2 - t1);
  }
  stage.Destroy();
  DeleteFileA(path.c_str());
  const double c = Median(compose), s = Median(show);
  std::printf("%-34s decode+compose %6.3f ms   show %6.3f ms   frame %6.3f ms\n", label, c, s, c + s);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--write") == 0) {
    const std::string animated = MakeAnimation(320, 240, 10);
    const std::string gif = MakeAnimation(320, 240, 1);
    return Write(argv[2], animated) && Write(argv[3], gif) ? 0 : 1;
  }
  std::printf("One frame of an animated GIF (median of 200 frames, 10 full-size frames):\n");
  Measure(320, 240, true, "320 x 240, through the colour key");
  Measure(320, 240, false, "320 x 240, pixel by pixel");
  Measure(640, 480, true, "640 x 480, through the colour key");
  Measure(640, 480, false, "640 x 480, pixel by pixel");
  std::printf("(at 100 %% the window shows a frame through the colour key; at other\n"
              " scales, as 640 x 480 is 320 x 240 at 200 %%, pixel by pixel)\n");
  return 0;
}
