// The settings file against the real profile functions: what a start reads,
// what it writes back, and what happens when the file cannot be written.
#include <gtest/gtest.h>

#include <memory>

#include "photo_window/main_form.h"
#include "win/application.h"
#include "core/error.h"
#include "menu_reader.h"
#include "test_support.h"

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
using FormPtr = std::unique_ptr<TMainForm, FormCloser>;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::CollectedErrors().clear();
    WriteFile(dir_.File("Fenwisp.bmp"), test::MakeBmp24(3, 2, [](int, int) { return 0x102030u; }));
  }

  // Starts a photo window as the program does, for a program in the folder.
  FormPtr Start() {
    FormPtr form(new test::ScopedForm<TMainForm>(dir_.File("Fenwisp.exe")));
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
  EXPECT_EQ(Ini(), "[PHOTO]\r\nFILENAME=" + dir_.File("Fenwisp.bmp") +
                       "\r\n[WINDOW]\r\nTRANSPARENT=1\r\nLEFT=100\r\nTOP=100\r\n");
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
    EXPECT_EQ((GetWindowLongA(form->Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0,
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
  CreateDirectoryA(dir_.File("folder").c_str(), nullptr);
  SetIni("[TEMPMENU]\r\nTEMP5=" + dir_.File("a.txt") +
         "\r\nTEMP7=" + dir_.File("gone.txt") +
         "\r\nTEMP9=" + dir_.File("folder") +
         "\r\n temp12 = " + dir_.File("c.txt") +  // key names ignore case and spaces
         "\r\nTEMP19=" + dir_.File("b.txt") +
         "\r\nTEMP20=" + dir_.File("a.txt") + "\r\n");
  auto form = Start();
  ASSERT_EQ(form->TempMenuFiles.Count(), 3);
  EXPECT_EQ(form->TempMenuFiles.Get(0), dir_.File("a.txt"));
  EXPECT_EQ(form->TempMenuFiles.Get(1), dir_.File("c.txt"));
  EXPECT_EQ(form->TempMenuFiles.Get(2), dir_.File("b.txt"));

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
  EXPECT_EQ(again->TempMenuFiles.Count(), 3);
}

TEST_F(SettingsTest, AFileThatCannotBeWrittenIsReportedAndThePhotoStillShows) {
  // A folder where the settings file should be: reads give the defaults,
  // every write fails.
  CreateDirectoryA(dir_.File("Fenwisp.ini").c_str(), nullptr);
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
  FormPtr form(new test::ScopedForm<TMainForm>(dir_.File("missing\\Fenwisp.exe")));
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
