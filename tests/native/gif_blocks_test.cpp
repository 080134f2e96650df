/*
 * Builds small GIF files from byte strings and checks how far FindWholeFrames can follow them. The
 * header, control and image pieces are joined, cut short or altered, and Find passes the bytes on.
 * The result gives the length up to the last whole frame, the number of such frames, whether the
 * file was cut, and whether a frame sets a transparent colour.
 */
#include "core/gif_blocks.h"

#include <gtest/gtest.h>

#include <string>

namespace fenwisp::gif {
namespace {

// A 2 x 1 GIF89a with a global table of 2 colours and two frames, each
// behind a graphic control extension.
const std::string kHeader = std::string("GIF89a\x02\x00\x01\x00\x80\x00\x00", 13) + std::string(6, '\x10');
// The length is passed explicitly because the bytes hold zeros, at which a plain literal would
// end. Byte 3 is the packed field that the transparency test changes.
const std::string kControl("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8);
// Ten bytes of descriptor, then the code size, one sub-block of two bytes and the zero that ends
// the data. A frame is whole only with that last zero.
const std::string kImage = std::string("\x2C\x00\x00\x00\x00\x02\x00\x01\x00\x00", 10) +
                           std::string("\x02\x02\x4C\x01\x00", 5);

WholeFrames Find(const std::string& bytes) {
  return FindWholeFrames(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// The header takes 19 bytes, a control 8 and an image 15, so the first frame ends at 42 and the
// second at 65. The length leaves out the trailer, and a missing trailer alone sets cut though
// both frames are whole. A control with no image after it does not move the end.
TEST(FindWholeFrames, FindsWhereTheLastWholeFrameEnds) {
  const std::string first = kHeader + kControl + kImage;
  const std::string both = first + kControl + kImage;
  const struct {
    const char* what;
    std::string bytes;
    std::size_t length;
    int frames;
    bool cut;
  } cases[] = {
      {"a whole file", both + "\x3B", both.size(), 2, false},
      {"no trailer", both, both.size(), 2, true},
      {"cut in the second frame's data", both.substr(0, both.size() - 2), first.size(), 1, true},
      {"cut in the second frame's descriptor", first + kControl + kImage.substr(0, 6), first.size(), 1, true},
      {"cut after the second frame's control", first + kControl, first.size(), 1, true},
      {"cut in the first frame", first.substr(0, first.size() - 1), 0, 0, true},
      {"cut in the colour table", kHeader.substr(0, 15), 0, 0, true},
      {"a byte no block begins with", first + "\x99" + kImage + "\x3B", first.size(), 1, true},
      {"not a GIF", "BM" + both, 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const WholeFrames whole = Find(c.bytes);
    EXPECT_EQ(whole.length, c.length);
    EXPECT_EQ(whole.frames, c.frames);
    EXPECT_EQ(whole.cut, c.cut);
  }
}

// The flag is the lowest bit of the packed field, and one frame with it is enough, whichever it
// is. The colour index stays 0 throughout, so the index by itself must not count.
TEST(FindWholeFrames, TellsWhetherAFrameSetsATransparentColour) {
  std::string transparent = kControl;
  transparent[3] = '\x01';  // the packed field's transparency flag
  std::string disposal_only = kControl;
  disposal_only[3] = '\x08';  // restore to background, no transparent colour
  const struct {
    const char* what;
    std::string bytes;
    bool want;
  } cases[] = {
      {"no frame sets one", kHeader + kControl + kImage + kControl + kImage + "\x3B", false},
      {"the second frame sets one", kHeader + kControl + kImage + transparent + kImage + "\x3B", true},
      {"the first frame sets one", kHeader + transparent + kImage + kControl + kImage + "\x3B", true},
      {"a disposal alone is none", kHeader + disposal_only + kImage + "\x3B", false},
      {"no control at all", kHeader + kImage + kImage + "\x3B", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Find(c.bytes).transparent_colour, c.want);
  }
}

TEST(FindWholeFrames, SkipsALocalColourTable) {
  std::string image = kImage;
  image[9] = '\x80';  // a local table of 2 colours
  // A local table sits between the ten-byte descriptor and the code size, hence position 10. If
  // its 6 bytes were not skipped, the first 0x20 would be taken for the code size.
  image.insert(10, std::string(6, '\x20'));
  const std::string bytes = kHeader + image + "\x3B";
  const WholeFrames whole = Find(bytes);
  EXPECT_EQ(whole.frames, 1);
  EXPECT_EQ(whole.length, bytes.size() - 1);
  EXPECT_FALSE(whole.cut);
}

}  // namespace
}  // namespace fenwisp::gif
