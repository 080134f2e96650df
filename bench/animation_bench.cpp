// The cost of one frame of an animated GIF, as the photo window pays it:
// decoding and composing the frame on the canvas, then showing the canvas
// as a layered window's own picture. For a 320 x 240 animation of ten
// full-size frames (each pixel changes every frame), and a 640 x 480 one,
// the size the same window has at 200 % (the resampling between is not
// counted). Prints the median of many frames; never fails.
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
#include "picture/bitmap.h"
#include "tests/win/gif_files.h"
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

// A borderless layered window showing the canvas with its own alpha, as the
// photo window does with the see-through option on.
class Stage : public fenwisp::Form {
 public:
  Stage() : Form(Design()) {}

 private:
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

void Measure(int width, int height, const char* label) {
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
  stage.SetOutlinePicture(picture.Handle());
  std::vector<double> compose, show;
  for (int i = 1; i <= 200; ++i) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    const double t0 = Now();
    animation->DrawFrame(i % animation->FrameCount());
    const double t1 = Now();
    stage.PictureChanged();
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
  Measure(320, 240, "320 x 240 at 100 %");
  Measure(640, 480, "640 x 480 (320 x 240 at 200 %)");
  return 0;
}
