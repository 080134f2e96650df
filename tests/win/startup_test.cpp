// Starting with Windows against the real registry of the current user: the
// Run value's exact text, the menu's check over what the registry holds, a
// moved program taking its value over at start, unchecking, and a program
// started with another current folder (as Windows starts it) finding its
// own files.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "photo_window/constants.h"
#include "photo_window/main_form.h"
#include "win/application.h"
#include "win/registry.h"
#include "win/wide.h"
#include "menu_reader.h"
#include "solo_photo.h"
#include "test_support.h"

namespace fenwisp {
namespace {

// Zero-based place among the items read from the open menu. Checked() also compares the caption at
// this place, so an item added or removed above it fails there rather than reading another item's
// check.
constexpr int kStartupItem = 14;  // after 表示倍率, 回転と反転 and マウスを透過
const wchar_t kRun[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kApproved[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
// The length is passed because the bytes contain zeros: built from the literal alone, the string
// would end at the first zero and hold one byte instead of 12.
const std::string kEnabled("\x02\0\0\0\0\0\0\0\0\0\0\0", 12);
const std::string kDisabled("\x03\0\0\0\x10\x32\x54\x76\x01\xd7\x01\0", 12);

// One registry value, read and written raw.
struct Value {
  DWORD type = REG_NONE;
  std::string bytes;
};

// Gives nothing when the value cannot be read, an absent one included. The first call asks only
// for the size, the second fills the buffer, and the last resize trims it to the bytes written.
// RRF_NOEXPAND keeps the %...% names of an expandable string as stored, so a saved value can be
// written back unchanged.
std::optional<Value> ReadValue(const wchar_t* key, const wchar_t* name) {
  Value v;
  DWORD size = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY | RRF_NOEXPAND, &v.type, nullptr, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  v.bytes.resize(size);
  RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY | RRF_NOEXPAND, &v.type, v.bytes.data(), &size);
  v.bytes.resize(size);
  return v;
}

// An empty `v` means the value is to be absent, so what ReadValue returned can be passed straight
// back to restore either state. The key is created if it is not there yet. Deleting a value that
// does not exist is no failure here.
void WriteValue(const wchar_t* key, const wchar_t* name, const std::optional<Value>& v) {
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  if (v) {
    RegSetValueExW(k, name, 0, v->type, reinterpret_cast<const BYTE*>(v->bytes.data()),
                   static_cast<DWORD>(v->bytes.size()));
  } else {
    RegDeleteValueW(k, name);
  }
  RegCloseKey(k);
}

// The size counts bytes and includes the terminating zero, as REG_SZ data should: "ab" gives (2 +
// 1) * 2 = 6 bytes. RunText reverses it: 6 / 2 - 1 = 2 characters.
Value Text(const std::wstring& text) {
  return {REG_SZ, std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * 2)};
}
Value Binary(const std::string& bytes) { return {REG_BINARY, bytes}; }

// The Run value as text, or nothing.
std::optional<std::wstring> RunText() {
  const auto v = ReadValue(kRun, L"Fenwisp");
  if (!v) return std::nullopt;
  EXPECT_EQ(v->type, DWORD{REG_SZ});
  return std::wstring(reinterpret_cast<const wchar_t*>(v->bytes.data()), v->bytes.size() / 2 - 1);
}

std::wstring Quoted(const std::string& path) { return L"\"" + Wide(path) + L"\""; }

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::CollectedErrors().clear();
    // Whatever the prefix held is put back at the end.
    saved_run_ = ReadValue(kRun, L"Fenwisp");
    // Both values are saved before either is removed, and each test then begins with neither,
    // whatever the user's registry held.
    saved_approved_ = ReadValue(kApproved, L"Fenwisp");
    WriteValue(kRun, L"Fenwisp", std::nullopt);
    WriteValue(kApproved, L"Fenwisp", std::nullopt);
    // A program in a folder whose name has a space and Japanese in it.
    folder_ = dir_.File("写真 の箱");
    CreateDirectoryW(Wide(folder_).c_str(), nullptr);
    program_ = folder_ + "\\Fenwisp.exe";
    test::WriteFile(program_, "MZ");
    // A start with no photo beside the program collects an error, which would fail the check in
    // Start().
    test::WriteFile(folder_ + "\\Fenwisp.bmp", test::MakeBmp24(60, 40, [](int, int) { return 0x336699u; }));
  }
  void TearDown() override {
    // The form is absent in a test that never calls Start(). It goes before the registry is
    // restored, so the saved values are the last ones written.
    if (form_) form_->Destroy();
    WriteValue(kRun, L"Fenwisp", saved_run_);
    WriteValue(kApproved, L"Fenwisp", saved_approved_);
  }

  // Creating the form runs the start-up steps, the takeover of the Run value among them, so a test
  // writes the registry values it wants found before calling this.
  void Start() {
    form_ = std::make_unique<test::SoloPhoto>(program_);
    form_->Create(App().Handle());
    ASSERT_TRUE(test::CollectedErrors().empty());
  }

  // The check as the menu shows it when it opens.
  bool Checked() {
    // The reader has to be set up before Popup, and what it saw is in g_seen once Popup returns.
    test::ReadNextMenu();
    form_->PumPopupMenu.Popup(10, 10);
    EXPECT_TRUE(test::g_seen.opened);
    EXPECT_EQ(test::g_seen.items[kStartupItem].caption, "スタートアップに登録(&S)");
    return test::g_seen.items[kStartupItem].checked;
  }

  // Chooses スタートアップに登録(&S) in the menu, by its access key.
  void Choose() {
    test::ChooseInNextMenu("s");
    form_->PumPopupMenu.Popup(10, 10);
  }

  // Another copy of the program that is there.
  std::string OtherCopy() {
    // The file is really created: a Run value naming a program that exists is left alone at start,
    // while one naming a missing file is taken over.
    const std::string other = dir_.File("copy");
    CreateDirectoryW(Wide(other).c_str(), nullptr);
    test::WriteFile(other + "\\Fenwisp.exe", "MZ");
    return other + "\\Fenwisp.exe";
  }

  // Declared before the form and so destroyed after it: the folder outlives the program that uses
  // it.
  test::TempDir dir_;
  std::string folder_;
  std::string program_;
  std::unique_ptr<test::SoloPhoto> form_;
  std::optional<Value> saved_run_;
  std::optional<Value> saved_approved_;
};

TEST_F(StartupTest, CheckingWritesTheProgramsPathInQuotes) {
  Start();
  EXPECT_FALSE(Checked());
  Choose();
  EXPECT_EQ(RunText(), L"\"" + Wide(dir_.Path()) + L"\\写真 の箱\\Fenwisp.exe\"");
  EXPECT_EQ(form_->Program().Startup().Command(), "\"" + Utf8(Wide(program_)) + "\"");
  EXPECT_TRUE(Checked());
  EXPECT_FALSE(ReadValue(kApproved, L"Fenwisp").has_value());  // nothing else is written
}

TEST_F(StartupTest, TheCheckShowsWhetherWindowsStartsThisVeryProgram) {
  Start();
  const std::string other = OtherCopy();
  std::wstring upper_wide = Wide(program_);
  // Changes the text in place. Windows file names ignore case, so the result still names the same
  // program.
  CharUpperW(upper_wide.data());
  const std::string upper = Utf8(upper_wide);
  const struct {
    const char* what;
    std::optional<std::wstring> run;
    std::optional<std::string> approved;
    bool checked;
  } cases[] = {
      {"no value", std::nullopt, std::nullopt, false},
      {"this program", Quoted(program_), std::nullopt, true},
      {"this program, enabled in Task Manager", Quoted(program_), kEnabled, true},
      {"this program, disabled in Task Manager", Quoted(program_), kDisabled, false},
      {"this program, other case, unquoted", Wide(upper), std::nullopt, true},
      {"this program through ..", Quoted(folder_ + "\\..\\写真 の箱\\Fenwisp.exe"), std::nullopt, true},
      {"this program with an argument", Quoted(program_) + L" /min", std::nullopt, true},
      {"another copy that is there", Quoted(other), std::nullopt, false},
      {"the folder, not a program", Quoted(folder_), std::nullopt, false},
  };
  // One running program serves all the cases: the values change under it, so a check remembered
  // from the start or from the previous case would fail. The takeover does not disturb the rows,
  // as it belongs to the start, which is over.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cast gives both arms of the conditional one type; nullopt removes what the previous case
    // wrote.
    WriteValue(kRun, L"Fenwisp", c.run ? std::optional<Value>(Text(*c.run)) : std::nullopt);
    WriteValue(kApproved, L"Fenwisp", c.approved ? std::optional<Value>(Binary(*c.approved)) : std::nullopt);
    EXPECT_EQ(Checked(), c.checked);
  }
}

TEST_F(StartupTest, AMovedProgramTakesItsValueOverAtStart) {
  // This folder is never created, so the value names a program that is gone, as after a move.
  const std::wstring old_place = Quoted(dir_.File("old place\\Fenwisp.exe"));
  WriteValue(kRun, L"Fenwisp", Text(old_place));
  Start();
  EXPECT_EQ(RunText(), Quoted(program_));
  EXPECT_TRUE(Checked());
}

TEST_F(StartupTest, AMovedProgramKeepsTheEntrySwitchedOffWhenTheUserSwitchedItOff) {
  WriteValue(kRun, L"Fenwisp", Text(Quoted(dir_.File("old place\\Fenwisp.exe"))));
  WriteValue(kApproved, L"Fenwisp", Binary(kDisabled));
  Start();
  EXPECT_EQ(RunText(), Quoted(program_));
  // The takeover rewrites only the path. Had it also reset these bytes, an entry the user switched
  // off would start again.
  EXPECT_EQ(ReadValue(kApproved, L"Fenwisp")->bytes, kDisabled);
  EXPECT_FALSE(Checked());
}

TEST_F(StartupTest, AValueNamingAnotherCopyThatIsThereIsLeftToIt) {
  const std::wstring other = Quoted(OtherCopy());
  WriteValue(kRun, L"Fenwisp", Text(other));
  Start();
  EXPECT_EQ(RunText(), other);
  EXPECT_FALSE(Checked());
  // Checking it here makes this copy the one Windows starts.
  Choose();
  EXPECT_EQ(RunText(), Quoted(program_));
}

TEST_F(StartupTest, CheckingSwitchesADisabledEntryOnAndUncheckingRemovesOnlyOurValue) {
  // SetUp and TearDown look after the Fenwisp name only, so this test removes its neighbour values
  // itself at the end.
  WriteValue(kRun, L"FenwispTestNeighbour", Text(L"\"C:\\neighbour.exe\""));
  WriteValue(kApproved, L"FenwispTestNeighbour", Binary(kDisabled));
  WriteValue(kRun, L"Fenwisp", Text(Quoted(program_)));
  WriteValue(kApproved, L"Fenwisp", Binary(kDisabled));
  Start();
  EXPECT_FALSE(Checked());
  // The Run value already names this program, and only the disabled bytes keep the item unchecked.
  // This first choice therefore switches the entry on; the second finds it checked and removes the
  // Run value.
  Choose();
  EXPECT_EQ(ReadValue(kApproved, L"Fenwisp")->bytes, kEnabled);
  EXPECT_TRUE(Checked());

  Choose();
  EXPECT_FALSE(RunText().has_value());
  EXPECT_FALSE(Checked());
  EXPECT_EQ(ReadValue(kRun, L"FenwispTestNeighbour")->bytes, Text(L"\"C:\\neighbour.exe\"").bytes);
  EXPECT_EQ(ReadValue(kApproved, L"FenwispTestNeighbour")->bytes, kDisabled);
  WriteValue(kRun, L"FenwispTestNeighbour", std::nullopt);
  WriteValue(kApproved, L"FenwispTestNeighbour", std::nullopt);
}

// Passed through EnumWindows: `pid` is the process to look for, `found` receives its window and
// stays null until there is one.
struct ProcessWindow {
  DWORD pid;
  HWND found;
};

// Returning FALSE ends the enumeration at the first match. The process id is needed because other
// windows, those of this test program included, may have the same title.
BOOL CALLBACK FindPhotoOf(HWND w, LPARAM param) {
  auto* p = reinterpret_cast<ProcessWindow*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  char title[64] = "";
  GetWindowTextA(w, title, sizeof title);
  if (pid == p->pid && IsWindowVisible(w) && std::string(title) == "MainForm") {
    p->found = w;
    return FALSE;
  }
  return TRUE;
}

// Windows starts a Run entry with a current folder of its own (the system
// folder): the program's settings and photo are found beside it all the
// same, and files of the same names in the current folder are not touched.
TEST_F(StartupTest, AProgramStartedFromAnotherCurrentFolderFindsItsOwnFiles) {
  // This test runs the real program in a process of its own, so Start() is not used and form_
  // stays empty.
  const std::string program_folder = dir_.File("program");
  const std::string current_folder = dir_.File("current");
  CreateDirectoryW(Wide(program_folder).c_str(), nullptr);
  CreateDirectoryW(Wide(current_folder).c_str(), nullptr);
  ASSERT_TRUE(CopyFileW(Wide(test::BesideTests("Fenwisp.exe")).c_str(),
                        Wide(program_folder + "\\Fenwisp.exe").c_str(), FALSE));
  test::WriteFile(program_folder + "\\Fenwisp.bmp", test::MakeBmp24(37, 23, [](int, int) { return 0x336699u; }));
  test::WriteFile(program_folder + "\\Fenwisp.ini", "[WINDOW]\r\nLEFT=123\r\nTOP=77\r\n");
  // The decoys differ from the program's own files in position (400, 300 against 123, 77) and
  // photo size (50 x 50 against 37 x 23), so a read from the wrong folder shows in the window.
  const std::string decoy_ini = "[WINDOW]\r\nLEFT=400\r\nTOP=300\r\n";
  test::WriteFile(current_folder + "\\Fenwisp.bmp", test::MakeBmp24(50, 50, [](int, int) { return 0xFF0000u; }));
  test::WriteFile(current_folder + "\\Fenwisp.ini", decoy_ini);

  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // CreateProcessW may write into the command line, so it gets a modifiable buffer. With no
  // separate program name given, the quotes keep a path with spaces in one piece.
  std::wstring command = Wide("\"" + program_folder + "\\Fenwisp.exe\"");
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             Wide(current_folder).c_str(), &si, &pi));
  ProcessWindow photo{pi.dwProcessId, nullptr};
  // Up to 200 rounds of 100 ms, about 20 seconds, for the window to appear; the loop ends as soon
  // as it is found.
  for (int i = 0; i < 200 && !photo.found; ++i) {
    Sleep(100);
    EnumWindows(&FindPhotoOf, reinterpret_cast<LPARAM>(&photo));
  }
  ASSERT_NE(photo.found, nullptr);
  RECT r{}, client{};
  GetWindowRect(photo.found, &r);
  GetClientRect(photo.found, &client);
  EXPECT_EQ(r.left, 123);
  EXPECT_EQ(r.top, 77);
  EXPECT_EQ(client.right, 37);
  EXPECT_EQ(client.bottom, 23);
  // Posting returns at once, so the wait below is what tells that the program has ended. One that
  // hangs is ended by force and reported without leaving the test, so the handles are still
  // closed.
  PostMessageA(photo.found, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(pi.hProcess, 20000) != WAIT_OBJECT_0) {
    TerminateProcess(pi.hProcess, 1);
    ADD_FAILURE() << "the program did not end";
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  const std::string saved = test::ReadFile(program_folder + "\\Fenwisp.ini");
  EXPECT_NE(saved.find("LEFT=123"), std::string::npos);
  // The file written above had no FILENAME entry, so finding one shows that the program saved
  // here; LEFT=123 alone would also be found in an untouched file.
  EXPECT_NE(saved.find("FILENAME="), std::string::npos);
  EXPECT_EQ(test::ReadFile(current_folder + "\\Fenwisp.ini"), decoy_ini);
}

}  // namespace
}  // namespace fenwisp
