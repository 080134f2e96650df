// The About box in-process: its version label read from real executables,
// its design, and modal showing (which keys close it, what the program's
// other windows do meanwhile).
#include "about/about_dialog.h"

#include <version.h>  // the generated FENWISP_VERSION_TEXT

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "photo_window/main_form.h"
#include "win/wide.h"
#include "win/application.h"
#include "win/handles.h"
#include "core/error.h"
#include "core/path_text.h"
#include "solo_photo.h"
#include "test_support.h"

namespace fenwisp {
namespace {

using test::BesideTests;
using test::HasTaskbarButton;
using test::FontOf;
using test::PlaceInParent;
using test::TextExtent;

class AboutBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { test::CollectedErrors().clear(); }
  void TearDown() override { EXPECT_TRUE(test::CollectedErrors().empty()); }
};

TEST_F(AboutBoxTest, VersionLabelFromTheProgramsVersionResource) {
  const struct {
    std::string program;
    std::string label;
  } cases[] = {
      {"version_ja.exe", "Version 1.01 [1.1.0.6]"},
      {"Fenwisp.exe",
       "Version " + test::ProjectShortVersion() + " [" + FENWISP_VERSION_TEXT + "]"},
      // No Japanese string table, and no version information at all.
      {"version_en.exe", "Version .0 []"},
      {"no-such-program.exe", "Version .0 []"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    test::ScopedForm<TAboutDialog> box(BesideTests(c.program));
    box.Create(App().Handle());
    // Read when the box is first shown, not when it is made at start-up.
    EXPECT_EQ(box.LblVersion.Caption(), "Version 1.0.0.0");
    box.Show();
    EXPECT_EQ(box.LblVersion.Caption(), c.label);
    EXPECT_EQ(test::WindowText(box.LblVersion.Handle()), c.label);
    // The label grew or shrank to its new text: nothing is cut off.
    const SIZE extent = TextExtent(box.LblVersion.Handle());
    const RECT place = PlaceInParent(box.LblVersion.Handle());
    EXPECT_EQ(place.right - place.left, extent.cx);
    EXPECT_EQ(place.bottom - place.top, extent.cy);
    box.Destroy();
  }
}

TEST_F(AboutBoxTest, AFixedDialogOnTopHiddenUntilShownCentredWithoutTaskbarButton) {
  test::ScopedForm<TAboutDialog> box(BesideTests("version_ja.exe"));
  box.Create(App().Handle());
  const HWND w = box.Handle();
  EXPECT_FALSE(IsWindowVisible(w));
  EXPECT_EQ(test::WindowText(w), "バージョン情報");
  EXPECT_EQ(box.ClientWidth(), 242);
  EXPECT_EQ(box.ClientHeight(), 130);
  const LONG style = GetWindowLongW(w, GWL_STYLE);
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU);
  EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  EXPECT_TRUE(GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST);

  box.Show();
  EXPECT_FALSE(HasTaskbarButton(w));
  // In the middle of the screen: as far from its left edge as from its
  // right one, and from its top as from its bottom (a pixel apart where
  // the room left over is odd).
  RECT r;
  GetWindowRect(w, &r);
  const LONG left = r.left, right = GetSystemMetrics(SM_CXSCREEN) - r.right;
  const LONG top = r.top, bottom = GetSystemMetrics(SM_CYSCREEN) - r.bottom;
  EXPECT_GT(left, 0);
  EXPECT_GT(top, 0);
  EXPECT_LE(std::abs(left - right), 1) << "left " << left << ", right " << right;
  EXPECT_LE(std::abs(top - bottom), 1) << "top " << top << ", bottom " << bottom;
  box.Destroy();
}

TEST_F(AboutBoxTest, ControlsAtTheirPlacesInTheirFonts) {
  test::ScopedForm<TAboutDialog> box(BesideTests("version_ja.exe"));
  box.Create(App().Handle());
  const struct {
    const char* name;
    const Control& control;
    const char* window_class;
    LONG left, top;
    LONG font_height;  // 0: draws no text
    bool underline;
  } cases[] = {
      {"Label1", box.Label1, "Static", 8, 13, -15, false},
      {"LblVersion", box.LblVersion, "Static", 80, 16, -12, false},
      {"Label6", box.Label6, "Static", 8, 40, -12, false},
      {"Label2", box.Label2, "Static", 8, 64, -12, false},
      {"Label3", box.Label3, "Static", 96, 64, -12, true},
      {"Label4", box.Label4, "Static", 192, 64, -12, false},
      {"Bevel2", box.Bevel2, "Static", 8, 88, 0, false},
      {"Button1", box.Button1, "Button", 160, 98, -12, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND w = c.control.Handle();
    ASSERT_TRUE(w);
    EXPECT_TRUE(GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE);  // shown with the box
    EXPECT_EQ(test::ClassNameOf(w), c.window_class);
    const RECT place = PlaceInParent(w);
    EXPECT_EQ(place.left, c.left);
    EXPECT_EQ(place.top, c.top);
    if (c.font_height == 0) continue;
    const LOGFONTW font = FontOf(w);
    EXPECT_EQ(font.lfHeight, c.font_height);
    EXPECT_EQ(font.lfUnderline != 0, c.underline);
    EXPECT_EQ(font.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_STREQ(font.lfFaceName, L"ＭＳ Ｐゴシック");
  }

  // Labels are as large as their text; the notice line is there, in Japanese.
  for (const Label* label : {&box.Label1, &box.Label6, &box.Label2, &box.Label3, &box.Label4}) {
    SCOPED_TRACE(label->Caption());
    const RECT place = PlaceInParent(label->Handle());
    EXPECT_EQ(place.right - place.left, TextExtent(label->Handle()).cx);
  }
  EXPECT_FALSE(box.Label6.Caption().empty());

  // The link: blue, underlined (above), the hand pointer, and it reports clicks.
  {
    const WindowDc dc(box.Handle());
    SendMessageW(box.Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.get()),
                 reinterpret_cast<LPARAM>(box.Label3.Handle()));
    EXPECT_EQ(GetTextColor(dc.get()), RGB(0, 0, 255));
    SendMessageW(box.Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.get()),
                 reinterpret_cast<LPARAM>(box.Label2.Handle()));
    EXPECT_EQ(GetTextColor(dc.get()), GetSysColor(COLOR_WINDOWTEXT));
  }
  EXPECT_EQ(box.Label3.cursor, IDC_HAND);
  EXPECT_TRUE(GetWindowLongW(box.Label3.Handle(), GWL_STYLE) & SS_NOTIFY);
  EXPECT_FALSE(GetWindowLongW(box.Label2.Handle(), GWL_STYLE) & SS_NOTIFY);

  // The bevel is a line along the top of its 225-pixel box.
  const RECT line = PlaceInParent(box.Bevel2.Handle());
  EXPECT_EQ(line.right - line.left, 225);
  EXPECT_EQ(line.bottom - line.top, 2);
  EXPECT_EQ(GetWindowLongW(box.Bevel2.Handle(), GWL_STYLE) & SS_TYPEMASK, SS_ETCHEDHORZ);

  const RECT button = PlaceInParent(box.Button1.Handle());
  EXPECT_EQ(button.right - button.left, 75);
  EXPECT_EQ(button.bottom - button.top, 25);
  EXPECT_EQ(GetWindowLongW(box.Button1.Handle(), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(test::WindowText(box.Button1.Handle()), "OK");
  box.Destroy();
}

// A hidden window of the program, as the hidden photo is: when its message
// comes it notes whether it is enabled and whether the box is shown.
class Witness : public Form {
 public:
  explicit Witness(const Form& box) : Form(FormDesign{}), box_(box) {}
  static constexpr UINT kLook = WM_APP + 7;
  struct Seen {
    bool enabled;
    bool box_shown;
    bool operator==(const Seen& o) const { return enabled == o.enabled && box_shown == o.box_shown; }
  };
  std::vector<Seen> seen;

 protected:
  LRESULT Dispatch(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == kLook) {
      seen.push_back({IsWindowEnabled(Handle()) != FALSE, box_.Visible()});
      return 0;
    }
    return Form::Dispatch(message, wparam, lparam);
  }

 private:
  const Form& box_;
};

TEST_F(AboutBoxTest, ShownModallyUntilOkEnterOrTheCloseButtonWithTheOtherWindowsDisabled) {
  test::ScopedForm<TAboutDialog> box(BesideTests("version_ja.exe"));
  box.Create(App().Handle());
  test::ScopedForm<Witness> witness(box);
  witness.Create(App().Handle());
  const HWND ok = box.Button1.Handle();
  const HWND w = box.Handle();
  const HWND look = witness.Handle();
  struct Post {
    HWND window;
    UINT message;
    WPARAM wparam;
  };
  const struct {
    const char* what;
    std::vector<Post> posts;
    int result;
  } cases[] = {
      {"Enter", {{ok, WM_KEYDOWN, VK_RETURN}}, kModalOk},
      {"OK clicked", {{ok, BM_CLICK, 0}}, kModalOk},
      {"the close button", {{w, WM_SYSCOMMAND, SC_CLOSE}}, kModalCancel},
      {"Escape, then Enter",
       {{ok, WM_KEYDOWN, VK_ESCAPE}, {ok, WM_KEYUP, VK_ESCAPE}, {look, Witness::kLook, 0},
        {ok, WM_KEYDOWN, VK_RETURN}},
       kModalOk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    witness.seen.clear();
    PostMessageW(look, Witness::kLook, 0, 0);
    for (const Post& p : c.posts) PostMessageW(p.window, p.message, p.wparam, 0);
    EXPECT_EQ(box.ShowModal(), c.result);
    // Every look, whether before or after Escape, found the box up and the
    // other window disabled.
    EXPECT_FALSE(witness.seen.empty());
    for (const auto& seen : witness.seen) EXPECT_EQ(seen, (Witness::Seen{false, true}));
    EXPECT_FALSE(IsWindowVisible(w));
    EXPECT_TRUE(IsWindowEnabled(witness.Handle()));
    EXPECT_TRUE(IsWindowEnabled(App().Handle()));
    test::PumpMessages();  // whatever a wrong ending left behind
  }
  witness.Destroy();
  box.Destroy();
}

TEST_F(AboutBoxTest, TheEndOfTheProgramEndsTheModalLoopAndReachesTheOuterOne) {
  test::ScopedForm<TAboutDialog> box(BesideTests("version_ja.exe"));
  box.Create(App().Handle());
  PostQuitMessage(7);
  EXPECT_EQ(box.ShowModal(), kModalNone);
  EXPECT_FALSE(IsWindowVisible(box.Handle()));
  EXPECT_TRUE(IsWindowEnabled(App().Handle()));
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);

  // Shown already: not shown modally on top of that.
  box.Show();
  EXPECT_THROW(box.ShowModal(), Error);
  box.Destroy();
}

// While alive, notes whether a popup menu is open, and closes it; after
// `close_after` ticks (if given) it ends the modal box, whatever state the
// keyboard is in: a menu that wrongly opens would swallow a posted Enter.
class MenuWatch {
 public:
  explicit MenuWatch(Form* close_after = nullptr) {
    close_ = close_after;
    ticks_ = 0;
    timer_ = SetTimer(nullptr, 0, 30, &Look);
  }
  ~MenuWatch() { KillTimer(nullptr, timer_); }
  static inline bool seen = false;

 private:
  static void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetCurrentThreadId(), &info);
    HWND menu = FindWindowW(L"#32768", nullptr);
    if ((info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE)) || (menu && IsWindowVisible(menu))) {
      seen = true;
      EndMenu();
    }
    if (close_ && ++ticks_ == 10) close_->SetModalResult(kModalOk);
  }
  static inline Form* close_ = nullptr;
  static inline int ticks_ = 0;
  UINT_PTR timer_;
};

TEST_F(AboutBoxTest, WhileOpenThePhotosHotKeyAndTrayIconDoNothing) {
  test::TempDir dir;
  test::WriteFile(dir.File("Fenwisp.bmp"), test::MakeBmp24(60, 40, [](int, int) { return 0x336699u; }));
  test::ScopedForm<test::SoloPhoto> photo(dir.File("Fenwisp.exe"));
  photo.Create(App().Handle());
  test::ScopedForm<TAboutDialog> box(BesideTests("version_ja.exe"));
  box.Create(App().Handle());
  photo.Program().About().SetBox(&box);
  MenuWatch::seen = false;
  {
    MenuWatch watch(&box);
    PostMessageW(test::OnlyProgramWindow(), WM_HOTKEY, 0, MAKELPARAM(MOD_CONTROL | MOD_ALT, VK_RETURN));
    PostMessageW(photo.Program().Tray().Icon.Handle(), kMsgTrayNotify, 0, WM_RBUTTONUP);
    PostMessageW(photo.Program().Tray().Icon.Handle(), kMsgTrayNotify, 0, WM_LBUTTONUP);  // would hide the photo
    photo.Program().About().ShowBox();
  }
  EXPECT_FALSE(MenuWatch::seen);
  EXPECT_TRUE(photo.Visible());
  EXPECT_TRUE(IsWindowEnabled(photo.Handle()));
  EXPECT_TRUE(IsWindowEnabled(photo.Program().Tray().Icon.Handle()));

  // Closed, they work again: the hot key opens the menu.
  {
    MenuWatch watch;
    SendMessageW(test::OnlyProgramWindow(), WM_HOTKEY, 0, MAKELPARAM(MOD_CONTROL | MOD_ALT, VK_RETURN));
  }
  EXPECT_TRUE(MenuWatch::seen);
  box.Destroy();
  photo.Destroy();
}

}  // namespace
}  // namespace fenwisp
