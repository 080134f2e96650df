// Photos at the limits of a 32-bit process: too large to hold, or met with
// no memory left, they say that memory ran out, not that the file is bad,
// and otherwise fail as any load does.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "photo_window/main_form.h"
#include "win/application.h"
#include "core/error.h"
#include "solo_photo.h"
#include "test_support.h"

namespace fenwisp {
namespace {

const char kOutOfMemory[] = "メモリが不足しているため画像を読み込めません";

void Put16(std::string& s, unsigned v) { s += static_cast<char>(v & 0xFF), s += static_cast<char>(v >> 8 & 0xFF); }
void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// A BMP with a two-colour table: 1-bit rows (compression 0) or an RLE8
// stream (compression 1), `data` being the stored pixels.
std::string MakeTwoColourBmp(std::int32_t width, std::int32_t height, unsigned bits,
                             unsigned compression, const std::string& data) {
  const std::uint32_t offset = 14 + 40 + 2 * 4;
  std::string s = "BM";
  Put32(s, offset + static_cast<std::uint32_t>(data.size()));
  Put32(s, 0);
  Put32(s, offset);
  Put32(s, 40);
  Put32(s, static_cast<std::uint32_t>(width));
  Put32(s, static_cast<std::uint32_t>(height));
  Put16(s, 1);
  Put16(s, bits);
  Put32(s, compression);
  Put32(s, static_cast<std::uint32_t>(data.size()));
  Put32(s, 0), Put32(s, 0), Put32(s, 2), Put32(s, 0);
  Put32(s, 0x00FFFFFF), Put32(s, 0x00000000);  // white, black
  return s + data;
}

class LimitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::CollectedErrors().clear();
    form_ = std::make_unique<test::ScopedForm<test::SoloPhoto>>(dir_.File("Fenwisp.exe"));
    form_->Create(App().Handle());
    test::WriteFile(dir_.File("good.bmp"), test::MakeBmp24(4, 3, [](int, int) { return 0x00FF00u; }));
    form_->LoadPhoto(dir_.File("good.bmp"));
    test::CollectedErrors().clear();
  }
  void TearDown() override { form_->Destroy(); }

  // Loads the file and expects the out-of-memory error and the old photo kept.
  void ExpectOutOfMemory(const std::string& path) {
    std::string message = "no error";
    try {
      form_->LoadPhoto(path);
    } catch (const Error& e) {
      message = e.Message();
    }
    EXPECT_EQ(message, kOutOfMemory);
    EXPECT_EQ(form_->PhotoFileName, dir_.File("good.bmp"));
    EXPECT_EQ(form_->ClientWidth(), 4);
    EXPECT_EQ(form_->ClientHeight(), 3);
    EXPECT_EQ(form_->TransparentColorValue(), RGB(0, 0xFF, 0));
  }

  test::TempDir dir_;
  std::unique_ptr<test::SoloPhoto> form_;
};

TEST_F(LimitsTest, ASoundPhotoTooLargeToHoldSaysMemoryRanOut) {
  // 16384 x 8193 pixels, one more than a 32-bit process can hold with its
  // device bitmap: 16 MB of 1-bit rows, or a few bytes of RLE8.
  const std::string rows(16384 / 8 * 8193, '\0');
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"rows.bmp", MakeTwoColourBmp(16384, 8193, 1, 0, rows)},
      {"rle.bmp", MakeTwoColourBmp(16384, 8193, 8, 1, std::string("\0\1", 2))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteFile(dir_.File(c.name), c.bytes);
    ExpectOutOfMemory(dir_.File(c.name));
  }
}

#ifndef _WIN64
// Takes all the address space a 32-bit process has left, then gives back
// `keep` bytes so that ordinary small allocations still succeed.
class AddressSpaceHog {
 public:
  explicit AddressSpaceHog(SIZE_T keep) {
    blocks_.reserve(1 << 16);
    for (SIZE_T size = SIZE_T{1} << 30; size >= 64 * 1024 && blocks_.size() < blocks_.capacity();) {
      if (void* p = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS)) {
        blocks_.push_back({p, size});
      } else {
        size /= 2;
      }
    }
    SIZE_T freed = 0;
    while (freed < keep && !blocks_.empty()) {
      VirtualFree(blocks_.back().first, 0, MEM_RELEASE);
      freed += blocks_.back().second;
      blocks_.pop_back();
    }
  }
  ~AddressSpaceHog() {
    for (const auto& block : blocks_) VirtualFree(block.first, 0, MEM_RELEASE);
  }
  AddressSpaceHog(const AddressSpaceHog&) = delete;
  AddressSpaceHog& operator=(const AddressSpaceHog&) = delete;

 private:
  std::vector<std::pair<void*, SIZE_T>> blocks_;
};

TEST_F(LimitsTest, AnOrdinaryPhotoWithNoMemoryLeftSaysMemoryRanOut) {
  // 2000 x 2000: a 12 MB file whose view cannot be mapped, and a 4 KB
  // run-length file whose 16 MB device bitmap cannot be made.
  test::WriteFile(dir_.File("big24.bmp"), test::MakeBmp24(2000, 2000, [](int, int) { return 0x808080u; }));
  test::WriteFile(dir_.File("bigrle.bmp"), MakeTwoColourBmp(2000, 2000, 8, 1, std::string("\0\1", 2)));
  {
    AddressSpaceHog hog(4 << 20);
    for (const char* name : {"big24.bmp", "bigrle.bmp"}) {
      SCOPED_TRACE(name);
      ExpectOutOfMemory(dir_.File(name));
    }
  }
  // With the memory back, the same files load.
  form_->LoadPhoto(dir_.File("bigrle.bmp"));
  EXPECT_EQ(form_->ClientWidth(), 2000);
}
#endif

}  // namespace
}  // namespace fenwisp
