// The photo's orientation: the 回転と反転 commands from each of the eight
// orientations, the form ROTATE and FLIP keep them in, and the pixels
// turned into place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/orientation.h"
#include "settings/setting_rules.h"

namespace fenwisp {
namespace {

// Each command from each orientation, as the settings file has them before
// and after ("" for a key that is absent).
TEST(TurnedOrientation, EachCommandFromEachOfTheEightStatesIsSavedInOneForm) {
  using C = TurnCommand;
  // A state means turn right first, then mirror left to right. On a mirrored picture a right turn
  // therefore counts down: ROTATE=90 FLIP=1 goes to no ROTATE at all, and from there to 270. The
  // left-right mirror changes FLIP alone. The top-bottom one changes FLIP and adds 180, so 270
  // becomes 450, which is 90.
  const struct {
    const char* rotate;
    const char* flip;
    TurnCommand command;
    const char* rotate_after;
    const char* flip_after;
  } cases[] = {
      {"", "", C::kRight, "90", ""},       {"90", "", C::kRight, "180", ""},
      {"180", "", C::kRight, "270", ""},   {"270", "", C::kRight, "", ""},
      {"", "1", C::kRight, "270", "1"},    {"90", "1", C::kRight, "", "1"},
      {"180", "1", C::kRight, "90", "1"},  {"270", "1", C::kRight, "180", "1"},

      {"", "", C::kLeft, "270", ""},       {"90", "", C::kLeft, "", ""},
      {"180", "", C::kLeft, "90", ""},     {"270", "", C::kLeft, "180", ""},
      {"", "1", C::kLeft, "90", "1"},      {"90", "1", C::kLeft, "180", "1"},
      {"180", "1", C::kLeft, "270", "1"},  {"270", "1", C::kLeft, "", "1"},

      {"", "", C::kMirrorLeftRight, "", "1"},      {"90", "", C::kMirrorLeftRight, "90", "1"},
      {"180", "", C::kMirrorLeftRight, "180", "1"}, {"270", "", C::kMirrorLeftRight, "270", "1"},
      {"", "1", C::kMirrorLeftRight, "", ""},      {"90", "1", C::kMirrorLeftRight, "90", ""},
      {"180", "1", C::kMirrorLeftRight, "180", ""}, {"270", "1", C::kMirrorLeftRight, "270", ""},

      // Upside down is a mirror image turned half round: one form for both.
      {"", "", C::kMirrorTopBottom, "180", "1"},   {"90", "", C::kMirrorTopBottom, "270", "1"},
      {"180", "", C::kMirrorTopBottom, "", "1"},   {"270", "", C::kMirrorTopBottom, "90", "1"},
      {"", "1", C::kMirrorTopBottom, "180", ""},   {"90", "1", C::kMirrorTopBottom, "270", ""},
      {"180", "1", C::kMirrorTopBottom, "", ""},   {"270", "1", C::kMirrorTopBottom, "90", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("ROTATE=") + c.rotate + " FLIP=" + c.flip + " command " +
                 std::to_string(static_cast<int>(c.command)));
    // The texts are read, turned and written back in one go, so a row fails if reading, turning or
    // writing disagrees with the table.
    const Orientation after = Turned(ReadOrientationSetting(c.rotate, c.flip), c.command);
    EXPECT_EQ(RotateText(after).value_or(""), c.rotate_after);
    EXPECT_EQ(FlipText(after).value_or(""), c.flip_after);
  }
}

// Only exactly 90, 180 and 270 turn the picture. Multiples outside that range are not wrapped:
// 360, 450 and -90 all read as no turn. Hexadecimal is accepted with either prefix, so $5A is 5 *
// 16 + 10 = 90.
TEST(ReadOrientationSetting, ByTheIntegerRuleOtherValuesReadAsZero) {
  const struct {
    const char* text;
    int quarter_turns;
  } rotations[] = {
      {"90", 1}, {"180", 2}, {"270", 3}, {"$5A", 1}, {"0x5a", 1}, {"+180", 2}, {"0", 0},
      {"", 0},   {"360", 0}, {"-90", 0}, {"45", 0},  {"450", 0},  {"90.0", 0}, {"ninety", 0},
  };
  for (const auto& c : rotations) {
    SCOPED_TRACE(std::string("ROTATE=") + c.text);
    EXPECT_EQ(ReadOrientationSetting(c.text, "").quarter_turns, c.quarter_turns);
    EXPECT_FALSE(ReadOrientationSetting(c.text, "").mirrored);
  }
  const struct {
    const char* text;
    bool mirrored;
  } flips[] = {
      {"1", true}, {"$1", true}, {"0x1", true}, {"+1", true}, {"0", false},
      {"", false}, {"2", false}, {"-1", false}, {"yes", false}, {"$FFFFFFFF", false},
  };
  for (const auto& c : flips) {
    SCOPED_TRACE(std::string("FLIP=") + c.text);
    // ROTATE is 180 throughout, to show that a FLIP value that is not understood leaves the
    // rotation as it was.
    EXPECT_EQ(ReadOrientationSetting("180", c.text), (Orientation{2, c.mirrored}));
  }
}

// The value must equal 1 in one of the integer forms; 2 and -1 are off, so this is not a test for
// nonzero.
TEST(ReadHideFullScreenSetting, OnlyOneIsOn) {
  const struct {
    const char* text;
    bool on;
  } cases[] = {{"1", true}, {"$1", true}, {"0x01", true}, {"0", false},
               {"", false}, {"2", false}, {"-1", false},  {"on", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadHideFullScreenSetting(c.text), c.on);
  }
}

// Pictures as rows of letters, one letter a pixel.
using Grid = std::vector<std::string>;

// Runs TurnPixels over a whole picture with each letter's character code as the pixel, so a wrong
// place shows up as a wrong letter. The grid needs at least one row, and its rows must be equally
// long, since the width is taken from the first.
Grid TurnedGrid(Orientation o, const Grid& grid) {
  const int w = static_cast<int>(grid[0].size()), h = static_cast<int>(grid.size());
  std::vector<std::uint32_t> source, turned(static_cast<std::size_t>(w) * h, 0);
  for (const std::string& row : grid) source.insert(source.end(), row.begin(), row.end());
  TurnPixels(o, source.data(), w, h, {0, 0, w, h}, turned.data());
  // An odd number of quarter turns makes a 3 x 2 picture 2 wide and 3 high, so the output has to
  // be cut into rows of the new width.
  const int tw = o.SwapsSides() ? h : w;
  Grid out;
  for (std::size_t at = 0; at < turned.size(); at += static_cast<std::size_t>(tw)) {
    out.emplace_back(turned.begin() + static_cast<std::ptrdiff_t>(at),
                     turned.begin() + static_cast<std::ptrdiff_t>(at) + tw);
  }
  return out;
}

// What the eye sees the commands do, written out plainly.
Grid QuarterRight(const Grid& g) {
  // Column x becomes row x, read from the bottom up. For "abc" over "def", column 0 gives "da".
  Grid out(g[0].size(), std::string(g.size(), ' '));
  for (std::size_t y = 0; y < g.size(); ++y) {
    for (std::size_t x = 0; x < g[0].size(); ++x) out[x][g.size() - 1 - y] = g[y][x];
  }
  return out;
}
Grid MirrorLeftRight(Grid g) {
  // The iterator form of assign goes through a temporary string, so a row can be its own source.
  for (std::string& row : g) row.assign(row.rbegin(), row.rend());
  return g;
}
Grid MirrorTopBottom(const Grid& g) { return Grid(g.rbegin(), g.rend()); }
// Gives the expected picture without using Turned or TurnPixels, so that it can check both. A left
// turn is made of three right ones, 270 degrees.
Grid Seen(TurnCommand command, const Grid& g) {
  switch (command) {
    case TurnCommand::kRight: return QuarterRight(g);
    case TurnCommand::kLeft: return QuarterRight(QuarterRight(QuarterRight(g)));
    case TurnCommand::kMirrorLeftRight: return MirrorLeftRight(g);
    case TurnCommand::kMirrorTopBottom: return MirrorTopBottom(g);
  }
  return g;
}

// The sides differ and no letter repeats, so swapped sides or a mirror image cannot pass for the
// right result.
const Grid kPicture = {"abc", "def"};

TEST(TurnPixels, EachOrientationPutsEveryPixelInItsPlace) {
  // The mirrored states show the order of the two steps. For {1, true} the right turn gives "da",
  // "eb", "fc", and reversing each row gives "ad", "be", "cf". Mirroring first would give "fc",
  // "eb", "da", which is {3, true}.
  const struct {
    Orientation orientation;
    Grid turned;
  } cases[] = {
      {{0, false}, {"abc", "def"}},      {{1, false}, {"da", "eb", "fc"}},
      {{2, false}, {"fed", "cba"}},      {{3, false}, {"cf", "be", "ad"}},
      {{0, true}, {"cba", "fed"}},       {{1, true}, {"ad", "be", "cf"}},
      {{2, true}, {"def", "abc"}},       {{3, true}, {"fc", "eb", "da"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.orientation.quarter_turns) + (c.orientation.mirrored ? " mirrored" : ""));
    EXPECT_EQ(TurnedGrid(c.orientation, kPicture), c.turned);
  }
}

// The table's states turn the pixels as the commands are seen to: every
// command from every state, on a picture where no two pixels are alike.
TEST(TurnPixels, TheStateACommandGivesShowsWhatTheCommandDoesOnScreen) {
  const Grid picture = {"abcd", "efgh", "ijkl"};
  for (int turns = 0; turns < 4; ++turns) {
    for (const bool mirrored : {false, true}) {
      const Orientation now{turns, mirrored};
      for (const TurnCommand command : {TurnCommand::kRight, TurnCommand::kLeft, TurnCommand::kMirrorLeftRight,
                                        TurnCommand::kMirrorTopBottom}) {
        SCOPED_TRACE(std::to_string(turns) + (mirrored ? " mirrored, command " : ", command ") +
                     std::to_string(static_cast<int>(command)));
        // The left side turns the original once, by the state the command leads to. The right side
        // applies the command to the picture as the current state shows it. They agree only if
        // Turned combines the two steps correctly.
        EXPECT_EQ(TurnedGrid(Turned(now, command), picture), Seen(command, TurnedGrid(now, picture)));
      }
    }
  }
}

// A part turned alone lands where the whole picture's turn puts it, inside
// the part TurnedPart names, and writes nothing else.
TEST(TurnPixels, APartLandsInsideItsTurnedPartAndNowhereElse) {
  const int w = 5, h = 3;
  std::vector<std::uint32_t> source(w * h);
  // Every pixel gets its own nonzero value, so 0 in an output can only mean that nothing was
  // written there.
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = 0xFF000000u | static_cast<std::uint32_t>(i + 1);
  // Right and bottom are exclusive: {4, 2, 5, 3} is just the last pixel, and {2, 1, 2, 3} has no
  // width, so nothing may be written for it.
  const PixelRect parts[] = {{1, 0, 3, 2}, {4, 2, 5, 3}, {0, 1, 5, 2}, {0, 0, 5, 3}, {2, 1, 2, 3}};
  for (int turns = 0; turns < 4; ++turns) {
    for (const bool mirrored : {false, true}) {
      const Orientation o{turns, mirrored};
      const int tw = o.SwapsSides() ? h : w;
      std::vector<std::uint32_t> whole(source.size());
      TurnPixels(o, source.data(), w, h, {0, 0, w, h}, whole.data());
      for (const PixelRect& part : parts) {
        SCOPED_TRACE(std::to_string(turns) + (mirrored ? " mirrored, part " : ", part ") +
                     std::to_string(part.left) + "," + std::to_string(part.top) + "-" +
                     std::to_string(part.right) + "," + std::to_string(part.bottom));
        std::vector<std::uint32_t> turned(source.size(), 0);
        // The source pointer starts at the part's top row, not at the picture's first pixel, and
        // left is not added to it: for a top of 2 it is 10 pixels in. The output, by contrast, is
        // the whole turned picture.
        TurnPixels(o, source.data() + part.top * w, w, h, part, turned.data());
        // The rectangle is in the turned picture's coordinates. One right turn takes the last
        // pixel, {4, 2, 5, 3}, to column 3 - 1 - 2 = 0 and row 4, which is {0, 4, 1, 5}.
        const PixelRect there = TurnedPart(o, w, h, part);
        const int area = (part.right - part.left) * (part.bottom - part.top);
        EXPECT_EQ((there.right - there.left) * (there.bottom - there.top), area);
        int written = 0;
        for (int y = 0; y < (o.SwapsSides() ? w : h); ++y) {
          for (int x = 0; x < tw; ++x) {
            const std::uint32_t pixel = turned[static_cast<std::size_t>(y * tw + x)];
            const bool inside = x >= there.left && x < there.right && y >= there.top && y < there.bottom;
            EXPECT_EQ(pixel, inside ? whole[static_cast<std::size_t>(y * tw + x)] : 0u) << x << "," << y;
            written += pixel != 0;
          }
        }
        // A pixel left out of both the whole turn and the part's turn would be 0 in each and pass
        // the comparison above; this count catches it.
        EXPECT_EQ(written, area);
      }
    }
  }
}

}  // namespace
}  // namespace fenwisp
