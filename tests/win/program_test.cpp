// Several photos in one program: what acts on one photo and what on the
// program, the settings file's sections for each photo, and pictures handed
// over by a later start.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "core/ini_text.h"
#include "menu_reader.h"
#include "program_fixture.h"
#include "photo_window/main_form.h"
#include "program/program.h"
#include "test_support.h"
#include "win/application.h"
#include "win/single_instance.h"
#include "win/tray_icon.h"
#include "win/wide.h"

namespace fenwisp {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

class ProgramTest : public test::ProgramFixture {
 protected:
  void SetUp() override {
    test::CollectedErrors().clear();
    WritePictures();
  }
};

// Three photos at distinct places, the second at 200 %, the third without
// its colour key.
std::string ThreePhotos(const TempDir& dir) {
  return "[PHOTO]\r\nFILENAME=" + dir.File("Fenwisp.bmp") +
         "\r\n[WINDOW]\r\nTRANSPARENT=1\r\nLEFT=10\r\nTOP=11\r\n"
         "[PHOTO2]\r\nFILENAME=b.bmp\r\nLEFT=20\r\nTOP=21\r\nTRANSPARENT=1\r\nSCALE=200\r\n"
         "[PHOTO3]\r\nFILENAME=" +
         dir.File("c.bmp") + "\r\nLEFT=30\r\nTOP=31\r\nTRANSPARENT=0\r\n";
}

TEST_F(ProgramTest, AFileOfOnePhotoIsReadAndWrittenAsItAlwaysWas) {
  const std::string text = "; mine\r\n[PHOTO]\r\nFILENAME=Fenwisp.bmp\r\n[TEMPMENU]\r\nTEMP0=" + File("b.bmp") +
                           "\r\n[WINDOW]\r\nTRANSPARENT=1\r\nLEFT=10\r\nTOP=20\r\nOPACITY=50\r\nSCALE=200\r\n";
  WriteFile(File("Fenwisp.ini"), text);
  Start();
  EXPECT_EQ(program_->PhotoCount(), 1u);
  Stop();
  EXPECT_TRUE(test::CollectedErrors().empty());
  EXPECT_EQ(Ini(), text);
}

TEST_F(ProgramTest, AddedPhotosGetSectionsOfTheirOwnBesideTheOneTheyWereAddedTo) {
  Start();
  TMainForm& added = program_->AddPhoto(File("b.bmp"), first_.get());
  EXPECT_EQ(added.Left(), first_->Left() + 32);
  EXPECT_EQ(added.Top(), first_->Top() + 32);
  EXPECT_EQ(added.ClientWidth(), 40);
  EXPECT_TRUE(added.Visible());
  EXPECT_EQ(program_->CurrentPhoto(), &added);
  program_->AddPhoto(File("c.bmp"), &added);
  // Photos in the program's folder are named relative to it.
  EXPECT_EQ(Ini(), "[PHOTO]\r\nFILENAME=Fenwisp.bmp\r\n[WINDOW]\r\nTRANSPARENT=1\r\nLEFT=100\r\nTOP=100\r\n"
                   "[PHOTO2]\r\nFILENAME=b.bmp\r\nLEFT=132\r\nTOP=132\r\nTRANSPARENT=1\r\n"
                   "[PHOTO3]\r\nFILENAME=c.bmp\r\nLEFT=164\r\nTOP=164\r\nTRANSPARENT=1\r\n");

  // The second one's opacity and scale go to its own section at once.
  Choose(added.MnuOpacityChoice[2]);  // 50 %
  Choose(added.MnuScales[1]);         // 200 %
  EXPECT_EQ(IniValue("PHOTO2", "OPACITY"), "50");
  EXPECT_EQ(IniValue("PHOTO2", "SCALE"), "200");
  EXPECT_EQ(IniValue("WINDOW", "OPACITY"), std::nullopt);
  EXPECT_EQ(IniValue("PHOTO3", "SCALE"), std::nullopt);

  // A restart brings all three back at their places.
  Stop();
  Start();
  ASSERT_EQ(program_->ShownPhotoCount(), 3u);
  EXPECT_EQ(PhotoAt(1).PhotoFileName, "b.bmp");
  EXPECT_EQ(PhotoAt(1).OpacityPercent(), 50);
  EXPECT_EQ(PhotoAt(1).ScalePercent(), 200);
  EXPECT_EQ(PhotoAt(2).Left(), 164);
  EXPECT_TRUE(test::CollectedErrors().empty());
}

TEST_F(ProgramTest, AnAddThatDoesNotLoadChangesNothing) {
  WriteFile(File("bad.bmp"), "BM not a bitmap");
  Start();
  const std::string before = Ini();
  EXPECT_THROW(program_->AddPhoto(File("bad.bmp"), first_.get()), std::exception);
  EXPECT_THROW(program_->AddPhoto(File("missing.png"), first_.get()), std::exception);
  EXPECT_EQ(program_->PhotoCount(), 1u);
  EXPECT_EQ(program_->CurrentPhoto(), first_.get());
  EXPECT_EQ(Ini(), before);
}

// A new photo must show something: an empty file would be a window of no
// size that no click reaches. A saved photo whose file is empty still
// comes up as it always did, empty and without a box.
TEST_F(ProgramTest, AnEmptyFileIsRefusedAsANewPhotoButNotAsASavedOne) {
  WriteFile(File("zero.png"), "");
  Start();
  const std::string before = Ini();
  try {
    program_->AddPhoto(File("zero.png"), first_.get());
    ADD_FAILURE() << "an empty file became a photo";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "ファイル " + File("zero.png") + " は開けません");
  }
  EXPECT_EQ(program_->PhotoCount(), 1u);
  EXPECT_EQ(program_->CurrentPhoto(), first_.get());
  EXPECT_EQ(Ini(), before);
  Stop();

  WriteFile(File("Fenwisp.ini"), ThreePhotos(dir_) + "[PHOTO4]\r\nFILENAME=zero.png\r\nLEFT=40\r\nTOP=41\r\n");
  Start();
  EXPECT_TRUE(test::CollectedErrors().empty());
  ASSERT_EQ(program_->ShownPhotoCount(), 4u);
  EXPECT_TRUE(PhotoAt(3).Photo.Empty());
}

// A new photo goes 32 pixels right of and below the one it is added
// beside, and further on while another photo already stands exactly there:
// after a restart the first photo is the current one again, and what is
// handed over then must not hide what was handed over before.
TEST_F(ProgramTest, NewPhotosDoNotLandExactlyOnAnother) {
  Start();
  TMainForm& b = program_->AddPhoto(File("b.bmp"), first_.get());
  EXPECT_EQ((std::pair{b.Left(), b.Top()}), (std::pair{132, 132}));
  Stop();
  Start();
  ASSERT_EQ(program_->CurrentPhoto(), first_.get());
  TMainForm& c = program_->AddPhoto(File("c.bmp"), program_->CurrentPhoto());
  EXPECT_EQ((std::pair{c.Left(), c.Top()}), (std::pair{164, 164}));
  TMainForm& again = program_->AddPhoto(File("b.bmp"), first_.get());
  EXPECT_EQ((std::pair{again.Left(), again.Top()}), (std::pair{196, 196}));
}

// Several paths at once: those that load become photos, each beside the
// one before; those that do not are named in one box, each with its reason.
TEST_F(ProgramTest, SeveralPathsWithBadOnesGiveOneBoxNamingEach) {
  WriteFile(File("notes.txt"), "not a picture");
  WriteFile(File("zero.png"), "");
  Start();
  test::AsWindowMessage([&] { program_->OpenPhotos({File("b.bmp"), File("notes.txt"), File("zero.png"), File("c.bmp")}); });
  ASSERT_EQ(program_->ShownPhotoCount(), 3u);
  EXPECT_EQ(PhotoAt(2).Left(), PhotoAt(1).Left() + 32);
  EXPECT_EQ(test::CollectedErrors(),
            std::vector<std::string>{"次の写真は開けません:\n" + File("notes.txt") +
                                     " (ビットマップイメージが不正です)\n" + File("zero.png")});
  // One path keeps its own box.
  test::CollectedErrors().clear();
  test::AsWindowMessage([&] { program_->OpenPhotos({File("notes.txt")}); });
  EXPECT_EQ(test::CollectedErrors(), std::vector<std::string>{"ビットマップイメージが不正です"});
  EXPECT_EQ(program_->ShownPhotoCount(), 3u);
}

TEST_F(ProgramTest, ClosingAPhotoMovesTheLaterOnesDownASection) {
  const struct {
    std::size_t closed;
    const char* first_file;
    const char* first_left;
    const char* first_scale;  // nullptr: no key
    const char* second_file;
    const char* second_left;
  } cases[] = {
      {0, "b.bmp", "20", "200", "c.bmp", "30"},
      {1, "Fenwisp.bmp", "10", nullptr, "c.bmp", "30"},
      {2, "Fenwisp.bmp", "10", nullptr, "b.bmp", "20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.closed);
    WriteFile(File("Fenwisp.ini"), ThreePhotos(dir_));
    Start();
    ASSERT_EQ(program_->ShownPhotoCount(), 3u);
    TMainForm& closing = PhotoAt(c.closed);
    Choose(closing.MnuClosePhoto);
    test::PumpMessages();
    EXPECT_EQ(program_->ShownPhotoCount(), 2u);
    // Every photo lies in the program's folder: once the file changes, each
    // is named relative to it, the full paths the file had included.
    const auto file = [&](const char* name) { return std::string(name); };
    EXPECT_EQ(IniValue("PHOTO", "FILENAME"), file(c.first_file));
    EXPECT_EQ(IniValue("WINDOW", "LEFT"), c.first_left);
    EXPECT_EQ(IniValue("WINDOW", "SCALE"), c.first_scale ? std::optional<std::string>(c.first_scale) : std::nullopt);
    EXPECT_EQ(IniValue("PHOTO2", "FILENAME"), file(c.second_file));
    EXPECT_EQ(IniValue("PHOTO2", "LEFT"), c.second_left);
    EXPECT_EQ(IniValue("PHOTO2", "SCALE").has_value(), std::string(c.second_file) == "b.bmp");
    EXPECT_EQ(IniValue("PHOTO2", "TRANSPARENT"), std::string(c.second_file) == "c.bmp" ? "0" : "1");
    EXPECT_FALSE(IniHasSection("PHOTO3"));
    // The photo's own file is untouched.
    EXPECT_TRUE(FileExists(File("c.bmp")) && FileExists(File("b.bmp")) && FileExists(File("Fenwisp.bmp")));
    Stop();
    Start();
    EXPECT_EQ(program_->ShownPhotoCount(), 2u);
    EXPECT_EQ(PhotoAt(1).Left(), std::stoi(c.second_left));
    Stop();
  }
  EXPECT_TRUE(test::CollectedErrors().empty());
}

TEST_F(ProgramTest, APhotoThatCannotBeReadIsNamedOnceNotShownAndKeptAsItWas) {
  const std::string text = ThreePhotos(dir_) +
                           "[PHOTO4]\r\nFILENAME=gone.bmp\r\nLEFT=$20\r\nNOTE=kept\r\n"
                           "[PHOTO5]\r\nFILENAME=" + File("away\\gone.png") + "\r\nTOP=5\r\n";
  WriteFile(File("Fenwisp.ini"), text);
  Start();
  ASSERT_EQ(test::CollectedErrors().size(), 1u);
  const std::string& error = test::CollectedErrors().front();
  EXPECT_NE(error.find(File("gone.bmp")), std::string::npos) << error;
  EXPECT_NE(error.find(File("away\\gone.png")), std::string::npos) << error;
  EXPECT_EQ(program_->PhotoCount(), 5u);
  EXPECT_EQ(program_->ShownPhotoCount(), 3u);
  EXPECT_EQ(program_->Photo(3), nullptr);
  EXPECT_EQ(program_->Photo(4), nullptr);
  Stop();
  EXPECT_EQ(Ini(), text);

  // Closing a shown photo before them moves their sections down, as they were.
  Start();
  Choose(PhotoAt(1).MnuClosePhoto);
  test::PumpMessages();
  EXPECT_EQ(IniText(SplitIniLines(Ini())).Entries("PHOTO3"),
            (std::vector<std::pair<std::string, std::string>>{
                {"FILENAME", "gone.bmp"}, {"LEFT", "$20"}, {"NOTE", "kept"}}));
  EXPECT_EQ(IniValue("PHOTO4", "TOP"), "5");
  EXPECT_FALSE(IniHasSection("PHOTO5"));
  Stop();

  // Its file back, it is shown at its place.
  WriteFile(File("gone.bmp"), test::MakeBmp24(8, 8, [](int, int) { return 0x00FF00u; }));
  test::CollectedErrors().clear();
  Start();
  ASSERT_NE(program_->Photo(2), nullptr);
  EXPECT_EQ(program_->Photo(2)->Left(), 32);
  EXPECT_EQ(test::CollectedErrors().size(), 1u);  // the other is still away
}

// Whether `lower` is below `upper` in the order of the screen's windows.
bool StackedBelow(HWND lower, HWND upper) {
  for (HWND w = GetWindow(upper, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == lower) return true;
  }
  return false;
}

// Each saved photo comes up as its section says, whatever the window was
// made with: its place, its size (turned, at its scale), its key and
// opacity; the photos are stacked in their order, the last one shown has
// the focus, and the icon's hint knows of one that lets the mouse through.
TEST_F(ProgramTest, SavedPhotosComeUpAsTheirSectionsSayTheLastInFront) {
  const struct {
    const char* file;
    const char* keys;
    RECT window;
    BYTE alpha;
    DWORD flags;  // 0: drawn from a picture of its own, no attributes
  } cases[] = {
      {"b.bmp", "LEFT=20\r\nTOP=21\r\n", {20, 21, 60, 51}, 255, LWA_COLORKEY},
      {"c.bmp", "LEFT=30\r\nTOP=31\r\nOPACITY=50\r\n", {30, 31, 80, 71}, 128, LWA_COLORKEY | LWA_ALPHA},
      {"b.bmp", "LEFT=40\r\nTOP=41\r\nROTATE=90\r\n", {40, 41, 70, 81}, 255, LWA_COLORKEY},
      {"c.bmp", "LEFT=50\r\nTOP=51\r\nTRANSPARENT=0\r\nCLICKTHROUGH=1\r\n", {50, 51, 100, 91}, 255, LWA_ALPHA},
      {"b.bmp", "LEFT=60\r\nTOP=61\r\nSCALE=200\r\n", {60, 61, 140, 121}, 0, 0},
  };
  std::string text = "[PHOTO]\r\nFILENAME=Fenwisp.bmp\r\n[WINDOW]\r\nLEFT=10\r\nTOP=11\r\n";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    text += "[PHOTO" + std::to_string(i + 2) + "]\r\nFILENAME=" + cases[i].file + "\r\n" + cases[i].keys;
  }
  WriteFile(File("Fenwisp.ini"), text);
  Start();
  ASSERT_EQ(program_->ShownPhotoCount(), std::size(cases) + 1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].keys);
    TMainForm& photo = PhotoAt(i + 1);
    EXPECT_TRUE(photo.Visible());
    RECT r{};
    GetWindowRect(photo.Handle(), &r);
    EXPECT_TRUE(EqualRect(&r, &cases[i].window)) << r.left << "," << r.top << " " << r.right << "," << r.bottom;
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    const bool attributed = GetLayeredWindowAttributes(photo.Handle(), &key, &alpha, &flags);
    EXPECT_EQ(attributed, cases[i].flags != 0);
    if (!attributed || !cases[i].flags) continue;
    EXPECT_EQ(flags, cases[i].flags);
    if (flags & LWA_ALPHA) {
      EXPECT_EQ(alpha, cases[i].alpha);
    }
    if (flags & LWA_COLORKEY) {
      EXPECT_EQ(key, photo.Photo.KeyColour());
    }
  }
  for (std::size_t i = 1; i <= std::size(cases); ++i) {
    EXPECT_TRUE(StackedBelow(PhotoAt(i - 1).Handle(), PhotoAt(i).Handle())) << i;
  }
  EXPECT_EQ(GetActiveWindow(), PhotoAt(std::size(cases)).Handle());
  EXPECT_EQ(program_->Tray().Icon.Hint(), "Fenwisp (マウスを透過中)");
  EXPECT_TRUE(test::CollectedErrors().empty());
}

TEST_F(ProgramTest, EachMenuShowsItsOwnPhotosMarksAndClosesOnlyWithAnother) {
  Start();
  const auto menu_of = [](TMainForm& photo) {
    test::ReadNextMenu();
    photo.PumPopupMenu.Popup(10, 10);
    EXPECT_TRUE(test::g_seen.opened);
    return test::g_seen.items;
  };
  // The only photo cannot be closed.
  std::vector<test::SeenItem> items = menu_of(*first_);
  ASSERT_EQ(items.size(), 23u);
  const std::size_t close = test::IndexOfCaption(items, "この写真を閉じる(&W)");
  ASSERT_LT(close, items.size());
  EXPECT_TRUE(items[close].grayed);
  EXPECT_FALSE(items[1].grayed);

  TMainForm& second = program_->AddPhoto(File("b.bmp"), first_.get());
  Choose(second.MnuOpacityChoice[3]);  // 25 %
  Choose(second.MnuTransparent);       // off
  const struct {
    TMainForm* photo;
    bool key;
    const char* opacity;
  } cases[] = {{first_.get(), true, "100%(&1)"}, {&second, false, "25%(&2)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opacity);
    items = menu_of(*c.photo);
    ASSERT_EQ(items.size(), 23u);
    EXPECT_FALSE(items[close].grayed);
    EXPECT_EQ(items[test::IndexOfCaption(items, "背景の透過(&T)")].checked, c.key);
    for (const auto& choice : items[test::IndexOfCaption(items, "不透明度(&O)")].subitems) EXPECT_EQ(choice.checked, choice.caption == c.opacity);
  }
  EXPECT_TRUE(first_->TransparentColor());
  EXPECT_EQ(first_->OpacityPercent(), 100);
}

TEST_F(ProgramTest, PhotoCommandsActOnTheirPhotoProgramCommandsOnAll) {
  WriteFile(File("Fenwisp.ini"), ThreePhotos(dir_));
  Start();
  TMainForm& a = PhotoAt(0);
  TMainForm& b = PhotoAt(1);
  TMainForm& c = PhotoAt(2);
  const struct {
    const char* what;
    std::function<void()> command;
    std::function<bool()> done;
  } photo_commands[] = {
      {"opacity", [&] { Choose(b.MnuOpacityChoice[1]); }, [&] { return b.OpacityPercent() == 75; }},
      {"scale", [&] { Choose(b.MnuScales[3]); }, [&] { return b.ScalePercent() == 50; }},
      {"colour key", [&] { Choose(b.MnuTransparent); }, [&] { return !b.TransparentColor(); }},
      {"click-through", [&] { Choose(b.MnuClickThrough); }, [&] { return b.ClickThrough(); }},
      {"back on screen",
       [&] {
         b.MoveTo({-5000, -5000});
         Choose(b.MnuBackOnScreen);
       },
       [&] { return b.Left() > -5000; }},
  };
  for (const auto& command : photo_commands) {
    SCOPED_TRACE(command.what);
    const PhotoSettings a_before = a.Settings();
    const PhotoSettings c_before = c.Settings();
    command.command();
    EXPECT_TRUE(command.done());
    EXPECT_EQ(a.Settings(), a_before);
    EXPECT_EQ(c.Settings(), c_before);
  }
  EXPECT_EQ(IniValue("PHOTO2", "OPACITY"), "75");
  EXPECT_EQ(IniValue("PHOTO2", "CLICKTHROUGH"), "1");
  EXPECT_EQ(program_->Tray().Icon.Hint(), "Fenwisp (マウスを透過中)");  // one photo lets the mouse through

  const auto visible = [&] { return std::vector<bool>{a.Visible(), b.Visible(), c.Visible()}; };
  const std::vector<bool> all(3, true), none(3, false);
  // The hide/show item, from any photo's menu, and Escape on any photo.
  ASSERT_EQ(b.PumPopupMenu.Items()[9], &program_->Tray().MnuHide);
  Choose(program_->Tray().MnuHide);
  EXPECT_EQ(visible(), none);
  Choose(program_->Tray().MnuHide);
  EXPECT_EQ(visible(), all);
  SendMessageW(c.Handle(), WM_CHAR, VK_ESCAPE, 0);
  EXPECT_EQ(visible(), none);
  // The icon's left click shows and hides them all.
  SendMessageW(program_->Tray().Icon.Handle(), kMsgTrayNotify, 0, WM_LBUTTONUP);
  EXPECT_EQ(visible(), all);
  SendMessageW(program_->Tray().Icon.Handle(), kMsgTrayNotify, 0, WM_LBUTTONUP);
  EXPECT_EQ(visible(), none);

  // The hot key shows them all and opens the menu of the photo last
  // clicked, at its centre.
  SendMessageW(c.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(1, 1));
  EXPECT_EQ(program_->CurrentPhoto(), &c);
  test::ReadNextMenu();
  SendMessageW(program_->Handle(), WM_HOTKEY, 0, MAKELPARAM(MOD_CONTROL | MOD_ALT, VK_RETURN));
  EXPECT_EQ(visible(), all);
  ASSERT_TRUE(test::g_seen.opened);
  const RECT r{c.Left(), c.Top(), c.Left() + c.ClientWidth(), c.Top() + c.ClientHeight()};
  EXPECT_EQ(test::g_seen.at.x, (r.left + r.right) / 2);
  EXPECT_EQ(test::g_seen.at.y, (r.top + r.bottom) / 2);
}

TEST_F(ProgramTest, DropsOnAnyPhotoFillTheOneListAndItsItemsDoNotGrow) {
  WriteFile(File("Fenwisp.ini"), ThreePhotos(dir_));
  Start();
  SendMessageW(PhotoAt(2).Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(test::MakeDrop({File("c.bmp")})), 0);
  SendMessageW(PhotoAt(1).Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(test::MakeDrop({File("b.bmp")})), 0);
  ASSERT_EQ(program_->TemporaryMenu().Files().Count(), 2);
  EXPECT_EQ(program_->TemporaryMenu().Files().Get(0), File("b.bmp"));
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(PhotoAt(i).PumPopupMenu.Items().size(), 2u + 1 + 23);
    EXPECT_EQ(PhotoAt(i).PumPopupMenu.Items()[0]->caption, "b.bmp");
  }
  EXPECT_EQ(IniValue("TEMPMENU", "TEMP1"), File("c.bmp"));

  // A thousand drops later the items are as many as the menu shows: each
  // drop here lands on an emptied list, so it rebuilds two entries and
  // their separator, and the thousand stay quick.
  std::size_t most = 0;
  for (int i = 0; i < 1000; ++i) {
    program_->TemporaryMenu().Files().Clear();
    SendMessageW(PhotoAt(i % 3).Handle(), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(test::MakeDrop({File("b.bmp"), File("c.bmp")})), 0);
    most = std::max(most, program_->TemporaryMenu().ItemCount());
  }
  EXPECT_EQ(most, 3u);
  EXPECT_EQ(program_->TemporaryMenu().Icons().Count(), 2);
}

// A later start runs on a thread of its own, as it would run in a process
// of its own (a mutex is its thread's), while this thread answers.
bool ProgramLaterStart(const std::string& settings, const std::vector<std::string>& paths) {
  std::atomic<bool> done{false};
  bool runs = true;
  std::thread later([&] {
    runs = SingleInstance(settings).Claim(paths, 10000);
    done = true;
  });
  while (!done) {
    test::PumpMessages();
    Sleep(5);
  }
  later.join();
  test::PumpMessages();
  return runs;
}

TEST_F(ProgramTest, PathsGivenToALaterStartBecomePhotosOfTheRunningCopy) {
  SingleInstance instance(File("Fenwisp.ini"));
  ASSERT_TRUE(instance.Claim());
  instance_ = &instance;
  Start();
  EXPECT_FALSE(ProgramLaterStart(File("Fenwisp.ini"), {File("b.bmp"), File("missing.png"), File("c.bmp")}));
  ASSERT_EQ(program_->ShownPhotoCount(), 3u);
  EXPECT_EQ(PhotoAt(1).PhotoFileName, File("b.bmp"));
  EXPECT_EQ(PhotoAt(2).PhotoFileName, File("c.bmp"));
  EXPECT_EQ(PhotoAt(2).Left(), PhotoAt(1).Left() + 32);  // each beside the one before
  // One box for the paths handed over together, naming the one that failed.
  EXPECT_EQ(test::CollectedErrors(), std::vector<std::string>{"次の写真は開けません:\n" + File("missing.png")});
  EXPECT_EQ(IniValue("PHOTO3", "FILENAME"), "c.bmp");

  // No paths: the running copy only comes forward.
  program_->HidePhotos();
  EXPECT_FALSE(ProgramLaterStart(File("Fenwisp.ini"), {}));
  EXPECT_TRUE(PhotoAt(0).Visible() && PhotoAt(1).Visible());
  EXPECT_EQ(program_->PhotoCount(), 3u);

  // A block that a later start did not make is refused.
  const std::string junk("C:\\\xFF.bmp\0", 9);
  for (const ULONG_PTR tag : {kHandedPathsTag, ULONG_PTR{1}}) {
    COPYDATASTRUCT data{tag, static_cast<DWORD>(junk.size()), const_cast<char*>(junk.data())};
    EXPECT_FALSE(SendMessageW(program_->Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
  }
  test::PumpMessages();
  EXPECT_EQ(program_->PhotoCount(), 3u);
  Stop();
  instance_ = nullptr;
}

}  // namespace
}  // namespace fenwisp
