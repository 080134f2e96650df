// The shell services against Wine's real shell: shortcut files made with
// IShellLinkW in a temporary folder, shell icons, and drops built in memory.
#include "win/shell.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include "test_support.h"
#include "win/wide.h"

#include <string>
#include <vector>

namespace fenwisp {
namespace {

void MakeFile(const std::string& path) { test::WriteFile(path, "fenwisp"); }

// Names with characters from outside Shift-JIS (é, ☕, 한, 这) and with
// 表 and ソ, whose second byte in Shift-JIS is the byte of "\".
const char* const kUnicodeNames[] = {"café", "☕ cup", "한글", "这个", "表ソ"};

void MakeShortcut(const std::string& link_path, const std::string& target) {
  ASSERT_TRUE(test::MakeShortcut(link_path, target)) << link_path;
}

class ResolveShortcutTest : public testing::Test {
 protected:
  test::TempDir folder_;
};

TEST_F(ResolveShortcutTest, PathsThatAreNotShortcutsComeBackUnchanged) {
  const std::string photo = folder_.File("photo.bmp");
  MakeFile(photo);
  const std::string cases[] = {
      photo,
      folder_.File("missing.bmp"),       // nothing there: still not a shortcut
      folder_.File("notes.lnk.txt"),     // ".lnk" inside the name, not its extension
      folder_.File("lnk"),               // no extension at all
      folder_.Path(),                // a folder
      folder_.File("v1.lnk\\photo.bmp"), // ".lnk" on a folder in the path
      "",
  };
  for (const auto& path : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ResolveShortcut(path), path);
  }
}

TEST_F(ResolveShortcutTest, FollowsShortcutsToTheirFinalTarget) {
  const std::string photo = folder_.File("photo.bmp");
  MakeFile(photo);
  // "表" and "ソ" end in 0x5C, a backslash byte in Shift-JIS: the path
  // goes to the shell whole, in UTF-16, never split at such a byte.
  const std::string japanese_target = folder_.File("表示ソフト.bmp");
  MakeFile(japanese_target);

  MakeShortcut(folder_.File("photo.lnk"), photo);
  MakeShortcut(folder_.File("twice.lnk"), folder_.File("photo.lnk"));
  MakeShortcut(folder_.File("thrice.lnk"), folder_.File("twice.lnk"));
  MakeShortcut(folder_.File("UPPER.LNK"), photo);
  MakeShortcut(folder_.File("写真.lnk"), japanese_target);
  MakeShortcut(folder_.File("表.Lnk"), folder_.File("写真.lnk"));

  const struct {
    std::string link;
    std::string want;
  } cases[] = {
      {folder_.File("photo.lnk"), photo},
      {folder_.File("twice.lnk"), photo},
      {folder_.File("thrice.lnk"), photo},
      {folder_.File("UPPER.LNK"), photo},
      {folder_.File("写真.lnk"), japanese_target},
      {folder_.File("表.Lnk"), japanese_target},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    EXPECT_EQ(ResolveShortcut(c.link), c.want);
  }
}

TEST(ResolveShortcut, FollowsShortcutsWhateverTheirNamesHold) {
  test::TempDir folder("Café ☕ 表示");
  for (const char* name : kUnicodeNames) {
    SCOPED_TRACE(name);
    const std::string target = folder.File(std::string(name) + ".txt");
    const std::string inner = folder.File(std::string(name) + " inner.lnk");
    const std::string outer = folder.File(std::string(name) + ".lnk");
    MakeFile(target);
    MakeShortcut(inner, target);
    MakeShortcut(outer, inner);
    EXPECT_EQ(ResolveShortcut(inner), target);
    EXPECT_EQ(ResolveShortcut(outer), target);
  }
}

TEST_F(ResolveShortcutTest, ShortcutToADeletedFileGivesWhereItWas) {
  const std::string gone = folder_.File("gone.bmp");
  MakeFile(gone);
  MakeShortcut(folder_.File("gone.lnk"), gone);
  ASSERT_TRUE(DeleteFileW(Wide(gone).c_str()));

  const std::string target = ResolveShortcut(folder_.File("gone.lnk"));
  EXPECT_EQ(target, gone);
  EXPECT_FALSE(GetSmallShellIcon(target)) << "nothing is there to show";
}

TEST_F(ResolveShortcutTest, ShortcutsThatLeadNowhereGiveNothing) {
  test::MakeFolder(folder_.File("folder.lnk"));
  MakeFile(folder_.File("garbage.lnk"));  // not a shell link inside
  MakeShortcut(folder_.File("to-missing-link.lnk"), folder_.File("missing.lnk"));
  MakeShortcut(folder_.File("to-garbage.lnk"), folder_.File("garbage.lnk"));

  const std::string cases[] = {
      folder_.File("missing.lnk"),          // no file
      folder_.File("folder.lnk"),           // a folder, not a file
      folder_.File("garbage.lnk"),          // does not load
      folder_.File("to-missing-link.lnk"),  // its target shortcut is not there
      folder_.File("to-garbage.lnk"),       // its target shortcut does not load
  };
  for (const auto& path : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ResolveShortcut(path), "");
  }
}

TEST_F(ResolveShortcutTest, CycleOfShortcutsEnds) {
  const std::string a = folder_.File("a.lnk");
  const std::string b = folder_.File("b.lnk");
  const std::string self = folder_.File("self.lnk");
  MakeFile(a);  // so that b's target exists when b is made
  MakeShortcut(b, a);
  MakeShortcut(a, b);
  MakeFile(self);
  MakeShortcut(self, self);

  EXPECT_EQ(ResolveShortcut(a), "");
  EXPECT_EQ(ResolveShortcut(b), "");
  EXPECT_EQ(ResolveShortcut(self), "");
}

TEST_F(ResolveShortcutTest, ChainAsLongAsAllowedIsFollowedOneLongerIsNot) {
  const std::string photo = folder_.File("photo.bmp");
  MakeFile(photo);
  // link0 -> photo, linkN -> link(N-1): linkN takes N + 1 hops.
  std::string previous = photo;
  for (int i = 0; i <= kMaxShortcutHops; ++i) {
    const std::string link = folder_.File("link" + std::to_string(i) + ".lnk");
    MakeShortcut(link, previous);
    previous = link;
  }
  const std::string longest = folder_.File("link" + std::to_string(kMaxShortcutHops - 1) + ".lnk");
  const std::string too_long = folder_.File("link" + std::to_string(kMaxShortcutHops) + ".lnk");
  EXPECT_EQ(ResolveShortcut(longest), photo);
  EXPECT_EQ(ResolveShortcut(too_long), "");
}

TEST(OpenItem, RunsTheDefaultActionForTheFile) {
  test::TempDir folder;
  const std::string item = folder.File("opened.fwshelltest");
  MakeFile(item);
  test::OpenRecorder recorder(".fwshelltest", folder);

  OpenItem(item);

  const std::string recorded = recorder.WaitRecorded();
  EXPECT_NE(recorded.find(item), std::string::npos) << recorded;
}

TEST(OpenItem, OpensFilesWhateverTheirNamesHold) {
  test::TempDir folder("Café ☕ 表示");
  test::OpenRecorder recorder(".fwshelltest", folder);
  std::string want;
  int opened = 0;
  for (const char* name : kUnicodeNames) {
    const std::string item = folder.File(std::string(name) + ".fwshelltest");
    MakeFile(item);
    OpenItem(item);
    // One at a time: the shell starts each on its own time.
    want += item + "\n";
    EXPECT_EQ(recorder.WaitRecorded(++opened), want);
  }
}

// Names that hold what looks like an environment variable, one that is set
// (PATH, TEMP) or not, open as they are named.
TEST(OpenItem, NamesWithPercentSignsOpenAsNamed) {
  test::TempDir folder("写真");  // no "%": the recorder's command names the log in it
  test::OpenRecorder recorder(".fwshelltest", folder);
  std::string want;
  int opened = 0;
  for (const char* name : {"%PATH%", "%TEMP%x", "%NOPE%", "A&B 100%", "#1 %WINDIR% ☕"}) {
    SCOPED_TRACE(name);
    const std::string item = folder.File(std::string(name) + ".fwshelltest");
    MakeFile(item);
    OpenItem(item);
    want += item + "\n";
    EXPECT_EQ(recorder.WaitRecorded(++opened), want);
  }
}

// A file whose full path passes 300 characters, in folders made through
// the long form (the plain path functions stop at MAX_PATH), one of them
// named beyond the code page; removed again at the end.
class LongPathFile {
 public:
  LongPathFile(const test::TempDir& folder, const std::string& name) {
    std::wstring path = Wide(folder.Path());
    for (const std::wstring& step : {std::wstring(90, L'a'), L"写真 ☕ " + std::wstring(84, L'b'),
                                     std::wstring(90, L'c')}) {
      path += L"\\" + step;
      folders_.push_back(path);
      CreateDirectoryW((L"\\\\?\\" + path).c_str(), nullptr);
    }
    path_ = path + L"\\" + Wide(name);
    const HANDLE file = CreateFileW((L"\\\\?\\" + path_).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
  ~LongPathFile() {
    DeleteFileW((L"\\\\?\\" + path_).c_str());
    for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) {
      RemoveDirectoryW((L"\\\\?\\" + *it).c_str());
    }
  }
  const std::wstring& path() const { return path_; }
  // Whether a path names this file, whatever its form: the same file of
  // the same volume.
  bool IsNamedBy(const std::wstring& other) const {
    const auto identity = [](const std::wstring& path) {
      const std::wstring long_form = path.compare(0, 4, L"\\\\?\\") == 0 ? path : L"\\\\?\\" + path;
      BY_HANDLE_FILE_INFORMATION info{};
      const HANDLE file = CreateFileW(long_form.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
      if (file == INVALID_HANDLE_VALUE) return std::wstring(L"none: " + path);
      GetFileInformationByHandle(file, &info);
      CloseHandle(file);
      return std::to_wstring(info.dwVolumeSerialNumber) + L":" + std::to_wstring(info.nFileIndexHigh) +
             L":" + std::to_wstring(info.nFileIndexLow);
    };
    return identity(other) == identity(path_);
  }

 private:
  std::vector<std::wstring> folders_;
  std::wstring path_;
};

TEST(ShellOpenablePath, APathPastMaxPathIsGivenInAFormTheShellOpens) {
  test::TempDir folder;
  const LongPathFile file(folder, "opened.fwshelltest");
  ASSERT_GT(file.path().size(), 300u);
  const std::wstring openable = ShellOpenablePath(file.path());
  EXPECT_LT(openable.size(), static_cast<std::size_t>(MAX_PATH));
  EXPECT_TRUE(file.IsNamedBy(openable)) << Utf8(openable);
  // The name keeps its whole extension, by which the shell picks the program.
  EXPECT_EQ(openable.substr(openable.rfind(L'\\')), L"\\opened.fwshelltest");

  // Everything else stays as it is.
  const std::wstring unchanged[] = {
      Wide(folder.File("short.txt")),
      std::wstring(L"https://quillmere.example/?q=") + std::wstring(300, L'x'),
      Wide(folder.Path()) + L"\\" + std::wstring(300, L'z') + L".txt",  // nothing there
  };
  for (const std::wstring& path : unchanged) {
    EXPECT_EQ(ShellOpenablePath(path), path);
  }
}

TEST(OpenItem, APathPastMaxPathOpensTheFile) {
  test::TempDir folder;
  const LongPathFile file(folder, "opened.fwshelltest");
  test::OpenRecorder recorder(".fwshelltest", folder);

  OpenItem(Utf8(file.path()));

  std::string recorded = recorder.WaitRecorded();
  while (!recorded.empty() && (recorded.back() == '\n' || recorded.back() == '\r' || recorded.back() == ' ')) {
    recorded.pop_back();
  }
  EXPECT_TRUE(file.IsNamedBy(Wide(recorded))) << recorded;
}

// Width and height of an icon's image, from its mask or colour bitmap.
SIZE IconSize(HICON icon) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return {0, 0};
  BITMAP bitmap{};
  GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  SIZE size{bitmap.bmWidth, info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2};
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return size;
}

TEST(GetSmallShellIcon, SmallIconForFilesAndFoldersNoneForMissingPaths) {
  test::TempDir folder;
  const std::string file = folder.File("notes.txt");
  MakeFile(file);
  test::MakeFolder(folder.File("表示"));
  for (const char* name : kUnicodeNames) MakeFile(folder.File(std::string(name) + ".txt"));

  const struct {
    std::string path;
    bool has_icon;
  } cases[] = {
      {file, true},
      {folder.Path(), true},
      {folder.File("表示"), true},
      {folder.File("café.txt"), true},
      {folder.File("☕ cup.txt"), true},
      {folder.File("한글.txt"), true},
      {folder.File("这个.txt"), true},
      {folder.File("表ソ.txt"), true},
      {folder.File("☕ missing.txt"), false},
      {folder.File("missing.txt"), false},
      {folder.File("missing\\deeper.txt"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const UniqueIcon icon = GetSmallShellIcon(c.path);
    EXPECT_EQ(static_cast<bool>(icon), c.has_icon);
    if (icon) {
      const SIZE size = IconSize(icon.get());
      EXPECT_EQ(size.cx, GetSystemMetrics(SM_CXSMICON));
      EXPECT_EQ(size.cy, GetSystemMetrics(SM_CYSMICON));
    }
  }
}

TEST(DroppedFiles, PathsInTheShellsOrderEachWholeHoweverLong) {
  const std::string long_path = "C:\\" + std::string(300, 'x') + ".bmp";
  const std::string japanese = "C:\\写真\\表示ソフト.bmp";
  std::vector<std::string> dropped = {"C:\\b\\second.bmp", long_path, japanese};
  for (const char* name : kUnicodeNames) dropped.push_back("C:\\Café ☕\\" + std::string(name) + ".txt");
  dropped.push_back("C:\\a\\first.bmp");

  EXPECT_EQ(DroppedFiles(test::MakeDrop(dropped)), dropped);
}

TEST(AcceptDroppedFiles, MarksTheWindowAsADropTarget) {
  HWND window = CreateWindowExW(0, L"STATIC", L"drop target", WS_POPUP, 0, 0, 10, 10, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  AcceptDroppedFiles(window);
  EXPECT_TRUE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  DestroyWindow(window);
}

}  // namespace
}  // namespace fenwisp
