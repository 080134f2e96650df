// The settings file against the real profile functions: what a start reads,
// what it writes back, and what happens when the file cannot be written.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "photo_window/main_form.h"
#include "win/application.h"
#include "core/error.h"
#include "menu_reader.h"
#include "solo_photo.h"
#include "test_support.h"
#include "win/wide.h"

namespace fenwisp {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Destroys the form (which saves) at the end of a test.
struct FormCloser {
  void operator()(TMainForm* form) const {
    form->Destroy();
    delete form;
  }
};
using FormPtr = std::unique_ptr<test::SoloPhoto, FormCloser>;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::CollectedErrors().clear();
    WriteFile(dir_.File("Fenwisp.bmp"), test::MakeBmp24(3, 2, [](int, int) { return 0x102030u; }));
  }

  // Starts a photo window as the program does, for a program in the folder.
  FormPtr Start() {
    FormPtr form(new test::ScopedForm<test::SoloPhoto>(dir_.File("Fenwisp.exe")));
    form->Create(App().Handle());
    return form;
  }

  std::string Ini() { return ReadFile(dir_.File("Fenwisp.ini")); }
  void SetIni(const std::string& text) { WriteFile(dir_.File("Fenwisp.ini"), text); }

  TempDir dir_;
};

TEST_F(SettingsTest, FirstStartCreatesTheFileWithDefaultsPhotoThenWindow) {
  auto form = Start();
  EXPECT_TRUE(test::CollectedErrors().empty());
  EXPECT_EQ(form->Left(), 100);
  EXPECT_EQ(form->Top(), 100);
  EXPECT_TRUE(form->TransparentColor());
  EXPECT_TRUE(form->MnuTransparent.checked);
  EXPECT_EQ(form->PhotoFileName, dir_.File("Fenwisp.bmp"));
  // The sample photo beside the program is named relative to its folder,
  // so the folder can move.
  EXPECT_EQ(Ini(), "[PHOTO]\r\nFILENAME=Fenwisp.bmp\r\n[WINDOW]\r\nTRANSPARENT=1\r\nLEFT=100\r\nTOP=100\r\n");
}

TEST_F(SettingsTest, ReadingRulesApplyToTheWindow) {
  const struct {
    const char* transparent;
    const char* left;
    const char* top;
    bool want_key;
    int want_left;
    int want_top;
  } cases[] = {
      {"0x0", "$20", "-5", false, 32, -5},
      {"abc", "0x10", "", true, 16, 100},
      {"0", "junk", "300", false, 100, 300},
      {"7", "-3000", "0X1F", true, -3000, 31},  // far off-screen is kept
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.transparent) + " " + c.left + " " + c.top);
    SetIni(std::string("[WINDOW]\r\nTRANSPARENT=") + c.transparent + "\r\nLEFT=" + c.left +
           "\r\nTOP=" + c.top + "\r\n");
    auto form = Start();
    EXPECT_EQ(form->TransparentColor(), c.want_key);
    EXPECT_EQ(form->MnuTransparent.checked, c.want_key);
    EXPECT_EQ(form->Left(), c.want_left);
    EXPECT_EQ(form->Top(), c.want_top);
    // Written back at once, in the program's own form.
    EXPECT_NE(Ini().find(std::string("TRANSPARENT=") + (c.want_key ? "1" : "0")),
              std::string::npos);
    EXPECT_NE(Ini().find("LEFT=" + std::to_string(c.want_left) + "\r\n"), std::string::npos);
  }
}

TEST_F(SettingsTest, OpacityAndClickThroughAreReadAsNumbersAndOnlyOfferedValuesCount) {
  const struct {
    const char* opacity;       // null: no key
    const char* click_through;
    int want_percent;
    bool want_click_through;
  } cases[] = {
      {"75", nullptr, 75, false},
      {"0x4B", "1", 75, true},     // 75 in hex
      {"$32", "0X1", 50, true},
      {"60", "2", 100, false},     // not offered
      {"abc", "abc", 100, false},  // does not convert
      {nullptr, nullptr, 100, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.opacity ? c.opacity : "(none)") + " " +
                 (c.click_through ? c.click_through : "(none)"));
    std::string ini = "[WINDOW]\r\n";
    if (c.opacity) ini += std::string("OPACITY=") + c.opacity + "\r\n";
    if (c.click_through) ini += std::string("CLICKTHROUGH=") + c.click_through + "\r\n";
    SetIni(ini);
    auto form = Start();
    EXPECT_EQ(form->OpacityPercent(), c.want_percent);
    for (const MenuItem* choice : form->MnuOpacity.items) {
      EXPECT_EQ(choice->checked, choice->tag == c.want_percent) << choice->caption;
    }
    EXPECT_EQ(form->ClickThrough(), c.want_click_through);
    EXPECT_EQ(form->MnuClickThrough.checked, c.want_click_through);
    EXPECT_EQ((GetWindowLongW(form->Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0,
              c.want_click_through);
    // Written back at once: the value in use while it is not the default,
    // else no key at all.
    const std::string written = Ini();
    if (c.want_percent == 100) {
      EXPECT_EQ(written.find("OPACITY="), std::string::npos);
    } else {
      EXPECT_NE(written.find("OPACITY=" + std::to_string(c.want_percent) + "\r\n"), std::string::npos);
    }
    EXPECT_EQ(written.find("CLICKTHROUGH=1\r\n") != std::string::npos, c.want_click_through);
    EXPECT_EQ(written.find("CLICKTHROUGH=") != std::string::npos, c.want_click_through);
  }
}

TEST_F(SettingsTest, OpacityAndClickThroughAreKeptOnlyWhileTheyDifferFromTheDefault) {
  auto form = Start();
  const std::string first = Ini();
  // From the photo's menu, by the items' access keys.
  const auto choose = [&form](const std::string& keys) {
    test::ChooseInNextMenu(keys);
    form->PumPopupMenu.Popup(10, 10);
  };
  choose("o2");
  choose("m");
  EXPECT_EQ(Ini(), first + "OPACITY=25\r\nCLICKTHROUGH=1\r\n");  // [WINDOW] is the last section
  choose("o7");
  EXPECT_EQ(Ini(), first + "OPACITY=75\r\nCLICKTHROUGH=1\r\n");

  // A restart reads both back.
  form.reset();
  form = Start();
  EXPECT_EQ(form->OpacityPercent(), 75);
  EXPECT_TRUE(form->ClickThrough());

  // Back to the defaults: the keys go, and the file is the first start's again.
  choose("o1");
  choose("m");
  EXPECT_EQ(Ini(), first);
  form.reset();
  EXPECT_EQ(Ini(), first);
}

TEST_F(SettingsTest, TextValuesAreReadUpTo2047Characters) {
  for (const std::size_t length : {2046u, 2047u, 2048u, 3000u}) {
    SCOPED_TRACE(length);
    const std::string path = "C:\\" + std::string(length - 3, 'p');
    SetIni("[PHOTO]\r\nFILENAME=" + path + "\r\n");
    auto form = Start();
    EXPECT_EQ(form->PhotoFileName, path.substr(0, 2047));
  }
}

TEST_F(SettingsTest, TempEntriesAreExistingFilesRenumberedFromZero) {
  WriteFile(dir_.File("a.txt"), "a");
  WriteFile(dir_.File("b.txt"), "b");
  WriteFile(dir_.File("c.txt"), "c");
  test::MakeFolder(dir_.File("folder"));
  SetIni("[TEMPMENU]\r\nTEMP5=" + dir_.File("a.txt") +
         "\r\nTEMP7=" + dir_.File("gone.txt") +
         "\r\nTEMP9=" + dir_.File("folder") +
         "\r\n temp12 = " + dir_.File("c.txt") +  // key names ignore case and spaces
         "\r\nTEMP19=" + dir_.File("b.txt") +
         "\r\nTEMP20=" + dir_.File("a.txt") + "\r\n");
  auto form = Start();
  ASSERT_EQ(form->Program().TemporaryMenu().Files().Count(), 3);
  EXPECT_EQ(form->Program().TemporaryMenu().Files().Get(0), dir_.File("a.txt"));
  EXPECT_EQ(form->Program().TemporaryMenu().Files().Get(1), dir_.File("c.txt"));
  EXPECT_EQ(form->Program().TemporaryMenu().Files().Get(2), dir_.File("b.txt"));

  // Written back as TEMP0 to TEMP2; the keys beyond the list are removed,
  // so the next start does not read the same files twice. TEMP20 is never
  // part of the list and is left alone.
  const std::string ini = Ini();
  EXPECT_NE(ini.find("TEMP0=" + dir_.File("a.txt")), std::string::npos);
  EXPECT_NE(ini.find("TEMP1=" + dir_.File("c.txt")), std::string::npos);
  EXPECT_NE(ini.find("TEMP2=" + dir_.File("b.txt")), std::string::npos);
  for (const char* gone : {"TEMP5=", "TEMP7=", "TEMP9=", "temp12", "TEMP19="}) {
    EXPECT_EQ(ini.find(gone), std::string::npos) << gone;
  }
  EXPECT_NE(ini.find("TEMP20="), std::string::npos);

  form.reset();
  auto again = Start();
  EXPECT_EQ(again->Program().TemporaryMenu().Files().Count(), 3);
}

TEST_F(SettingsTest, AFileThatCannotBeWrittenIsReportedAndThePhotoStillShows) {
  // A folder where the settings file should be: reads give the defaults,
  // every write fails.
  test::MakeFolder(dir_.File("Fenwisp.ini"));
  auto form = Start();
  ASSERT_EQ(test::CollectedErrors().size(), 1u);
  EXPECT_EQ(test::CollectedErrors()[0], dir_.File("Fenwisp.ini") + " に書き込めません");
  EXPECT_EQ(form->ClientWidth(), 3);
  EXPECT_EQ(form->ClientHeight(), 2);
  EXPECT_EQ(form->TransparentColorValue(), RGB(0x10, 0x20, 0x30));

  test::CollectedErrors().clear();
  form.reset();  // the save at the end fails too, and is reported
  ASSERT_EQ(test::CollectedErrors().size(), 1u);
  EXPECT_EQ(test::CollectedErrors()[0], dir_.File("Fenwisp.ini") + " に書き込めません");
}

TEST_F(SettingsTest, EveryFailingStartStepGetsItsOwnErrorInOrder) {
  // A program in a folder that does not exist: no settings file, no photo.
  FormPtr form(new test::ScopedForm<test::SoloPhoto>(dir_.File("missing\\Fenwisp.exe")));
  form->Create(App().Handle());
  ASSERT_EQ(test::CollectedErrors().size(), 2u);
  EXPECT_EQ(test::CollectedErrors()[0], dir_.File("missing\\Fenwisp.ini") + " に書き込めません");
  EXPECT_EQ(test::CollectedErrors()[1],
            "ファイル " + dir_.File("missing\\Fenwisp.bmp") + " は開けません");
  EXPECT_EQ(form->ClientWidth(), 449);
  EXPECT_EQ(form->ClientHeight(), 397);
}

}  // namespace
}  // namespace fenwisp

namespace fenwisp {
namespace {

using test::ReadFile;
using test::WriteFile;

std::string ShiftJis(const std::string& utf8) {
  const std::wstring wide = Wide(utf8);
  std::string bytes(wide.size() * 2 + 1, '\0');
  bytes.resize(static_cast<std::size_t>(WideCharToMultiByte(
      932, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(),
      static_cast<int>(bytes.size()), nullptr, nullptr)));
  return bytes;
}

// A UTF-16LE file with its byte-order mark, as UTF-8.
std::string FromUtf16File(const std::string& bytes) {
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  std::wstring wide;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    wide += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                 static_cast<unsigned char>(bytes[i + 1]) << 8);
  }
  return Utf8(wide);
}

// The program in a folder of the given name, its photo beside it.
class UnicodeSettingsTest : public ::testing::Test {
 protected:
  explicit UnicodeSettingsTest(const std::string& folder = "写真 表ソ") : dir_(folder) {}
  void SetUp() override {
    test::CollectedErrors().clear();
    WriteFile(dir_.File("Fenwisp.bmp"), test::MakeBmp24(3, 2, [](int, int) { return 0x102030u; }));
  }
  FormPtr Start() {
    FormPtr form(new test::SoloPhoto(dir_.File("Fenwisp.exe")));
    form->Create(App().Handle());
    return form;
  }
  std::string Ini() { return ReadFile(dir_.File("Fenwisp.ini")); }

  TempDir dir_;
};

TEST_F(UnicodeSettingsTest, WhileEveryValueFitsShiftJisTheFileIsShiftJis) {
  auto form = Start();
  EXPECT_TRUE(test::CollectedErrors().empty());
  EXPECT_EQ(form->PhotoFileName, dir_.File("Fenwisp.bmp"));
  EXPECT_EQ(Ini(), ShiftJis("[PHOTO]\r\nFILENAME=Fenwisp.bmp\r\n[WINDOW]\r\nTRANSPARENT=1\r\nLEFT=100\r\nTOP=100\r\n"));
}

TEST_F(UnicodeSettingsTest, ATodaysFileIsReadUnchangedAndLeftByteForByte) {
  // As an older program wrote it, with what a person may have added.
  const std::string photo = dir_.File("表示ソフト.bmp");
  const std::string entry = dir_.File("予定表.txt");
  WriteFile(photo, test::MakeBmp24(5, 4, [](int, int) { return 0x405060u; }));
  WriteFile(entry, "fenwisp");
  const std::string bytes = ShiftJis(
      "; メモ: 表示の設定\r\n"
      "[PHOTO]\r\n"
      "FILENAME=" + photo + "\r\n"
      "[TEMPMENU]\r\n"
      "TEMP0=" + entry + "\r\n"
      "[WINDOW]\r\n"
      "TRANSPARENT=1\r\n"
      "LEFT=100\r\n"
      "TOP=100\r\n"
      "\r\n"
      "[ほか]\r\n"
      "キー=値\r\n");
  WriteFile(dir_.File("Fenwisp.ini"), bytes);
  auto form = Start();
  EXPECT_TRUE(test::CollectedErrors().empty());
  EXPECT_EQ(form->PhotoFileName, photo);
  EXPECT_EQ(form->ClientWidth(), 5);
  ASSERT_EQ(form->Program().TemporaryMenu().Files().Count(), 1);
  EXPECT_EQ(form->Program().TemporaryMenu().Files().Get(0), entry);
  EXPECT_EQ(Ini(), bytes);
  form.reset();
  EXPECT_EQ(Ini(), bytes);
}

TEST_F(UnicodeSettingsTest, TheFirstValueOutsideShiftJisTurnsTheWholeFileToUtf16) {
  const std::string bytes = ShiftJis(
      "; メモ\r\n"
      "[PHOTO]\r\n"
      "FILENAME=" + dir_.File("Fenwisp.bmp") + "\r\n"
      "[WINDOW]\r\n"
      "TRANSPARENT=1\r\n"
      "LEFT=100\r\n"
      "TOP=100\r\n"
      "UNKNOWN=表\r\n"
      "[ほか]\r\n"
      "キー=値\r\n");
  WriteFile(dir_.File("Fenwisp.ini"), bytes);
  const std::string cafe = dir_.File("café ☕.txt");
  WriteFile(cafe, "fenwisp");
  auto form = Start();
  EXPECT_EQ(Ini(), bytes);  // nothing changed yet
  SendMessageW(form->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(test::MakeDrop({cafe})), 0);

  const std::string text = FromUtf16File(Ini());
  for (const char* kept : {"; メモ\r\n", "[PHOTO]\r\n", "[WINDOW]\r\n", "TRANSPARENT=1\r\n",
                           "LEFT=100\r\n", "TOP=100\r\n", "UNKNOWN=表\r\n", "[ほか]\r\n",
                           "キー=値\r\n"}) {
    EXPECT_NE(text.find(kept), std::string::npos) << kept;
  }
  // The full path an older version wrote goes relative with the change.
  EXPECT_NE(text.find("FILENAME=Fenwisp.bmp\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[TEMPMENU]\r\nTEMP0=" + cafe + "\r\n"), std::string::npos) << text;
  EXPECT_EQ(ReadFile(dir_.File("Fenwisp.ini.new")), "");  // the file it came through is gone
  EXPECT_TRUE(test::CollectedErrors().empty());

  // From now on the file stays UTF-16, written through the profile functions.
  const auto choose = [&form](MenuItem& item) {
    if (item.auto_check) item.checked = !item.checked;
    item.on_click(item);
  };
  for (MenuItem* choice : form->MnuOpacity.items) {
    if (choice->tag == 25) choose(*choice);
  }
  EXPECT_NE(FromUtf16File(Ini()).find("OPACITY=25"), std::string::npos);
  form.reset();
  auto again = Start();
  ASSERT_EQ(again->Program().TemporaryMenu().Files().Count(), 1);
  EXPECT_EQ(again->Program().TemporaryMenu().Files().Get(0), cafe);
  EXPECT_EQ(again->OpacityPercent(), 25);
  EXPECT_EQ(Ini().substr(0, 2), "\xFF\xFE");
  EXPECT_TRUE(test::CollectedErrors().empty());
}

TEST_F(UnicodeSettingsTest, AFileThatIsThereButCannotBeOpenedIsNamedWholeAndNotWrittenOver) {
  const std::string photo = dir_.File("☕ 写真.bmp");
  WriteFile(photo, test::MakeBmp24(3, 2, [](int, int) { return 0u; }));
  WriteFile(dir_.File("Fenwisp.ini"), "[WINDOW]\r\nLEFT=5\r\n");
  // Both held open by another program that lets nobody in.
  const auto hold = [](const std::string& path) {
    return CreateFileW(Wide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  };
  const HANDLE ini_held = hold(dir_.File("Fenwisp.ini"));
  const HANDLE photo_held = hold(photo);
  ASSERT_NE(ini_held, INVALID_HANDLE_VALUE);
  ASSERT_NE(photo_held, INVALID_HANDLE_VALUE);
  FormPtr form(new test::SoloPhoto(dir_.File("Fenwisp.exe")));
  form->Create(App().Handle());
  ASSERT_EQ(test::CollectedErrors().size(), 1u);
  EXPECT_EQ(test::CollectedErrors()[0], dir_.File("Fenwisp.ini") + " を読み込めません");
  try {
    form->LoadPhoto(photo);
    ADD_FAILURE() << "the photo loaded";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "ファイル " + photo + " は開けません");
  }
  test::CollectedErrors().clear();
  form.reset();  // the save at the end fails as well
  ASSERT_EQ(test::CollectedErrors().size(), 1u);
  CloseHandle(ini_held);
  CloseHandle(photo_held);
  EXPECT_EQ(Ini(), "[WINDOW]\r\nLEFT=5\r\n");  // never written over
}

class UnicodeFolderSettingsTest : public UnicodeSettingsTest {
 protected:
  UnicodeFolderSettingsTest() : UnicodeSettingsTest("Café ☕ 表示") {}
};

TEST_F(UnicodeFolderSettingsTest, AProgramInAFolderOutsideShiftJisKeepsItsSettingsInUtf16) {
  auto form = Start();
  EXPECT_TRUE(test::CollectedErrors().empty());
  EXPECT_EQ(form->ClientWidth(), 3);  // the photo beside it was found
  // The photo beside the program is named relative to it, which any code
  // page holds.
  EXPECT_EQ(Ini(), "[PHOTO]\r\nFILENAME=Fenwisp.bmp\r\n[WINDOW]\r\nTRANSPARENT=1\r\nLEFT=100\r\nTOP=100\r\n");
  // A full path in the folder, dropped into the temp menu, takes the file
  // to UTF-16.
  const std::string dropped = dir_.File("予定.txt");
  WriteFile(dropped, "fenwisp");
  SendMessageW(form->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(test::MakeDrop({dropped})), 0);
  EXPECT_EQ(FromUtf16File(Ini()), "[PHOTO]\r\nFILENAME=Fenwisp.bmp\r\n[WINDOW]\r\nTRANSPARENT=1\r\nLEFT=100\r\nTOP=100\r\n"
                                  "[TEMPMENU]\r\nTEMP0=" + dropped + "\r\n");
  form->SetLeft(321);
  form.reset();
  auto again = Start();
  EXPECT_EQ(again->Left(), 321);
  EXPECT_EQ(again->PhotoFileName, "Fenwisp.bmp");
  EXPECT_EQ(again->ClientWidth(), 3);
  ASSERT_EQ(again->Program().TemporaryMenu().Files().Count(), 1);
  EXPECT_EQ(again->Program().TemporaryMenu().Files().Get(0), dropped);
}

// Paths in the settings file are the program's, whatever the current
// folder is (the system folder, when Windows starts the program at log-on).
TEST_F(SettingsTest, PathsInTheFileAreTakenFromTheProgramsFolder) {
  const std::string app = dir_.File("app");
  const std::string pics = dir_.File("pics");
  const std::string elsewhere = dir_.File("a\\b");
  for (const std::string& folder : {app, pics, dir_.File("a"), elsewhere}) {
    ASSERT_TRUE(test::MakeFolder(folder));
  }
  WriteFile(app + "\\Fenwisp.bmp", test::MakeBmp24(3, 2, [](int, int) { return 0x102030u; }));
  WriteFile(app + "\\beside.bmp", test::MakeBmp24(6, 3, [](int, int) { return 0x102030u; }));
  WriteFile(pics + "\\photo.bmp", test::MakeBmp24(5, 4, [](int, int) { return 0x102030u; }));
  // The current folder has files of the same names that must not be taken.
  WriteFile(elsewhere + "\\beside.bmp", test::MakeBmp24(9, 9, [](int, int) { return 0u; }));
  struct CurrentFolder {
    std::wstring saved = GrowingBuffer([](wchar_t* buffer, DWORD size) {
      const DWORD n = GetCurrentDirectoryW(size, buffer);
      return n >= size ? size : n;
    });
    ~CurrentFolder() { SetCurrentDirectoryW(saved.c_str()); }
  } restore;
  ASSERT_TRUE(SetCurrentDirectoryW(Wide(elsewhere).c_str()));

  const struct {
    std::string filename;
    int want_width;       // 0: the photo does not load
    std::string error;    // the error box's message
    std::string written;  // FILENAME after the start
  } cases[] = {
      {"..\\pics\\photo.bmp", 5, "", "..\\pics\\photo.bmp"},  // kept as the user wrote it
      {"beside.bmp", 6, "", "beside.bmp"},
      {"../pics/photo.bmp", 5, "", "../pics/photo.bmp"},
      {"", 3, "", "Fenwisp.bmp"},  // empty: the default photo, no error, named beside the program
      {pics + "\\photo.bmp", 5, "", pics + "\\photo.bmp"},
      {"\\\\nosuchserver\\share\\photo.bmp", 0,
       "ファイル \\\\nosuchserver\\share\\photo.bmp は開けません", "\\\\nosuchserver\\share\\photo.bmp"},
      // An unloadable saved path stays in the file; the error names the
      // file that was looked for.
      {"gone.bmp", 0, "ファイル " + app + "\\gone.bmp は開けません", "gone.bmp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filename);
    test::CollectedErrors().clear();
    WriteFile(app + "\\Fenwisp.ini", "[PHOTO]\r\nFILENAME=" + c.filename +
                                         "\r\n[TEMPMENU]\r\nTEMP0=..\\pics\\photo.bmp\r\n");
    {
      FormPtr form(new test::ScopedForm<test::SoloPhoto>(app + "\\Fenwisp.exe"));
      form->Create(App().Handle());
      if (c.want_width) {
        EXPECT_TRUE(test::CollectedErrors().empty());
        EXPECT_EQ(form->ClientWidth(), c.want_width);
      } else {
        EXPECT_EQ(test::CollectedErrors(), std::vector<std::string>{c.error});
        EXPECT_EQ(form->ClientWidth(), 449);  // no photo
      }
      ASSERT_EQ(form->Program().TemporaryMenu().Files().Count(), 1);
      EXPECT_EQ(form->Program().TemporaryMenu().Files().Get(0), pics + "\\photo.bmp");
    }
    const std::string ini = ReadFile(app + "\\Fenwisp.ini");
    EXPECT_NE(ini.find("FILENAME=" + c.written + "\r\n"), std::string::npos) << ini;
  }
}

}  // namespace
}  // namespace fenwisp
