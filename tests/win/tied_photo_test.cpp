// Photos tied to a program, in-process: the programs the menu offers
// (each once, Fenwisp's own process and the shell left out, the tied one
// listed when it is not running), the hook held only while a photo is tied
// or photos give way, SHOWWITH kept while tied, and a tied photo hidden
// while the desktop is in front, shown by hand, and back once untied.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ini_text.h"
#include "core/path_text.h"
#include "foreground_fixture.h"
#include "menu_reader.h"
#include "foreground/running_programs.h"
#include "foreground/tied_photo_rules.h"
#include "win/win_event_hook.h"

namespace fenwisp {
namespace {

LRESULT CALLBACK TiedTestWindowProc(HWND w, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(w, message, wparam, lparam);
}

// A top-level window of this process, of a class of its own name (the
// shell's, say), with a title or none, shown or not.
class TiedTestWindow {
 public:
  TiedTestWindow(const wchar_t* class_name, const wchar_t* title, bool shown) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &TiedTestWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = class_name;
    RegisterClassW(&wc);
    window_ = CreateWindowExW(0, class_name, title, WS_POPUP, 500, 400, 60, 40, nullptr, nullptr, wc.hInstance,
                              nullptr);
    if (shown) ShowWindow(window_, SW_SHOWNA);
  }
  ~TiedTestWindow() { DestroyWindow(window_); }
  TiedTestWindow(const TiedTestWindow&) = delete;
  TiedTestWindow& operator=(const TiedTestWindow&) = delete;
  HWND Handle() const { return window_; }

 private:
  HWND window_;
};

// How many entries name this test program.
int TimesListed(DWORD excluded, const std::string& name) {
  const std::vector<RunningProgram> programs = ProgramsWithWindows(excluded);
  return static_cast<int>(std::count_if(programs.begin(), programs.end(), [&](const RunningProgram& p) {
    return SameProgramName(p.name, name) && SameProgramName(ExtractFileName(p.path), name);
  }));
}

TEST(ProgramsWithWindows, EachProgramOnceButTheExcludedProcessAndTheShell) {
  const std::string own = ExtractFileName(ProgramPathOfProcess(GetCurrentProcessId()));
  ASSERT_TRUE(SameProgramName(own, "win_tests.exe")) << own;
  {
    TiedTestWindow taskbar(L"Shell_TrayWnd", L"taskbar", true);
    TiedTestWindow desktop(L"Progman", L"Program Manager", true);
    TiedTestWindow untitled(L"FenwispTiedTestWindow", L"", true);
    TiedTestWindow hidden(L"FenwispTiedTestWindow", L"hidden", false);
    EXPECT_EQ(TimesListed(0, own), 0) << "the shell's, an untitled and a hidden window";
  }
  TiedTestWindow one(L"FenwispTiedTestWindow", L"one", true);
  TiedTestWindow two(L"FenwispTiedTestWindow", L"two", true);
  EXPECT_EQ(TimesListed(0, own), 1) << "two windows of one program";
  EXPECT_EQ(TimesListed(GetCurrentProcessId(), own), 0) << "Fenwisp's own process";
}

class TiedPhotoTest : public test::ForegroundTest {
 protected:
  std::optional<std::string> ShowWithKey() const {
    return IniText(SplitIniLines(Ini())).Value("WINDOW", "SHOWWITH");
  }
  // The 表示するプログラム submenu as the open menu shows it.
  std::vector<test::SeenItem> ShowWithMenu() {
    test::ReadNextMenu();
    first_->PumPopupMenu.Popup(300, 200);
    for (const test::SeenItem& item : test::g_seen.items) {
      if (item.caption == "表示するプログラム(&D)") return item.subitems;
    }
    ADD_FAILURE() << "no 表示するプログラム(&D)";
    return {};
  }
  // The submenu's item of that caption, as the menu holds it now.
  MenuItem& ShowWithItem(const std::string& caption) {
    for (MenuItem* item : first_->MnuShowWith.items) {
      if (item->caption == caption) return *item;
    }
    throw std::runtime_error("no item " + caption);
  }
  static void Choose(MenuItem& item) { item.on_click(item); }
  void RunMessagesFor(int ms) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    while (static_cast<int>(end - GetTickCount()) > 0) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
      test::PumpMessages();
    }
  }
};

TEST_F(TiedPhotoTest, TheMenuListsTheTiedProgramNotRunningAndNeverFenwispItself) {
  Start("[WINDOW]\r\nSHOWWITH=Absent.exe\r\n");
  TiedTestWindow titled(L"FenwispTiedTestWindow", L"titled", true);
  const std::vector<test::SeenItem> items = ShowWithMenu();
  ASSERT_GE(items.size(), 3u);
  EXPECT_EQ(items[0].caption, "いつでも(&A)");
  EXPECT_FALSE(items[0].checked) << "tied";
  EXPECT_TRUE(items[1].separator);
  std::vector<std::string> names;
  for (std::size_t i = 2; i < items.size(); ++i) {
    SCOPED_TRACE(items[i].caption);
    EXPECT_TRUE(items[i].radio);
    EXPECT_EQ(items[i].checked, items[i].caption == "Absent.exe");
    EXPECT_FALSE(SameProgramName(items[i].caption, "win_tests.exe"));
    names.push_back(items[i].caption);
  }
  EXPECT_EQ(std::count(names.begin(), names.end(), "Absent.exe"), 1);
  EXPECT_EQ(ProgramMenuNames(names, ""), names) << "each once, in order";
}

TEST_F(TiedPhotoTest, AHookOnlyWhileAPhotoIsTiedOrPhotosGiveWayAndTheKeyWhileTied) {
  Start("");
  EXPECT_FALSE(program_->WatchesForeground());
  EXPECT_EQ(WinEventHook::LiveCount(), hooks_before_);
  first_->Destroy();
  first_.reset();
  program_.reset();

  Start("[WINDOW]\r\nSHOWWITH=paint.exe\r\n");
  EXPECT_EQ(first_->ShowWith(), "paint.exe");
  EXPECT_TRUE(program_->WatchesForeground());
  EXPECT_EQ(WinEventHook::LiveCount(), hooks_before_ + 1);
  // Chosen again: still one hook, the key as it was.
  ShowWithMenu();
  Choose(ShowWithItem("paint.exe"));
  EXPECT_EQ(ShowWithKey(), "paint.exe");
  EXPECT_EQ(WinEventHook::LiveCount(), hooks_before_ + 1);
  EXPECT_TRUE(first_->Visible()) << "chosen with Fenwisp's own menu in front";

  // Giving way on as well, then untied: the hook stays for giving way.
  program_->SetHideForFullScreen(true);
  ShowWithMenu();
  Choose(ShowWithItem("いつでも(&A)"));
  EXPECT_EQ(first_->ShowWith(), "");
  EXPECT_EQ(ShowWithKey(), std::nullopt);
  EXPECT_TRUE(program_->WatchesForeground());
  program_->SetHideForFullScreen(false);
  EXPECT_FALSE(program_->WatchesForeground());
  EXPECT_EQ(WinEventHook::LiveCount(), hooks_before_);
  EXPECT_TRUE(test::CollectedErrors().empty());
}

TEST_F(TiedPhotoTest, TheDesktopInFrontHidesATiedPhotoUntilShownByHandOrUntied) {
  Start("[WINDOW]\r\nSHOWWITH=paint.exe\r\n");
  const std::string saved = Ini();
  TiedTestWindow desktop(L"Progman", L"Program Manager", true);
  test::BringToFront(desktop.Handle());
  EXPECT_TRUE(WaitVisible(false));
  EXPECT_EQ(program_->GivenWayCount(), 1u);
  program_->SaveSettings();
  EXPECT_EQ(Ini(), saved) << "the settings never say hidden";

  // A window of Fenwisp's own in front changes nothing.
  TiedTestWindow own(L"FenwispTiedTestWindow", L"a box", true);
  test::BringToFront(own.Handle());
  RunMessagesFor(300);
  EXPECT_FALSE(first_->Visible());

  // Shown by hand, until another window comes to the front; then Fenwisp's
  // own in front keeps it as it is.
  program_->Tray().Icon.on_click(1);
  EXPECT_TRUE(first_->Visible());
  EXPECT_EQ(program_->GivenWayCount(), 0u);
  test::BringToFront(own.Handle());
  RunMessagesFor(300);
  EXPECT_TRUE(first_->Visible());
  test::BringToFront(desktop.Handle());
  EXPECT_TRUE(WaitVisible(false));

  // Hidden by hand, it is no longer held back by its tie.
  program_->HidePhotos();
  EXPECT_EQ(program_->GivenWayCount(), 0u);

  // Untied while its tie hides it: it comes back.
  program_->ShowPhotos(false);
  test::BringToFront(desktop.Handle());
  EXPECT_TRUE(WaitVisible(false));
  ShowWithMenu();
  Choose(ShowWithItem("いつでも(&A)"));
  EXPECT_TRUE(first_->Visible());
  EXPECT_EQ(ShowWithKey(), std::nullopt);
  EXPECT_FALSE(program_->WatchesForeground());
  EXPECT_TRUE(test::CollectedErrors().empty());
}

}  // namespace
}  // namespace fenwisp
