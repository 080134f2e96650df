// The photo's popup menu, hiding and showing, the notification-area icon
// and the hot key, in-process: the open menu is read through Win32 while it
// is up, then closed.
#include <gtest/gtest.h>

#include <memory>

#include "photo_window/main_form.h"
#include "win/application.h"
#include "core/error.h"
#include "menu_reader.h"
#include "solo_photo.h"
#include "test_support.h"

namespace fenwisp {
namespace {

// The hide/show item, whose caption changes: after この写真を閉じる and the
// two items of the list of photos.
constexpr std::size_t kHideItem = 9;

// Each test gets its own form on its own directory, with a 60 x 40 photo put there first. The hot
// key test counts on that size when it works out the photo's centre.
class MenuTest : public ::testing::Test {
 protected:
  // The error list outlives a single test, so it is emptied first; the last check then speaks only
  // for this form's creation. The bitmap is written before Create so that it is already there when
  // the form starts.
  void SetUp() override {
    test::CollectedErrors().clear();
    test::WriteFile(dir_.File("Fenwisp.bmp"), test::MakeBmp24(60, 40, [](int, int) { return 0x336699u; }));
    form_ = std::make_unique<test::ScopedForm<test::SoloPhoto>>(dir_.File("Fenwisp.exe"));
    form_->Create(App().Handle());
    ASSERT_TRUE(test::CollectedErrors().empty());
  }
  void TearDown() override { form_->Destroy(); }

  // Members are destroyed in reverse order, so the form goes before the directory it was given.
  // Keep `dir_` declared above `form_`.
  test::TempDir dir_;
  std::unique_ptr<test::SoloPhoto> form_;
};

TEST_F(MenuTest, FixedItemsInOrderWithTheirCaptionsAndMarks) {
  // Arm the reader before opening the menu. Popup runs the menu's own message loop, where the
  // reader's timer fires, so by the time it returns the menu has been read and closed again.
  test::ReadNextMenu();
  form_->PumPopupMenu.Popup(300, 200);
  ASSERT_TRUE(test::g_seen.opened);
  EXPECT_EQ(test::g_seen.at.x, 300);
  EXPECT_EQ(test::g_seen.at.y, 200);
  // The order matters here: row i is compared with item i. The hide item's row is number 9
  // counting from 0, the value of `kHideItem`, so a new item above it moves both.
  const struct {
    const char* caption;
    bool separator;
    bool checked;
  } want[] = {
      {"画像の変更(&C)", false, false},
      {"写真を追加(&N)...", false, false},
      {"貼り付け(&E)", false, false},
      {"コピー(&Y)", false, false},
      {"画面を切り取る(&K)\tCtrl+Alt+PrintScreen", false, false},
      {"この写真を閉じる(&W)", false, false},
      {"写真の一覧(&L)", false, false},
      {"ほかの写真を隠す(&B)", false, false},
      {"背景の透過(&T)", false, true},
      {"ウインドウを隠す(&H)", false, false},
      {"不透明度(&O)", false, false},
      {"表示倍率(&Z)", false, false},
      {"回転と反転(&G)", false, false},
      {"マウスを透過(&M)", false, false},
      {"スタートアップに登録(&S)", false, false},
      {"全画面では隠す(&F)", false, false},
      {"画面内に戻す(&R)", false, false},
      {"位置を固定(&I)", false, false},
      {"表示するプログラム(&D)", false, false},
      {"", true, false},
      {"Fenwispについて(&A)", false, false},
      {"", true, false},
      {"終了(&X)", false, false},
  };
  // Stops the test on a different count, as the loop below indexes both lists with the same i.
  ASSERT_EQ(test::g_seen.items.size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(test::g_seen.items[i].separator, want[i].separator);
    // A separator is known by its type flag alone; the empty captions in the table are only
    // placeholders.
    if (!want[i].separator) {
      EXPECT_EQ(test::g_seen.items[i].caption, want[i].caption);
    }
    EXPECT_EQ(test::g_seen.items[i].checked, want[i].checked);
  }
  EXPECT_EQ(test::SeenItemNamed("Fenwispについて(&A)").submenu,
            (std::vector<std::string>{"ホームページ(&H)", "バージョン情報(&V)"}));
  EXPECT_EQ(test::SeenItemNamed("回転と反転(&G)").submenu, (std::vector<std::string>{"右に90度回転(&R)", "左に90度回転(&L)",
                                                                      "左右反転(&H)", "上下反転(&V)"}));

  // The opacities: radio items, the whole photo opaque at first.
  const struct {
    const char* caption;
    bool checked;
  } opacities[] = {
      {"100%(&1)", true},
      {"75%(&7)", false},
      {"50%(&5)", false},
      {"25%(&2)", false},
  };
  // A reference into `g_seen`, good only until the next ReadNextMenu replaces its contents.
  const auto& seen = test::SeenItemNamed("不透明度(&O)").subitems;
  ASSERT_EQ(seen.size(), std::size(opacities));
  for (std::size_t i = 0; i < std::size(opacities); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].caption, opacities[i].caption);
    EXPECT_TRUE(seen[i].radio);
    EXPECT_EQ(seen[i].checked, opacities[i].checked);
  }
  // The scales: radio items, the photo at its own size at first.
  const auto& scales = test::SeenItemNamed("表示倍率(&Z)").subitems;
  const char* const scale_captions[] = {"400%", "200%", "100%", "50%", "25%"};
  ASSERT_EQ(scales.size(), std::size(scale_captions));
  for (std::size_t i = 0; i < std::size(scale_captions); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(scales[i].caption, scale_captions[i]);
    EXPECT_TRUE(scales[i].radio);
    // Index 2 is "100%", so exactly that one of the five scales must carry the mark.
    EXPECT_EQ(scales[i].checked, i == 2);
  }
  EXPECT_FALSE(test::SeenItemNamed("マウスを透過(&M)").radio);  // a plain check item
  EXPECT_FALSE(test::SeenItemNamed("全画面では隠す(&F)").radio);  // and so is this
  EXPECT_FALSE(test::SeenItemNamed("位置を固定(&I)").radio);      // and this
}

TEST_F(MenuTest, HideCaptionFollowsVisibilityAndTheMarkFollowsTheSettings) {
  form_->Program().ToggleAllPhotos();
  EXPECT_FALSE(form_->Visible());
  test::ReadNextMenu();
  form_->PumPopupMenu.Popup(10, 10);
  ASSERT_TRUE(test::g_seen.opened);
  // Looked up by position, since the caption is the very thing under test.
  EXPECT_EQ(test::g_seen.items[kHideItem].caption, "ウインドウを表示する(&V)");

  form_->Program().ToggleAllPhotos();
  EXPECT_TRUE(form_->Visible());
  EXPECT_TRUE(GetWindowLongW(form_->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  test::ReadNextMenu();
  form_->PumPopupMenu.Popup(10, 10);
  EXPECT_EQ(test::g_seen.items[kHideItem].caption, "ウインドウを隠す(&H)");

  // Calling the handler directly bypasses the menu, so the test changes the mark itself
  // beforehand. The menu is then opened afresh to show that the mark stays off once the handler
  // has run.
  form_->MnuTransparent.checked = false;
  form_->MnuTransparentClick();
  test::ReadNextMenu();
  form_->PumPopupMenu.Popup(10, 10);
  EXPECT_FALSE(test::SeenItemNamed("背景の透過(&T)").checked);
}

TEST_F(MenuTest, HotKeyShowsAHiddenPhotoAndOpensTheMenuAtItsCentre) {
  // The flags make the call ignore the null window and the zero size, so only the position
  // changes.
  SetWindowPos(form_->Handle(), nullptr, 101, 51, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // The hidden case runs first and leaves the photo shown, which is the state the second case
  // starts from.
  for (const bool hidden : {true, false}) {
    SCOPED_TRACE(hidden ? "hidden" : "visible");
    if (hidden) form_->Hide();
    test::ReadNextMenu();
    // The message is sent straight to the program's window, so no real key press is needed. Its
    // lParam holds the modifiers in the low word and the key in the high word. SendMessageW
    // returns only after the handler is done, with the menu read and closed.
    SendMessageW(test::OnlyProgramWindow(), WM_HOTKEY, 0, MAKELPARAM(MOD_CONTROL | MOD_ALT, VK_RETURN));
    ASSERT_TRUE(test::g_seen.opened);
    EXPECT_TRUE(form_->Visible());
    EXPECT_EQ(form_->Left(), 101);  // not moved
    // Half the photo's size from its corner: 101 + 30 = 131 across, and 51 + 20 = 71 down.
    EXPECT_EQ(test::g_seen.at.x, 101 + 60 / 2);
    EXPECT_EQ(test::g_seen.at.y, 51 + 40 / 2);
  }
}

// Characters come as whole UTF-16 units: those whose low byte is Escape's
// (27) are other letters and leave the photo shown.
TEST_F(MenuTest, EscapeHidesOtherKeysDoNothing) {
  const struct {
    wchar_t character;
    bool hides;
  } cases[] = {
      {L'a', false},
      {VK_RETURN, false},
      {L'\x011B', false},  // ě
      {L'\x041B', false},  // Л
      {L'\xFF1B', false},  // ；
      {L'\x1B', true},     // Escape
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.character));
    // Shown again for each case, so that one which hides the photo cannot affect the next.
    form_->Show();
    ASSERT_TRUE(form_->Visible());
    // Posted, not sent, so the character goes through the message queue; the pump must run before
    // visibility is checked.
    PostMessageW(form_->Handle(), WM_CHAR, c.character, 0);
    test::PumpMessages();
    EXPECT_EQ(form_->Visible(), !c.hides);
  }
}

TEST_F(MenuTest, TrayIconTogglesOnLeftReleaseAndOpensTheMenuOnRightRelease) {
  const HWND tray = form_->Program().Tray().Icon.Handle();
  ASSERT_TRUE(form_->Program().Tray().Icon.Shown());
  // The mouse message travels in lParam. Only the release toggles, so a full click, press and
  // release, changes the photo once and not twice.
  SendMessageW(tray, kMsgTrayNotify, 0, WM_LBUTTONDOWN);  // presses do nothing
  EXPECT_TRUE(form_->Visible());
  SendMessageW(tray, kMsgTrayNotify, 0, WM_LBUTTONUP);
  EXPECT_FALSE(form_->Visible());
  test::ReadNextMenu();
  SendMessageW(tray, kMsgTrayNotify, 0, WM_RBUTTONUP);
  ASSERT_TRUE(test::g_seen.opened);
  // The caption still offers to show the window: unlike the hot key, opening the menu from the
  // icon leaves a hidden photo hidden.
  EXPECT_EQ(test::g_seen.items[kHideItem].caption, "ウインドウを表示する(&V)");
  SendMessageW(tray, kMsgTrayNotify, 0, WM_LBUTTONUP);
  EXPECT_TRUE(form_->Visible());
}

TEST_F(MenuTest, TrayIconComesBackWhenTheShellRestarts) {
  form_->Program().Tray().Icon.Remove();
  EXPECT_FALSE(form_->Program().Tray().Icon.Shown());
  // The shell announces a new taskbar with this registered message, and the same name gives the
  // same number in every process. The icon's window still receives it after Remove, which takes
  // away only the icon.
  SendMessageW(form_->Program().Tray().Icon.Handle(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  EXPECT_TRUE(form_->Program().Tray().Icon.Shown());
}

TEST_F(MenuTest, SessionEndTakesTheIconAway) {
  // FALSE in wParam means the session is not ending after all, so the icon must stay; only TRUE
  // removes it.
  SendMessageW(form_->Program().Tray().Icon.Handle(), WM_ENDSESSION, FALSE, 0);
  EXPECT_TRUE(form_->Program().Tray().Icon.Shown());
  SendMessageW(form_->Program().Tray().Icon.Handle(), WM_ENDSESSION, TRUE, 0);
  EXPECT_FALSE(form_->Program().Tray().Icon.Shown());
}

// A form whose component cannot be made, like a refused tray icon.
class RefusedForm : public Form {
 public:
  RefusedForm() : Form(FormDesign{}) {}
  // Static, so the test can read the count without going through a form.
  static inline int destroyed = 0;

 protected:
  void CreateComponents() override { throw Error("Cannot Create System Shell Notification Icon"); }
  void FormDestroy() override { ++destroyed; }
};

TEST(FormCreation, AComponentThatCannotBeMadeEndsTheCreationWithoutAFormDestroy) {
  test::CollectedErrors();
  test::ScopedForm<RefusedForm> form;
  try {
    form.Create(App().Handle());
    // Reached only if Create returns normally, which would mean the error was swallowed.
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Cannot Create System Shell Notification Icon");
  }
  // Destroy must be harmless after a failed Create, and must not call FormDestroy either.
  form.Destroy();
  EXPECT_EQ(RefusedForm::destroyed, 0);  // nothing of a half-made form is saved
}

}  // namespace
}  // namespace fenwisp

namespace fenwisp {
namespace {

TEST(PhotoDialog, OffersBitmapsAllFilesAndEveryPictureKindWithBitmapsFirst) {
  test::TempDir dir;
  test::ScopedForm<test::SoloPhoto> form(dir.File("Fenwisp.exe"));
  form.OpdPhoto.file_name = "C:\\photos\\cat.bmp";
  OpenFileNameCall call;
  PrepareOpenFileName(form.OpdPhoto, nullptr, call);
  // The filter has NULs between its parts, so the length is passed in; built from the pointer
  // alone, the string would end at the first part.
  const std::wstring filter(call.ofn.lpstrFilter, call.filter.size());
  const wchar_t want_filter[] =
      L"ビットマップ\0*.bmp\0すべてのファイル\0*.*\0"
      L"画像ファイル\0*.bmp;*.dib;*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.tif;*.tiff\0";  // + its own NUL
  EXPECT_EQ(filter, std::wstring(want_filter, sizeof want_filter / sizeof want_filter[0]));
  // Filter indexes count from 1, so this is the first pair.
  EXPECT_EQ(call.ofn.nFilterIndex, 1u);  // bitmaps, as before
  EXPECT_STREQ(call.ofn.lpstrDefExt, L"bmp");
  EXPECT_STREQ(call.ofn.lpstrFile, L"C:\\photos\\cat.bmp");
  const DWORD want = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ENABLESIZING | OFN_EXPLORER;
  // Compared as a whole, so an extra flag fails the test as surely as a missing one.
  EXPECT_EQ(call.ofn.Flags, want);
}

TEST(PhotoDialog, FilterTextsAndTheFileNameReachTheDialogWhole) {
  OpenDialog dialog;
  // "ポ" ends in the byte of "|" in Shift-JIS; ☕ and 한 are in no ANSI
  // code page of Japan.
  dialog.filter = "ポ☕|*.x|한글|*.y";
  dialog.file_name = "C:\\Café ☕ 表示\\写真 ☕.png";
  OpenFileNameCall call;
  PrepareOpenFileName(dialog, nullptr, call);
  // Each "|" becomes a NUL, the last part gets one too, and the literal's own NUL closes the list:
  // 3 + 4 + 3 + 4 + 1 = 15 units. The array's size counts that closing NUL, so it is compared as
  // well.
  const wchar_t want[] = L"ポ☕\0*.x\0한글\0*.y\0";
  EXPECT_EQ(call.filter, std::wstring(want, sizeof want / sizeof want[0]));
  EXPECT_STREQ(call.ofn.lpstrFile, L"C:\\Café ☕ 表示\\写真 ☕.png");
}

}  // namespace
}  // namespace fenwisp

namespace fenwisp {
namespace {

class DropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::CollectedErrors().clear();
    form_ = std::make_unique<test::ScopedForm<test::SoloPhoto>>(dir_.File("Fenwisp.exe"));
    form_->Create(App().Handle());
  }
  void TearDown() override { form_->Destroy(); }

  // Delivers the paths as one drop, as the shell would. The message is sent, so the list is up to
  // date on return.
  void Drop(const std::vector<std::string>& paths) {
    SendMessageW(form_->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(test::MakeDrop(paths)), 0);
  }
  // Copies the list in its own order, index 0 being the newest.
  std::vector<std::string> List() const {
    std::vector<std::string> list;
    for (int i = 0; i < form_->Program().TemporaryMenu().Files().Count(); ++i) list.push_back(form_->Program().TemporaryMenu().Files().Get(i));
    return list;
  }

  test::TempDir dir_;
  std::unique_ptr<test::SoloPhoto> form_;
};

TEST_F(DropTest, DroppedPathsGoToTheFrontLastReportedNewest) {
  Drop({"C:\\A.txt", "C:\\B.txt", "C:\\C.txt"});
  EXPECT_EQ(List(), (std::vector<std::string>{"C:\\C.txt", "C:\\B.txt", "C:\\A.txt"}));
  Drop({"C:\\B.txt"});  // a repeat is listed again
  EXPECT_EQ(List().front(), "C:\\B.txt");
  // The list is now B, C, B, A: the older B is neither moved nor removed.
  EXPECT_EQ(List().size(), 4u);
}

// Of f0 to f24, each goes to the front in turn, so f0 to f4 fall off the end and f5 is the oldest
// left. One more path then pushes out f5, leaving f6 last.
TEST_F(DropTest, TheListKeepsTheNewestTwenty) {
  std::vector<std::string> paths;
  for (int i = 0; i < 25; ++i) paths.push_back("C:\\f" + std::to_string(i));
  Drop(paths);
  const auto list = List();
  ASSERT_EQ(list.size(), 20u);
  EXPECT_EQ(list.front(), "C:\\f24");
  EXPECT_EQ(list.back(), "C:\\f5");
  Drop({"C:\\new"});
  EXPECT_EQ(List().size(), 20u);
  EXPECT_EQ(List().front(), "C:\\new");
  EXPECT_EQ(List().back(), "C:\\f6");
}

}  // namespace
}  // namespace fenwisp
