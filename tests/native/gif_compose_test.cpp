/*
 * Plays short frame sequences on a 4 x 3 canvas and compares what is shown after each frame,
 * written as letters. Play turns each FrameCase into a Frame, draws it with one Composer that
 * lives for the whole sequence, and checks the two rectangles Draw reports against a copy of the
 * canvas taken before. The tests then compare either the pictures or the rectangles themselves.
 * The sequence matters, since a frame's disposal takes effect when the next one is drawn.
 */
#include "core/gif_compose.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace fenwisp::gif {
namespace {

// Palette indices 0 to 3 are written R, G, B, W in the tables below; the
// canvas reads back '.' where it is transparent.
const std::uint32_t kPalette[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
// The position of a letter is its palette index, so the order must match kPalette.
constexpr char kNames[] = "RGBW";

// One frame as a table row. The rectangle may reach past the canvas or be empty, but the pixels
// must fill width x height, since Play uses the width as the stride.
struct FrameCase {
  int left, top, width, height;
  Disposal disposal;
  int transparent;     // index, or -1
  std::string pixels;  // rows of R/G/B/W (or 'x' for index 9, past the palette)
};

// The '|' between rows is for the reader and yields no index, so "GG|GG" gives four values in a
// row.
std::vector<std::uint8_t> Indices(const std::string& pixels) {
  std::vector<std::uint8_t> out;
  for (char c : pixels) {
    if (c == '|') continue;
    const char* at = std::strchr(kNames, c);
    // For 'x' strchr finds nothing and returns null; the test for 'x' comes first so that the
    // subtraction is not reached with it. Index 9 lies past the palette size of 4 that Play sets.
    out.push_back(c == 'x' ? 9 : static_cast<std::uint8_t>(at - kNames));
  }
  return out;
}

// The canvas as rows of letters split by '|'.
std::string Show(const std::vector<std::uint32_t>& canvas, int width) {
  std::string out;
  for (std::size_t i = 0; i < canvas.size(); ++i) {
    if (i > 0 && i % width == 0) out += '|';
    // A drawn pixel is the palette colour with full alpha, so red reads 0xFFFF0000, while a
    // cleared one is 0 as a whole. Any other value stays '?' and fails the comparison.
    const std::uint32_t p = canvas[i];
    char c = '?';
    if (p == 0) c = '.';
    for (int k = 0; k < 4; ++k) {
      if (p == (kPalette[k] | 0xFF000000u)) c = kNames[k];
    }
    out += c;
  }
  return out;
}

// The part a Draw said had changed, as "left,top-right,bottom".
std::string Area(const Composer::Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// Draws the frames in turn on a 4 x 3 canvas; the canvas after each. Every
// pixel a frame changed must lie in the part its Draw reports as changed,
// and in the part it reports as differing, which lies in the first;
// `areas` gets the parts changed, `differing` those differing.
std::vector<std::string> Play(const std::vector<FrameCase>& frames, int first_again = -1,
                              std::vector<std::string>* areas = nullptr,
                              std::vector<std::string>* differing = nullptr) {
  // The canvas starts with a value that is neither clear nor a palette colour. A first frame that
  // did not clear all of it would leave '?' in the picture.
  std::vector<std::uint32_t> canvas(4 * 3, 0x12345678u);
  // The composer draws straight into this vector's memory, so the vector must not be resized while
  // frames are played. One composer serves all frames because it has to remember the last one's
  // disposal.
  Composer composer(canvas.data(), 4, 3);
  std::vector<std::string> shown;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const FrameCase& f = frames[i];
    // Lives for one turn of the loop, so the pointer the frame gets from it holds for this Draw
    // alone.
    const std::vector<std::uint8_t> indices = Indices(f.pixels);
    Frame frame;
    frame.left = f.left;
    frame.top = f.top;
    frame.width = f.width;
    frame.height = f.height;
    frame.disposal = f.disposal;
    frame.transparent_index = f.transparent;
    frame.indices = indices.data();
    frame.stride = f.width;
    frame.palette = kPalette;
    frame.palette_size = 4;
    const std::vector<std::uint32_t> before = canvas;
    Composer::Rect differs;
    // Index 0 always starts a loop, and first_again marks one more frame as such a start; its
    // default of -1 matches no index. The second rectangle comes back through differs.
    const Composer::Rect changed = composer.Draw(frame, i == 0 || static_cast<int>(i) == first_again, differs);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 4; ++x) {
        const bool inside = x >= changed.left && x < changed.right && y >= changed.top && y < changed.bottom;
        // Tests one direction only: a pixel outside the rectangle must be unchanged, but one
        // inside may be unchanged too. That the rectangles are no larger than needed is left to
        // the tests that compare them.
        EXPECT_TRUE(inside || canvas[y * 4 + x] == before[y * 4 + x])
            << "frame " << i << " changed (" << x << ", " << y << ") outside " << Area(changed);
        const bool differing = x >= differs.left && x < differs.right && y >= differs.top && y < differs.bottom;
        EXPECT_TRUE(differing || canvas[y * 4 + x] == before[y * 4 + x])
            << "frame " << i << " changed (" << x << ", " << y << ") outside " << Area(differs);
      }
    }
    // An empty rectangle has no edges worth comparing, so it counts as lying inside the other.
    EXPECT_TRUE(differs.Empty() || (differs.left >= changed.left && differs.top >= changed.top &&
                                    differs.right <= changed.right && differs.bottom <= changed.bottom))
        << "frame " << i << " differs in " << Area(differs) << " beyond " << Area(changed);
    if (areas) areas->push_back(Area(changed));
    // Only this list writes "none" for an empty rectangle; the areas list keeps the numbers, as in
    // "0,0-0,0".
    if (differing) differing->push_back(differs.Empty() ? "none" : Area(differs));
    shown.push_back(Show(canvas, 4));
  }
  return shown;
}

constexpr Disposal kNone = Disposal::kNone;
constexpr Disposal kLeave = Disposal::kLeave;
constexpr Disposal kBackground = Disposal::kBackground;
constexpr Disposal kPrevious = Disposal::kPrevious;

// Each string is the canvas right after its frame, before that frame is disposed of. In the
// background case the green 2 x 2 block is still there in the second string and turns to dots in
// the third, where B is drawn as well. For the cut frame at (2, 1), two columns and two rows of
// its 4 x 3 fit, which leaves "GB" and "BW".
TEST(GifComposer, DrawsEachFrameAtItsOffsetAfterDisposingOfTheOneBefore) {
  const struct {
    const char* what;
    std::vector<FrameCase> frames;
    std::vector<std::string> want;
  } cases[] = {
      {"a first frame smaller than the canvas leaves the rest transparent",
       {{1, 1, 2, 1, kNone, -1, "RG"}},
       {"....|.RG.|...."}},
      {"none: the frame stays under the next",
       {{0, 0, 4, 3, kNone, -1, "RRRR|RRRR|RRRR"}, {1, 1, 2, 1, kNone, -1, "GG"},
        {0, 0, 1, 1, kNone, -1, "B"}},
       {"RRRR|RRRR|RRRR", "RRRR|RGGR|RRRR", "BRRR|RGGR|RRRR"}},
      {"leave: the frame stays under the next",
       {{0, 0, 4, 3, kLeave, -1, "RRRR|RRRR|RRRR"}, {1, 1, 2, 1, kLeave, -1, "GG"},
        {3, 2, 1, 1, kLeave, -1, "B"}},
       {"RRRR|RRRR|RRRR", "RRRR|RGGR|RRRR", "RRRR|RGGR|RRRB"}},
      {"background: the frame's rectangle becomes transparent, not the frame before",
       {{0, 0, 4, 3, kNone, -1, "RRRR|RRRR|RRRR"}, {1, 0, 2, 2, kBackground, -1, "GG|GG"},
        {0, 2, 1, 1, kNone, -1, "B"}},
       {"RRRR|RRRR|RRRR", "RGGR|RGGR|RRRR", "R..R|R..R|BRRR"}},
      {"previous: the frame's rectangle is put back as it was",
       {{0, 0, 4, 3, kNone, -1, "RRRR|RRRR|RRRR"}, {1, 1, 2, 1, kLeave, -1, "WW"},
        {0, 1, 3, 2, kPrevious, -1, "GGG|GGG"}, {3, 0, 1, 1, kNone, -1, "B"}},
       {"RRRR|RRRR|RRRR", "RRRR|RWWR|RRRR", "RRRR|GGGR|GGGR", "RRRB|RWWR|RRRR"}},
      {"previous on the first frame puts back the cleared canvas",
       {{0, 0, 2, 1, kPrevious, -1, "GG"}, {2, 2, 1, 1, kNone, -1, "B"}},
       {"GG..|....|....", "....|....|..B."}},
      {"two previous frames in a row go back to what was before the first",
       {{0, 0, 4, 3, kNone, -1, "RRRR|RRRR|RRRR"}, {0, 0, 2, 1, kPrevious, -1, "GG"},
        {1, 0, 2, 1, kPrevious, -1, "BB"}, {3, 2, 1, 1, kNone, -1, "W"}},
       {"RRRR|RRRR|RRRR", "GGRR|RRRR|RRRR", "RBBR|RRRR|RRRR", "RRRR|RRRR|RRRW"}},
      {"the transparent index leaves the canvas as it is",
       {{0, 0, 4, 3, kNone, -1, "RRRR|RRRR|RRRR"}, {0, 0, 4, 2, kNone, 3, "GWWG|WBBW"}},
       {"RRRR|RRRR|RRRR", "GRRG|RBBR|RRRR"}},
      {"a transparent first frame shows the cleared canvas through",
       {{0, 0, 4, 1, kNone, 0, "RGRB"}},
       {".G.B|....|...."}},
      {"an index past the palette is not drawn",
       {{0, 0, 4, 3, kNone, -1, "RRRR|RRRR|RRRR"}, {0, 0, 2, 1, kNone, -1, "xG"}},
       {"RRRR|RRRR|RRRR", "RGRR|RRRR|RRRR"}},
      {"a frame larger than the canvas is cut to it",
       {{2, 1, 4, 3, kBackground, -1, "GBWR|BWRG|WRGB"}, {0, 0, 1, 1, kNone, -1, "R"}},
       {"....|..GB|..BW", "R...|....|...."}},
      {"a frame wholly outside the canvas draws nothing",
       {{0, 0, 4, 3, kNone, -1, "RRRR|RRRR|RRRR"}, {4, 0, 1, 1, kBackground, -1, "G"},
        {0, 0, 1, 1, kNone, -1, "B"}},
       {"RRRR|RRRR|RRRR", "RRRR|RRRR|RRRR", "BRRR|RRRR|RRRR"}},
      {"the undefined disposals act as none",
       {{0, 0, 1, 1, DisposalFromField(5), -1, "G"}, {1, 0, 1, 1, kNone, -1, "B"}},
       {"G...|....|....", "GB..|....|...."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Play(c.frames), c.want);
  }
}

// No more than what changed: the frame's rectangle, with the one before
// it where that was cleared or put back; the whole canvas for a first frame.
TEST(GifComposer, ReportsOnlyThePartThatMayHaveChanged) {
  // The fourth frame covers 0,0-1,1 and the third, cleared first, covered 2,2-4,3; one rectangle
  // around both is the whole canvas. The fifth at 3,0 joins the put-back 0,0-1,1 to 0,0-4,1. The
  // last lies outside and follows a frame that stays, so nothing is reported.
  std::vector<std::string> areas;
  Play({{1, 1, 2, 1, kNone, -1, "RG"},
        {0, 0, 1, 1, kLeave, -1, "B"},
        {2, 2, 2, 1, kBackground, -1, "WW"},
        {0, 0, 1, 1, kPrevious, -1, "G"},
        {3, 0, 1, 1, kNone, -1, "R"},
        {5, 5, 1, 1, kNone, -1, "R"}},
       -1, &areas);
  EXPECT_EQ(areas, (std::vector<std::string>{"0,0-4,3", "0,0-1,1", "2,2-4,3", "0,0-4,3", "0,0-4,1", "0,0-0,0"}));
}

// A loop's first frame differs from the loop's last only where a pixel
// does; any other frame in all it may have changed.
TEST(GifComposer, ReportsWhereALoopsFirstFrameDiffersFromTheLastOne) {
  // Covers the whole canvas, so drawing it again at a loop's start leaves no cleared pixel, and
  // only what was drawn over it can differ.
  const FrameCase background{0, 0, 4, 3, kNone, -1, "RRRR|RRRR|RRRR"};
  const struct {
    const char* what;
    std::vector<FrameCase> frames;
    // The index of the frame drawn as the start of the next loop, here the last in each row.
    int first_again;
    // Taking the row with frames put back: G at 0,0 is restored when B is drawn at 3,2, so the
    // canvas differs from the background in B's pixel alone and the new loop gives 3,2-4,3. With
    // the smaller first frame, the two red pixels in the middle stay the same, yet the rectangle
    // around the cleared rest is the whole canvas.
    std::vector<std::string> want;
  } cases[] = {
      {"the whole picture again, where a figure was drawn over it",
       {background, {1, 1, 2, 1, kNone, -1, "GB"}, background},
       2,
       {"0,0-4,3", "1,1-3,2", "1,1-3,2"}},
      {"the same picture again: nothing", {background, background}, 1, {"0,0-4,3", "none"}},
      {"after frames put back, where the last one stays",
       {background, {0, 0, 1, 1, kPrevious, -1, "G"}, {3, 2, 1, 1, kNone, -1, "B"}, background},
       3,
       {"0,0-4,3", "0,0-1,1", "0,0-4,3", "3,2-4,3"}},
      {"a smaller first frame: the cleared rest differs where it was drawn",
       {background, {1, 1, 2, 1, kNone, -1, "RR"}},
       1,
       {"0,0-4,3", "0,0-4,3"}},
      {"a transparent first frame over a transparent canvas",
       {{0, 1, 4, 1, kNone, 0, "RRRR"}, {0, 1, 4, 1, kNone, 0, "RGRR"}},
       1,
       {"0,0-4,3", "1,1-2,2"}},
      {"a first frame of no columns clears what was drawn",
       {background, {1, 0, 0, 2, kNone, -1, ""}},
       1,
       {"0,0-4,3", "0,0-4,3"}},
      {"an empty first frame clears what was drawn",
       {{1, 0, 1, 1, kNone, -1, "B"}, {5, 5, 1, 1, kNone, -1, "G"}},
       1,
       {"0,0-4,3", "1,0-2,1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> differing;
    Play(c.frames, c.first_again, nullptr, &differing);
    EXPECT_EQ(differing, c.want);
  }
}

// Without the clearing, the third frame would be drawn over the red picture and the green pixel,
// giving "BBRR|RGRR|RRRR".
TEST(GifComposer, EveryLoopStartsFromAClearedCanvas) {
  const std::vector<std::string> shown =
      Play({{0, 0, 4, 3, kNone, -1, "RRRR|RRRR|RRRR"}, {1, 1, 1, 1, kNone, -1, "G"},
            {0, 0, 2, 1, kNone, -1, "BB"}},
           2);
  EXPECT_EQ(shown.back(), "BB..|....|....");
}

// The field has three bits, so values up to 7 can turn up in a file; the undefined ones must give
// a usable disposal, here kNone.
TEST(GifComposer, DisposalFieldValues) {
  EXPECT_EQ(DisposalFromField(0), kNone);
  EXPECT_EQ(DisposalFromField(1), kLeave);
  EXPECT_EQ(DisposalFromField(2), kBackground);
  EXPECT_EQ(DisposalFromField(3), kPrevious);
  EXPECT_EQ(DisposalFromField(7), kNone);
}

}  // namespace
}  // namespace fenwisp::gif
