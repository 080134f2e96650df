// Many photos at hand: the list of photos in every photo's menu and what
// choosing one does, one photo shown alone and the hide/show rule over
// every mix, snapping in the system's move, the arrow keys, and a photo
// locked in place.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/ini_text.h"
#include "menu_reader.h"
#include "program_fixture.h"
#include "photo_window/main_form.h"
#include "program/program.h"
#include "test_support.h"
#include "win/application.h"
#include "win/tray_icon.h"

namespace fenwisp {
namespace {

using test::WriteFile;

// The pointer there, once the system says it is (Wine moves it through the
// X server, which answers in its own time, and only for the program in
// front: `window` is brought there first).
// The pointer is there once two reads 20 ms apart say so: on a slow
// machine the display may apply the move after a first read has seen it.
void PointerTo(const Form& window, POINT p) {
  SetForegroundWindow(window.Handle());
  SetCursorPos(p.x, p.y);
  POINT now{};
  int seen = 0;
  for (int i = 0; i < 100 && seen < 2; ++i) {
    seen = GetCursorPos(&now) && now.x == p.x && now.y == p.y ? seen + 1 : 0;
    test::PumpMessages();
    if (seen < 2) Sleep(20);
  }
}

// Where the pointer is kept while menus open at (10, 10) (over 写真の一覧
// it would open that submenu, which the reader would take for the menu),
// and where a menu opened at the pointer fits. Moved back and forth, the
// pointer may come back to an earlier place under Wine a moment later: it
// rests here.
constexpr POINT kOutOfTheWay{700, 300};

class ManyPhotosTest : public test::ProgramFixture {
 protected:
  void SetUp() override {
    test::CollectedErrors().clear();
    WriteFile(dir_.File("Fenwisp.bmp"), test::MakeBmp24(30, 20, [](int, int) { return 0x102030u; }));
    // A border of the corner colour around a block that is drawn.
    WriteFile(dir_.File("b.bmp"), test::MakeBmp24(40, 30, [](int x, int y) {
                return x >= 4 && x < 36 && y >= 4 && y < 26 ? 0x405060u : 0x00FF00u;
              }));
    WriteFile(dir_.File("c.bmp"), test::MakeBmp24(50, 40, [](int, int) { return 0x708090u; }));
    // Of one colour: with its key on, wholly see-through.
    WriteFile(dir_.File("plain.bmp"), test::MakeBmp24(60, 40, [](int, int) { return 0x00FF00u; }));
    WriteFile(dir_.File("empty.bmp"), "");
  }
  void Start(const std::string& ini) {
    WriteFile(dir_.File("Fenwisp.ini"), ini);
    ProgramFixture::Start();
  }
  // The photo's menu as it opens, read and closed.
  static std::vector<test::SeenItem> MenuOf(TMainForm& photo) {
    PointerTo(photo, kOutOfTheWay);
    test::ReadNextMenu();
    photo.PumPopupMenu.Popup(10, 10);
    EXPECT_TRUE(test::g_seen.opened);
    return test::g_seen.items;
  }
};

std::string Section(int number, const std::string& file, int left, int top, const std::string& more = {}) {
  const std::string own = number == 1 ? "" : std::to_string(number);
  if (number == 1) {
    return "[PHOTO]\r\nFILENAME=" + file + "\r\n[WINDOW]\r\nTRANSPARENT=1\r\nLEFT=" + std::to_string(left) +
           "\r\nTOP=" + std::to_string(top) + "\r\n" + more;
  }
  return "[PHOTO" + own + "]\r\nFILENAME=" + file + "\r\nLEFT=" + std::to_string(left) +
         "\r\nTOP=" + std::to_string(top) + "\r\nTRANSPARENT=1\r\n" + more;
}

TEST_F(ManyPhotosTest, TheListNamesEveryPhotoInOrderChecksThisOneAndGreysOneNotShown) {
  WriteFile(dir_.File("Tom & Jerry.bmp"), test::MakeBmp24(20, 60, [](int, int) { return 0x123456u; }));
  Start(Section(1, "Fenwisp.bmp", 10, 10) + Section(2, "Tom & Jerry.bmp", 100, 10) +
        Section(3, "gone.bmp", 200, 10) + Section(4, "c.bmp", 300, 10));
  EXPECT_EQ(test::CollectedErrors().size(), 1u);  // gone.bmp is named in its box
  ASSERT_EQ(program_->PhotoCount(), 4u);
  const struct {
    std::size_t photo;   // whose menu
    std::size_t window;  // of the photos shown
  } menus[] = {{0, 0}, {1, 1}, {3, 2}};
  for (const auto& m : menus) {
    SCOPED_TRACE(m.photo);
    const std::vector<test::SeenItem> items = MenuOf(PhotoAt(m.photo));
    // Right after この写真を閉じる, the list and ほかの写真を隠す.
    const std::size_t close = test::IndexOfCaption(items, "この写真を閉じる(&W)");
    ASSERT_GT(items.size(), close + 2);
    EXPECT_EQ(items[close + 1].caption, "写真の一覧(&L)");
    EXPECT_EQ(items[close + 2].caption, "ほかの写真を隠す(&B)");
    const std::vector<test::SeenItem>& list = items[close + 1].subitems;
    ASSERT_EQ(list.size(), 4u);
    const char* names[] = {"Fenwisp.bmp", "Tom && Jerry.bmp", "gone.bmp", "c.bmp"};
    for (std::size_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(names[i]);
      EXPECT_EQ(list[i].caption, names[i]);
      EXPECT_EQ(list[i].checked, i == m.photo);
      EXPECT_EQ(list[i].grayed, i == 2);
      EXPECT_EQ(list[i].has_image, i != 2);
    }
  }
}

TEST_F(ManyPhotosTest, TheListPictureIsThePhotoShrunkIntoSixteenSquareItsKeySeeThrough) {
  Start(Section(1, "b.bmp", 10, 10) + Section(2, "empty.bmp", 100, 10));
  const auto picture = PhotoAt(0).ListPicture();
  ASSERT_TRUE(picture && picture->get());
  BITMAP bm{};
  ASSERT_TRUE(GetObjectW(picture->get(), sizeof bm, &bm));
  EXPECT_EQ(bm.bmWidth, 16);
  EXPECT_EQ(bm.bmHeight, 16);
  const auto* pixels = static_cast<const std::uint32_t*>(bm.bmBits);
  // 40 x 30 shrinks to 16 x 12, two empty rows above and below; its
  // border was the key colour, its middle opaque.
  EXPECT_EQ(pixels[0 * 16 + 8] >> 24, 0u);
  EXPECT_EQ(pixels[2 * 16 + 0] >> 24, 0u);
  EXPECT_EQ(pixels[8 * 16 + 8], 0xFF405060u);
  EXPECT_EQ(PhotoAt(0).ListPicture(), picture);  // made once
  EXPECT_EQ(PhotoAt(1).ListPicture(), nullptr);  // an empty photo has none
}

// Where the chosen photo's menu opens: at its centre when something there
// takes the click; at the pointer when the photo is 0 x 0, see-through or
// click-through there, or its centre is on no monitor.
TEST_F(ManyPhotosTest, ChoosingAPhotoShowsItAndOpensItsMenuAtItsCentreOrAtThePointer) {
  Start(Section(1, "Fenwisp.bmp", 10, 10) + Section(2, "b.bmp", 101, 201) + Section(3, "empty.bmp", 300, 50) +
        Section(4, "plain.bmp", 400, 50) + Section(5, "c.bmp", 500, 50, "CLICKTHROUGH=1\r\n") +
        Section(6, "c.bmp", -5000, -5000) + Section(7, "b.bmp", 150, 100, "SCALE=200\r\n"));
  ASSERT_TRUE(test::CollectedErrors().empty());
  const struct {
    const char* what;
    std::size_t index;
    bool hidden_first;
    bool at_centre;
  } cases[] = {
      {"drawn at its centre", 1, false, true},
      {"hidden: shown, and at its centre", 1, true, true},
      {"0 x 0 (an empty file)", 2, false, false},
      {"wholly see-through", 3, false, false},
      {"click-through", 4, false, false},
      {"off screen", 5, false, false},
      {"at 200 %, drawn at its centre", 6, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TMainForm& photo = PhotoAt(c.index);
    if (c.hidden_first) photo.Hide();
    MenuOf(*first_);  // makes the list of the first photo's menu
    const POINT pointer = kOutOfTheWay;
    MenuItem& item = *first_->MnuPhotoList.items.at(c.index);
    test::ReadNextMenu();
    Choose(item);
    ASSERT_TRUE(test::g_seen.opened);
    EXPECT_EQ(program_->CurrentPhoto(), &photo);
    EXPECT_TRUE(photo.Visible());
    // The menu that opened is the chosen photo's: its own item is checked.
    const test::SeenItem& list = test::SeenItemNamed("写真の一覧(&L)");
    ASSERT_EQ(list.subitems.size(), 7u);
    EXPECT_TRUE(list.subitems[c.index].checked);
    RECT r{};
    GetWindowRect(photo.Handle(), &r);
    const POINT want = c.at_centre ? POINT{r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2}
                                   : pointer;
    EXPECT_EQ(test::g_seen.at.x, want.x);
    EXPECT_EQ(test::g_seen.at.y, want.y);
  }
}

// Every mix of shown and hidden of three photos: all shown, the item says
// hide and they all hide; any one hidden, it says show and they all show.
TEST_F(ManyPhotosTest, HideShowHidesOnlyWhenEveryPhotoIsShown) {
  Start(Section(1, "Fenwisp.bmp", 10, 10) + Section(2, "b.bmp", 100, 10) + Section(3, "c.bmp", 200, 10));
  const auto visible = [&] {
    return std::vector<bool>{PhotoAt(0).Visible(), PhotoAt(1).Visible(), PhotoAt(2).Visible()};
  };
  constexpr std::size_t kHideItem = 9;
  for (int mix = 0; mix < 8; ++mix) {
    const std::vector<bool> before{(mix & 1) != 0, (mix & 2) != 0, (mix & 4) != 0};
    SCOPED_TRACE(mix);
    for (std::size_t i = 0; i < 3; ++i) {
      if (before[i]) {
        PhotoAt(i).Show();
      } else {
        PhotoAt(i).Hide();
      }
    }
    const bool all = mix == 7;
    EXPECT_EQ(MenuOf(PhotoAt(1))[kHideItem].caption, all ? "ウインドウを隠す(&H)" : "ウインドウを表示する(&V)");
    Choose(program_->Tray().MnuHide);
    EXPECT_EQ(visible(), std::vector<bool>(3, !all));
  }
}

TEST_F(ManyPhotosTest, HideOthersLeavesOneAndTheTrayIconShowsAllAgain) {
  Start(Section(1, "Fenwisp.bmp", 10, 10) + Section(2, "b.bmp", 100, 10) + Section(3, "c.bmp", 200, 10));
  TMainForm& middle = PhotoAt(1);
  EXPECT_FALSE(test::SeenItemNamed(MenuOf(middle), "ほかの写真を隠す(&B)").grayed);
  Choose(middle.MnuHideOthers);
  EXPECT_FALSE(PhotoAt(0).Visible());
  EXPECT_TRUE(middle.Visible());
  EXPECT_FALSE(PhotoAt(2).Visible());
  EXPECT_EQ(program_->CurrentPhoto(), &middle);
  EXPECT_EQ(MenuOf(middle)[test::IndexOfCaption(MenuOf(middle), "背景の透過(&T)") + 1].caption, "ウインドウを表示する(&V)");
  SendMessageW(program_->Tray().Icon.Handle(), kMsgTrayNotify, 0, WM_LBUTTONUP);
  EXPECT_TRUE(PhotoAt(0).Visible() && middle.Visible() && PhotoAt(2).Visible());
  SendMessageW(program_->Tray().Icon.Handle(), kMsgTrayNotify, 0, WM_LBUTTONUP);
  EXPECT_FALSE(PhotoAt(0).Visible() || middle.Visible() || PhotoAt(2).Visible());
  // With one photo shown (the others closed), there are no others to hide.
  Stop();
  Start(Section(1, "Fenwisp.bmp", 10, 10));
  EXPECT_TRUE(test::SeenItemNamed(MenuOf(*first_), "ほかの写真を隠す(&B)").grayed);
}

// Holds Shift (or Alt) for this thread's GetKeyState, as the keyboard
// would, and lets it go at the end of the scope.
class HeldKey {
 public:
  explicit HeldKey(int key) : key_(key) { Set(0x80); }
  ~HeldKey() { Set(0); }

 private:
  void Set(BYTE state) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[key_] = state;
    SetKeyboardState(keys);
  }
  int key_;
};

TEST_F(ManyPhotosTest, ArrowKeysNudgeByOneOrTenWithShiftSavedOnceTheyRest) {
  Start(Section(1, "Fenwisp.bmp", 100, 100));
  const HWND w = first_->Handle();
  const struct {
    UINT key;
    bool shift;
    int left;
    int top;
  } steps[] = {{VK_LEFT, false, 99, 100}, {VK_UP, false, 99, 99},   {VK_RIGHT, true, 109, 99},
               {VK_DOWN, true, 109, 109}, {VK_RIGHT, false, 110, 109}, {'A', false, 110, 109}};
  for (const auto& s : steps) {
    SCOPED_TRACE(std::to_string(s.key) + (s.shift ? " with Shift" : ""));
    std::optional<HeldKey> shift;
    if (s.shift) shift.emplace(VK_SHIFT);
    SendMessageW(w, WM_KEYDOWN, s.key, 1);
    EXPECT_EQ(first_->Left(), s.left);
    EXPECT_EQ(first_->Top(), s.top);
  }
  EXPECT_EQ(IniValue("WINDOW", "LEFT"), "100");  // not yet: the keys have not rested
  for (int i = 0; i < 100 && IniValue("WINDOW", "LEFT") != "110"; ++i) {
    test::PumpMessages();
    Sleep(50);
  }
  EXPECT_EQ(IniValue("WINDOW", "LEFT"), "110");
  EXPECT_EQ(IniValue("WINDOW", "TOP"), "109");
}

// The system's move: each step's place comes from the pointer's offset
// since the start, then snapped.
class SystemMove {
 public:
  SystemMove(const Form& form, POINT start) : form_(form), window_(form.Handle()), start_(start) {
    PointerTo(form, start);
    GetWindowRect(window_, &origin_);
    SendMessageW(window_, WM_ENTERSIZEMOVE, 0, 0);
  }
  // The pointer goes back out of the way of menus.
  ~SystemMove() {
    SendMessageW(window_, WM_EXITSIZEMOVE, 0, 0);
    PointerTo(form_, kOutOfTheWay);
  }
  // The window's top-left once the pointer has moved by (dx, dy).
  ScreenPoint By(int dx, int dy) {
    PointerTo(form_, {start_.x + dx, start_.y + dy});
    // What the system proposes: the window at its last place, moved by the
    // step, which a snapped step may make different from the pointer's.
    RECT proposed = origin_;
    OffsetRect(&proposed, dx, dy);
    SendMessageW(window_, WM_MOVING, WMSZ_LEFT, reinterpret_cast<LPARAM>(&proposed));
    return {static_cast<int>(proposed.left), static_cast<int>(proposed.top)};
  }

 private:
  const Form& form_;
  HWND window_;
  POINT start_;
  RECT origin_{};
};

TEST_F(ManyPhotosTest, ADragSnapsToAnotherPhotoAndStopsWithAltOrALock) {
  // A 30 x 20 at 100,100; c.bmp, 50 x 40, at 300,90.
  Start(Section(1, "Fenwisp.bmp", 100, 100) + Section(2, "c.bmp", 300, 90));
  TMainForm& other = PhotoAt(1);
  {
    SystemMove move(*first_, {110, 110});
    // Its right edge 5 px from the other's left: flush against it.
    EXPECT_EQ(move.By(165, 0), (ScreenPoint{270, 100}));
    // A pixel further from it is still within reach; 11 px away is free.
    EXPECT_EQ(move.By(164, 0), (ScreenPoint{270, 100}));
    EXPECT_EQ(move.By(159, 0), (ScreenPoint{259, 100}));
    EXPECT_EQ(move.By(158, 0), (ScreenPoint{258, 100}));  // a pixel is a pixel
    // Over it, its left 5 px right of the other's left and its top 4 px
    // below the other's top: aligned on both axes.
    EXPECT_EQ(move.By(205, -6), (ScreenPoint{300, 90}));
    // Beside it, not overlapping it across: its top is not aligned.
    EXPECT_EQ(move.By(168, -6), (ScreenPoint{270, 94}));
  }
  {
    // Locked, the other is still snapped to.
    other.SetLocked(true);
    SystemMove move(*first_, {110, 110});
    EXPECT_EQ(move.By(165, 0), (ScreenPoint{270, 100}));
    EXPECT_EQ(other.Left(), 300);
    other.SetLocked(false);
  }
  {
    // Alt held at any step turns snapping off for the rest of the drag.
    SystemMove move(*first_, {110, 110});
    {
      HeldKey alt(VK_MENU);
      EXPECT_EQ(move.By(165, 0), (ScreenPoint{265, 100}));
    }
    EXPECT_EQ(move.By(166, 0), (ScreenPoint{266, 100}));
  }
  {
    // A locked photo stays where it is whatever the system proposes.
    first_->SetLocked(true);
    SystemMove move(*first_, {110, 110});
    EXPECT_EQ(move.By(40, 30), (ScreenPoint{100, 100}));
  }
}

TEST_F(ManyPhotosTest, ALockedPhotoIgnoresADragAndTheArrowKeysAndIsSaved) {
  Start(Section(1, "b.bmp", 100, 100));
  const HWND w = first_->Handle();
  EXPECT_FALSE(test::SeenItemNamed(MenuOf(*first_), "位置を固定(&I)").checked);
  Choose(first_->MnuLock);
  EXPECT_TRUE(first_->Locked());
  EXPECT_EQ(IniValue("WINDOW", "LOCKED"), "1");
  EXPECT_TRUE(test::SeenItemNamed(MenuOf(*first_), "位置を固定(&I)").checked);

  // Pressed, moved and released: nothing, not even a click (the capture
  // that makes one is let go).
  SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 25));
  EXPECT_NE(GetCapture(), w);
  SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(30, 25));
  SendMessageW(w, WM_KEYDOWN, VK_LEFT, 1);
  EXPECT_EQ(first_->Left(), 100);
  EXPECT_EQ(first_->Top(), 100);
  // 画面内に戻す still moves it.
  first_->MoveTo({-5000, 100});
  Choose(first_->MnuBackOnScreen);
  EXPECT_GT(first_->Left(), -5000);

  // Kept across a restart; unlocked, the key goes.
  Stop();
  Start(Ini());
  EXPECT_TRUE(first_->Locked());
  Choose(first_->MnuLock);
  EXPECT_FALSE(first_->Locked());
  EXPECT_EQ(IniValue("WINDOW", "LOCKED"), std::nullopt);
}

TEST_F(ManyPhotosTest, APlainClickOnALockedPhotoStillOpensTheNewestEntry) {
  test::OpenRecorder recorder(".fwpltest", dir_);
  const std::string entry = dir_.File("note.fwpltest");
  WriteFile(entry, "x");
  Start(Section(1, "b.bmp", 100, 100, "LOCKED=1\r\n") + "[TEMPMENU]\r\nTEMP0=" + entry + "\r\n");
  ASSERT_TRUE(first_->Locked());
  const HWND w = first_->Handle();
  SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_NE(recorder.WaitRecorded(1).find(entry), std::string::npos) << recorder.Recorded();
}

}  // namespace
}  // namespace fenwisp
