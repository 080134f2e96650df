// The program's own hidden window: it holds the hot keys whichever photos
// come and go, takes what later starts hand over, answers the end of the
// session, and its end is the program's. No photo window does any of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "core/handed_paths.h"
#include "menu_reader.h"
#include "program_fixture.h"
#include "photo_window/constants.h"
#include "photo_window/main_form.h"
#include "program/program.h"
#include "program/program_window.h"
#include "test_support.h"
#include "win/single_instance.h"
#include "win/tray_icon.h"

namespace fenwisp {
namespace {

using test::WriteFile;

class ProgramWindowTest : public test::ProgramFixture {
 protected:
  void SetUp() override {
    test::CollectedErrors().clear();
    WritePictures();
  }
  // Every photo window of the program, shown or closed already.
  std::vector<HWND> photo_windows_;
  void NotePhotoWindows() {
    for (std::size_t i = 0; i < program_->PhotoCount(); ++i) {
      if (program_->Photo(i)) photo_windows_.push_back(program_->Photo(i)->Handle());
    }
  }
};

// Each private message is defined once, by name, in its feature's header;
// two of them with one number would reach the same handler when they share
// a window (the notification-area icon's and the program's may).
TEST(PrivateMessages, EachNumberIsOneMessagesAlone) {
  const struct {
    const char* name;
    UINT number;
  } messages[] = {
      {"kMsgTrayNotify", kMsgTrayNotify},           {"kMsgTrayClicks", kMsgTrayClicks},
      {"kMsgFreeClosedPhotos", kMsgFreeClosedPhotos}, {"kMsgCheckFullScreen", kMsgCheckFullScreen},
      {"kMsgOpenHandedPaths", kMsgOpenHandedPaths}, {"kMsgShowMovedPart", kMsgShowMovedPart},
  };
  for (const auto& m : messages) {
    SCOPED_TRACE(m.name);
    EXPECT_GE(m.number, static_cast<UINT>(WM_APP));  // the application's own range
    EXPECT_LT(m.number, 0xC000u);                    // below the registered messages
    EXPECT_EQ(std::count_if(std::begin(messages), std::end(messages),
                            [&m](const auto& other) { return other.number == m.number; }),
              1);
  }
}

TEST_F(ProgramWindowTest, HoldsTheHotKeysWhenTheFirstPhotoIsClosedAndNoPhotoEverDoes) {
  Start();
  program_->AddPhoto(File("b.bmp"), nullptr);
  program_->AddPhoto(File("c.bmp"), nullptr);
  NotePhotoWindows();
  ASSERT_EQ(photo_windows_.size(), 3u);
  ASSERT_NE(program_->Handle(), nullptr);
  EXPECT_TRUE(program_->Capture().KeyRegistered());
  // The first photo goes; the keys stay where they were.
  program_->ClosePhoto(PhotoAt(0));
  test::PumpMessages();

  // The menu's key opens the current photo's menu.
  program_->SetCurrentPhoto(PhotoAt(1));
  test::ReadNextMenu();
  SendMessageW(program_->Handle(), WM_HOTKEY, kHotKeyId, MAKELPARAM(MOD_CONTROL | MOD_ALT, VK_RETURN));
  ASSERT_TRUE(test::g_seen.opened);
  const TMainForm& current = PhotoAt(1);
  EXPECT_EQ(test::g_seen.at.x, current.Left() + current.ClientWidth() / 2);

  const struct {
    int id;
    UINT modifiers;
    UINT key;
  } keys[] = {{kHotKeyId, MOD_CONTROL | MOD_ALT, VK_RETURN}, {kCaptureHotKeyId, MOD_CONTROL | MOD_ALT, VK_SNAPSHOT}};
  for (const auto& key : keys) {
    SCOPED_TRACE(key.id);
    for (const HWND photo : photo_windows_) EXPECT_FALSE(UnregisterHotKey(photo, key.id));
    // Held, and held by the program's window.
    EXPECT_FALSE(RegisterHotKey(nullptr, 9, key.modifiers, key.key));
    EXPECT_TRUE(UnregisterHotKey(program_->Handle(), key.id));
  }
}

TEST_F(ProgramWindowTest, PathsHandedToItBecomePhotosAndAPhotoWindowTakesNone) {
  Start();
  const std::string block = HandedPathsBlock({File("b.bmp")});
  COPYDATASTRUCT data{kHandedPathsTag, static_cast<DWORD>(block.size()), const_cast<char*>(block.data())};
  EXPECT_FALSE(SendMessageW(PhotoAt(0).Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
  test::PumpMessages();
  EXPECT_EQ(program_->PhotoCount(), 1u);

  // Answered at once; opened once the sender has its answer.
  EXPECT_TRUE(SendMessageW(program_->Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
  EXPECT_EQ(program_->PhotoCount(), 1u);
  test::PumpMessages();
  ASSERT_EQ(program_->ShownPhotoCount(), 2u);
  EXPECT_EQ(PhotoAt(1).PhotoFileName, File("b.bmp"));
  EXPECT_EQ(program_->CurrentPhoto(), &PhotoAt(1));
}

TEST_F(ProgramWindowTest, TheSessionsEndSavesEveryPhotoFromTheProgramsWindowOnly) {
  Start();
  program_->AddPhoto(File("b.bmp"), nullptr);
  NotePhotoWindows();
  const std::string edited = "[WINDOW]\r\nLEFT=555\r\n";
  WriteFile(File("Fenwisp.ini"), edited);
  // Windows tells every top-level window: the photos write nothing, and
  // neither does the program while the session goes on.
  for (const HWND photo : photo_windows_) SendMessageW(photo, WM_ENDSESSION, TRUE, 0);
  SendMessageW(program_->Handle(), WM_ENDSESSION, FALSE, 0);
  EXPECT_EQ(Ini(), edited);

  SendMessageW(program_->Handle(), WM_ENDSESSION, TRUE, 0);
  EXPECT_EQ(IniValue("PHOTO", "FILENAME"), "Fenwisp.bmp");
  EXPECT_EQ(IniValue("PHOTO2", "FILENAME"), "b.bmp");
  EXPECT_EQ(IniValue("WINDOW", "LEFT"), std::to_string(PhotoAt(0).Left()));
}

TEST_F(ProgramWindowTest, ItsEndIsTheProgramsEndAndEveryPhotoIsSaved) {
  Start();
  program_->AddPhoto(File("b.bmp"), nullptr);
  NotePhotoWindows();
  WriteFile(File("Fenwisp.ini"), "");
  // Destroyed, as the end of its owner (the application window) destroys it.
  const HWND window = program_->Handle();
  DestroyWindow(window);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(program_->Handle(), nullptr);
  EXPECT_FALSE(program_->Tray().Icon.Shown());
  // The photos the program made are gone with it; the one its caller made
  // is the caller's to destroy.
  EXPECT_FALSE(IsWindow(photo_windows_.at(1)));
  EXPECT_EQ(IniValue("PHOTO", "FILENAME"), "Fenwisp.bmp");
  EXPECT_EQ(IniValue("PHOTO2", "FILENAME"), "b.bmp");
}

TEST_F(ProgramWindowTest, AClosePostedFromOutsideEndsTheMessageLoopAsExitDoes) {
  Start();
  // The Exit command ends the message loop (App().Terminate); here no loop
  // runs, so the request is seen as the quit message it leaves.
  SendMessageW(program_->Handle(), WM_CLOSE, 0, 0);
  MSG msg;
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_TRUE(IsWindow(program_->Handle()));
}

// The notification-area icon has no window of its own: it is on the
// program's window, which hands it the shell's messages, and is taken away
// at the session's end while that window still stands.
TEST_F(ProgramWindowTest, TheIconLivesOnTheProgramsWindow) {
  Start();
  ASSERT_TRUE(program_->Tray().Icon.Shown());
  EXPECT_EQ(program_->Tray().Icon.Handle(), program_->Handle());
  EXPECT_EQ(FindWindowW(L"FenwispTrayIcon", nullptr), nullptr);
  SendMessageW(program_->Handle(), WM_ENDSESSION, TRUE, 0);
  EXPECT_FALSE(program_->Tray().Icon.Shown());
  EXPECT_TRUE(IsWindow(program_->Handle()));
  // The shell restarted: its broadcast to the program's window puts the
  // icon back.
  SendMessageW(program_->Handle(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  EXPECT_TRUE(program_->Tray().Icon.Shown());
}

}  // namespace
}  // namespace fenwisp
