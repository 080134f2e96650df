// The photo behind glass, in-process: the opacity as the layered window
// holds it, over the key colour and over the whole rectangle; click-through
// as the window's style and the system's hit testing see it; the menu's
// marks and the notification-area icon's hint.
#include <gtest/gtest.h>

#include <memory>

#include "photo_window/main_form.h"
#include "win/application.h"
#include "menu_reader.h"
#include "picture_files.h"
#include "solo_photo.h"
#include "test_support.h"

namespace fenwisp {
namespace {

constexpr int kOpacityItem = 10;
constexpr int kClickThroughItem = 13;

class SeeThroughTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::CollectedErrors().clear();
    // A red block on a green key, 60 x 40.
    test::WriteFile(dir_.File("Fenwisp.bmp"), test::MakeBmp24(60, 40, [](int x, int y) {
                      return x >= 10 && x < 50 && y >= 10 && y < 30 ? 0xC81E28u : 0x00C878u;
                    }));
    form_ = std::make_unique<test::ScopedForm<test::SoloPhoto>>(dir_.File("Fenwisp.exe"));
    form_->Create(App().Handle());
    ASSERT_TRUE(test::CollectedErrors().empty());
    SetWindowPos(form_->Handle(), nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  void TearDown() override { form_->Destroy(); }

  struct Attributes {
    COLORREF key;
    BYTE alpha;
    DWORD flags;
  };
  Attributes Layered() const {
    Attributes a{};
    EXPECT_TRUE(GetLayeredWindowAttributes(form_->Handle(), &a.key, &a.alpha, &a.flags));
    return a;
  }
  DWORD ExStyle() const { return static_cast<DWORD>(GetWindowLongW(form_->Handle(), GWL_EXSTYLE)); }

  // Opens the photo's menu and chooses an item by its access keys, as a
  // person does: the menu itself marks the item and runs its command.
  void Choose(const std::string& keys) {
    test::ChooseInNextMenu(keys);
    form_->PumPopupMenu.Popup(10, 10);
  }

  std::vector<test::SeenItem> OpenMenu() {
    test::ReadNextMenu();
    form_->PumPopupMenu.Popup(10, 10);
    EXPECT_TRUE(test::g_seen.opened);
    return test::g_seen.items;
  }

  std::string Ini() const { return test::ReadFile(dir_.File("Fenwisp.ini")); }

  test::TempDir dir_;
  std::unique_ptr<test::SoloPhoto> form_;
};

TEST_F(SeeThroughTest, EachOpacityBlendsOverTheKeyColourOrTheWholeRectangle) {
  const struct {
    const char* keys;
    int percent;
    BYTE alpha;
  } choices[] = {
      {"o7", 75, 191},
      {"o5", 50, 128},
      {"o2", 25, 64},
      {"o1", 100, 255},
  };
  for (const bool key : {true, false}) {
    if (!key) Choose("t");
    for (const auto& c : choices) {
      SCOPED_TRACE(std::to_string(c.percent) + (key ? "% over the key" : "% whole rectangle"));
      Choose(c.keys);
      const Attributes a = Layered();
      // Without LWA_ALPHA the window is opaque, whatever alpha it holds.
      if (a.flags & LWA_ALPHA) {
        EXPECT_EQ(a.alpha, c.alpha);
      }
      if (key) {
        // The key stays: its pixels show nothing of the photo at any opacity.
        EXPECT_EQ(a.key, RGB(0x00, 0xC8, 0x78));
        EXPECT_EQ(a.flags, c.percent == 100 ? DWORD{LWA_COLORKEY} : DWORD{LWA_COLORKEY | LWA_ALPHA});
      } else {
        EXPECT_EQ(a.flags, DWORD{LWA_ALPHA});
      }
      // One mark in the submenu, on the choice.
      const auto items = OpenMenu();
      ASSERT_EQ(items.size(), 23u);
      for (const auto& choice : items[kOpacityItem].subitems) {
        EXPECT_EQ(choice.checked, choice.caption == std::to_string(c.percent) + "%(&" + c.keys[1] + ")")
            << choice.caption;
      }
      // Saved at once.
      const std::string line = "OPACITY=" + std::to_string(c.percent) + "\r\n";
      EXPECT_EQ(Ini().find(line) != std::string::npos, c.percent != 100);
    }
  }
}

TEST_F(SeeThroughTest, ClickThroughLetsTheMouseByAndSaysSoInTheIconsHint) {
  const POINT inside{200 + 30, 150 + 20};  // a drawn pixel of the photo
  EXPECT_EQ(WindowFromPoint(inside), form_->Handle());
  EXPECT_EQ(form_->Program().Tray().Icon.Hint(), "Fenwisp");

  Choose("m");
  EXPECT_TRUE(ExStyle() & WS_EX_TRANSPARENT);
  EXPECT_TRUE(ExStyle() & WS_EX_LAYERED);
  EXPECT_TRUE(ExStyle() & WS_EX_TOPMOST);
  EXPECT_NE(WindowFromPoint(inside), form_->Handle());
  EXPECT_TRUE(form_->Visible());  // still in view
  EXPECT_EQ(Layered().flags, DWORD{LWA_COLORKEY});  // and drawn as before
  EXPECT_EQ(form_->Program().Tray().Icon.Hint(), "Fenwisp (マウスを透過中)");
  EXPECT_NE(Ini().find("CLICKTHROUGH=1\r\n"), std::string::npos);

  // The icon's menu, the way back, shows the mark.
  test::ReadNextMenu();
  SendMessageW(form_->Program().Tray().Icon.Handle(), kMsgTrayNotify, 0, WM_RBUTTONUP);
  ASSERT_TRUE(test::g_seen.opened);
  EXPECT_EQ(test::g_seen.items[kClickThroughItem].caption, "マウスを透過(&M)");
  EXPECT_TRUE(test::g_seen.items[kClickThroughItem].checked);

  Choose("m");
  EXPECT_FALSE(ExStyle() & WS_EX_TRANSPARENT);
  EXPECT_EQ(WindowFromPoint(inside), form_->Handle());
  EXPECT_EQ(form_->Program().Tray().Icon.Hint(), "Fenwisp");
  EXPECT_EQ(Ini().find("CLICKTHROUGH"), std::string::npos);
  EXPECT_FALSE(OpenMenu()[kClickThroughItem].checked);
}

TEST_F(SeeThroughTest, BothSurviveSwitchingTheKeyAndChangingToACutOutAndBack) {
  Choose("m");
  Choose("o5");
  Choose("t");  // key off
  EXPECT_TRUE(ExStyle() & WS_EX_TRANSPARENT);
  EXPECT_EQ(Layered().alpha, 128);
  Choose("t");  // key on

  // A cut-out, opaque on its right half, is drawn from its own picture: the
  // window is made layered afresh, and must stay click-through.
  test::WriteFile(dir_.File("cutout.png"),
                  test::EncodePng(test::MakePixels(20, 20, [](int x, int) {
                                    return x < 10 ? 0x00000000u : 0xFFC81E28u;
                                  }),
                                  true));
  form_->LoadPhoto(dir_.File("cutout.png"));
  ASSERT_TRUE(form_->Photo.Transparent());
  const POINT opaque{200 + 15, 150 + 10};
  EXPECT_TRUE(ExStyle() & WS_EX_TRANSPARENT);
  EXPECT_TRUE(ExStyle() & WS_EX_LAYERED);
  EXPECT_NE(WindowFromPoint(opaque), form_->Handle());
  Choose("m");
  EXPECT_EQ(WindowFromPoint(opaque), form_->Handle());
  Choose("m");

  // Back to a bitmap: drawn from attributes again, at the same opacity.
  test::WriteFile(dir_.File("other.bmp"), test::MakeBmp24(8, 8, [](int, int) { return 0x102030u; }));
  form_->LoadPhoto(dir_.File("other.bmp"));
  EXPECT_TRUE(ExStyle() & WS_EX_TRANSPARENT);
  const Attributes a = Layered();
  EXPECT_EQ(a.alpha, 128);
  EXPECT_EQ(a.key, RGB(0x10, 0x20, 0x30));
  EXPECT_EQ(a.flags, DWORD{LWA_COLORKEY | LWA_ALPHA});
}

}  // namespace
}  // namespace fenwisp
