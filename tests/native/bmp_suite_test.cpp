// The reader against the public BMP suite: good files match their reference
// pictures, bad and truncated ones are rejected or give a sound picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/bmp_reader.h"
#include "tests/native/bmp_test_files.h"

#if FENWISP_HAVE_STB
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include "tests/native/stb_image_quiet.h"
#endif

namespace fenwisp::bmp {
namespace {

using namespace test_files;

// Compares a decoded picture with a reference PNG, pixel for pixel.
void ExpectMatchesPng(const Image& img, const fs::path& png) {
#if FENWISP_HAVE_STB
  int w = 0, h = 0, n = 0;
  unsigned char* ref = stbi_load(png.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(ref, nullptr) << "cannot read " << png;
  std::unique_ptr<unsigned char, void (*)(void*)> hold(ref, stbi_image_free);
  ASSERT_EQ(img.width, w);
  ASSERT_EQ(img.height, h);
  int mismatches = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = ref + (static_cast<std::size_t>(y) * w + x) * 3;
      const std::uint32_t want = (static_cast<std::uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2];
      const std::uint32_t got = img.pixels[static_cast<std::size_t>(y) * w + x];
      if (got != want && ++mismatches <= 5) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << "): got 0x" << std::hex << got << ", want 0x" << want;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
#else
  (void)img;
  (void)png;
#endif
}

TEST(BmpSuite, GoodFilesMatchTheirReferencePictures) {
  ASSERT_SUITE_PRESENT();
  const auto files = BmpFiles(SuiteDir() / "g");
  ASSERT_FALSE(files.empty());
  for (const auto& f : files) {
    SCOPED_TRACE(f.filename().string());
    const Bytes b = ReadFile(f);
    Image img;
    ASSERT_EQ(DecodeBytes(b, img), Status::kOk);
    ExpectMatchesPng(img, fs::path(f).replace_extension(".png"));
  }
#if !FENWISP_HAVE_STB
  FAIL() << "stb/stb_image.h (libstb-dev) was not found at build time: "
            "the files decoded but were not compared with their PNGs";
#endif
}

// The suite's bad files: each is rejected, or gives a sound picture because
// what is wrong with it is a field the reader does not use.
TEST(BmpSuite, BadFilesAreRejectedOrGiveASoundPicture) {
  ASSERT_SUITE_PRESENT();
  // File -> reference picture if it decodes ("" if it must be rejected).
  const std::map<std::string, std::string> expected = {
      {"badbitcount.bmp", ""},
      {"badbitssize.bmp", "g/pal1.png"},  // biSizeImage is not used
      {"baddens1.bmp", "g/pal1.png"},     // pixels per metre are not used
      {"baddens2.bmp", "g/pal1.png"},
      {"badfilesize.bmp", "g/pal1.png"},  // bfSize is not used
      {"badheadersize.bmp", ""},
      {"badpalettesize.bmp", ""},
      {"badplanes.bmp", ""},
      {"badrle.bmp", ""},
      {"badrle4.bmp", ""},
      {"badrle4bis.bmp", ""},
      {"badrle4ter.bmp", ""},
      {"badrlebis.bmp", ""},
      {"badrleter.bmp", ""},
      {"badwidth.bmp", ""},
      {"pal8badindex.bmp", ""},
      {"reallybig.bmp", ""},
      // Masks 8-8-0: red and green as stored, no blue; the suite's own
      // tentative rendering agrees.
      {"rgb16-880.bmp", "b/rgb16-880.png"},
      {"rletopdown.bmp", ""},
      {"shortfile.bmp", ""},
  };
  // Every file listed is there: a suite missing some of them would leave
  // their lines untested.
  for (const auto& [name, picture] : expected) {
    EXPECT_TRUE(fs::is_regular_file(SuiteDir() / "b" / name)) << name << " is missing";
    if (!picture.empty()) {
      EXPECT_TRUE(fs::is_regular_file(SuiteDir() / picture)) << picture << " is missing";
    }
  }
  const auto files = BmpFiles(SuiteDir() / "b");
  ASSERT_FALSE(files.empty());
  for (const auto& f : files) {
    const std::string name = f.filename().string();
    SCOPED_TRACE(name);
    const auto it = expected.find(name);
    ASSERT_NE(it, expected.end()) << "a bad file with no expectation listed here";
    const Bytes b = ReadFile(f);
    Image img;
    const Status s = DecodeBytes(b, img);
    if (it->second.empty()) {
      EXPECT_EQ(s, Status::kInvalid);
      ExpectEmpty(img);
    } else {
      ASSERT_EQ(s, Status::kOk);
      ExpectMatchesPng(img, SuiteDir() / it->second);
    }
  }
}

// Every prefix of every suite file: never a crash or a read past the end, and
// a prefix that decodes at all gives the whole file's picture (only missing
// padding or trailing bytes after the picture may be cut).
TEST(BmpSuite, EveryTruncationIsRejectedOrGivesTheSamePicture) {
  ASSERT_SUITE_PRESENT();
  for (const char* dir : {"g", "b"}) {
    for (const auto& f : BmpFiles(SuiteDir() / dir)) {
      SCOPED_TRACE(f.filename().string());
      const Bytes b = ReadFile(f);
      Image full;
      const Status full_status = DecodeBytes(b, full);
      for (std::size_t len = 0; len < b.size(); ++len) {
        Image img;
        const Status s = DecodePrefix(b, len, img);
        if (s == Status::kOk) {
          ASSERT_EQ(full_status, Status::kOk) << "prefix of " << len << " bytes";
          ASSERT_EQ(Pixels(img), Pixels(full)) << "prefix of " << len << " bytes";
        }
      }
    }
  }
}

}  // namespace
}  // namespace fenwisp::bmp
