// The temp menu entries at the top of the photo's menu, built from real
// files, folders and shortcuts made with the shell in a temporary folder,
// and the drops that rebuild them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "photo_window/main_form.h"
#include "win/application.h"
#include "win/dib.h"
#include "win/image_list.h"
#include "win/shell.h"
#include "menu_reader.h"
#include "solo_photo.h"
#include "test_support.h"
#include "win/wide.h"

namespace fenwisp {
namespace {

const char kChangePhoto[] = "画像の変更(&C)";
constexpr int kFixedItems = 23;

// The 32-bit pixels a menu shows for an image of the list.
std::vector<DWORD> MenuPixels(const ImageList& images, int index) {
  std::vector<DWORD> pixels(16 * 16);
  const auto bitmap = images.MenuBitmap(index);
  if (!bitmap) return {};
  BITMAPINFO info = Dib32Header(16, -16);
  GetDIBits(WindowDc().get(), bitmap->get(), 0, 16, pixels.data(), &info, DIB_RGB_COLORS);
  return pixels;
}

// The same pixels for the shell's icon of a path, rendered the same way.
std::vector<DWORD> ShellIconPixels(const std::string& path) {
  ImageList images(16, 16);
  const UniqueIcon icon = GetSmallShellIcon(path);
  return MenuPixels(images, images.AddIcon(icon.get()));
}

// Runs inside the menu's own loop once the menu is open, then closes it.
std::function<void(HMENU open_menu)> g_while_open;
void CALLBACK RunWhileOpen(HWND, UINT, UINT_PTR id, DWORD) {
  HWND window = FindWindowA("#32768", nullptr);
  if (!window || !IsWindowVisible(window)) return;
  KillTimer(nullptr, id);
  g_while_open(reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0)));
  EndMenu();
}

class TempMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::CollectedErrors().clear();
    test::WriteFile(dir_.File("Fenwisp.bmp"), test::MakeBmp24(20, 10, [](int, int) { return 0x336699u; }));
  }
  void TearDown() override {
    if (form_) form_->Destroy();
  }

  // Starts the photo window with these paths saved as TEMP0, TEMP1, ...
  void Start(const std::vector<std::string>& saved = {}) {
    std::string ini = "[TEMPMENU]\r\n";
    for (std::size_t i = 0; i < saved.size(); ++i) {
      ini += "TEMP" + std::to_string(i) + "=" + saved[i] + "\r\n";
    }
    test::WriteFile(dir_.File("Fenwisp.ini"), ini);
    form_ = std::make_unique<test::ScopedForm<test::SoloPhoto>>(dir_.File("Fenwisp.exe"));
    form_->Create(App().Handle());
  }

  std::string MakeFile(const std::string& name) {
    test::WriteFile(dir_.File(name), "fenwisp");
    return dir_.File(name);
  }

  void Drop(const std::vector<std::string>& paths) {
    SendMessageW(form_->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(test::MakeDrop(paths)), 0);
  }

  // The popup menu as the system shows it.
  std::vector<test::SeenItem> OpenMenu() {
    test::ReadNextMenu();
    form_->PumPopupMenu.Popup(200, 200);
    EXPECT_TRUE(test::g_seen.opened);
    return test::g_seen.items;
  }

  MenuItem& Entry(int position) { return *form_->PumPopupMenu.Items().at(position); }

  test::TempDir dir_;
  std::unique_ptr<test::SoloPhoto> form_;
};

TEST_F(TempMenuTest, EntriesNewestFirstThenTheSeparatorThenTheFixedItems) {
  Start();
  const std::string a = MakeFile("Memo.TXT"), b = dir_.File("Tool.LNK"), c = MakeFile("site.url");
  ASSERT_TRUE(test::MakeShortcut(b, a));
  Drop({a, b, c});

  const auto items = OpenMenu();
  ASSERT_EQ(items.size(), 3u + 1 + kFixedItems);
  const char* want[] = {"site", "Tool", "Memo.TXT"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i].caption, want[i]);
    EXPECT_FALSE(items[i].separator);
    EXPECT_TRUE(items[i].has_image);
    EXPECT_EQ(Entry(i).tag, i);
  }
  EXPECT_TRUE(items[3].separator);
  EXPECT_EQ(items[4].caption, kChangePhoto);
  EXPECT_FALSE(items[4].has_image);  // the fixed items show none
  EXPECT_EQ(form_->Program().TemporaryMenu().Icons().Count(), 3);
}

TEST_F(TempMenuTest, AnEmptyListGivesNoEntriesAndNoSeparator) {
  Start();
  const auto items = OpenMenu();
  ASSERT_EQ(items.size(), static_cast<std::size_t>(kFixedItems));
  EXPECT_EQ(items[0].caption, kChangePhoto);
  EXPECT_EQ(form_->Program().TemporaryMenu().Icons().Count(), 0);
  form_->Program().TemporaryMenu().Clear();  // nothing was inserted, nothing is removed
  EXPECT_EQ(form_->PumPopupMenu.Items().size(), static_cast<std::size_t>(kFixedItems));
}

TEST_F(TempMenuTest, SavedEntriesAreBuiltAtStart) {
  Start({MakeFile("one.txt"), MakeFile("two.txt")});
  const auto items = OpenMenu();
  ASSERT_EQ(items.size(), 2u + 1 + kFixedItems);
  EXPECT_EQ(items[0].caption, "one.txt");
  EXPECT_EQ(items[1].caption, "two.txt");
  EXPECT_TRUE(items[2].separator);
}

TEST_F(TempMenuTest, ARebuildAfterARebuildLeavesExactlyOneSet) {
  Start({MakeFile("one.txt"), MakeFile("two.txt"), MakeFile("three.txt")});
  for (int round = 0; round < 2; ++round) {
    form_->Program().TemporaryMenu().Clear();
    form_->Program().TemporaryMenu().Build();
  }
  const auto items = OpenMenu();
  ASSERT_EQ(items.size(), 3u + 1 + kFixedItems);
  EXPECT_EQ(items[2].caption, "three.txt");
  EXPECT_TRUE(items[3].separator);
  EXPECT_EQ(items[4].caption, kChangePhoto);
  ASSERT_EQ(form_->Program().TemporaryMenu().Icons().Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Entry(i).image_index, i);
}

// A drop while the menu is open rebuilds the entries and deletes the list's
// images; the open menu still shows the old ones, which must live on until
// it closes.
TEST_F(TempMenuTest, ADropWhileTheMenuIsOpenFreesNoImageTheOpenMenuShows) {
  Start();
  const std::string a = MakeFile("a.txt"), b = MakeFile("b.txt");
  Drop({a});
  std::vector<DWORD> kinds;  // of each image the open menu shows, after the drop
  g_while_open = [&](HMENU open_menu) {
    Drop({b});
    for (int i = 0; i < GetMenuItemCount(open_menu); ++i) {
      MENUITEMINFOA info{};
      info.cbSize = sizeof info;
      info.fMask = MIIM_BITMAP;
      GetMenuItemInfoA(open_menu, static_cast<UINT>(i), TRUE, &info);
      if (info.hbmpItem) kinds.push_back(GetObjectType(info.hbmpItem));
    }
  };
  SetTimer(nullptr, 0, 30, &RunWhileOpen);
  form_->PumPopupMenu.Popup(200, 200);
  EXPECT_EQ(kinds, std::vector<DWORD>{OBJ_BITMAP});  // the one entry it opened with

  // The next menu shows the new entries, each with its image.
  const auto items = OpenMenu();
  ASSERT_EQ(items.size(), 2u + 1 + kFixedItems);
  EXPECT_TRUE(items[0].has_image);
  EXPECT_TRUE(items[1].has_image);
  EXPECT_EQ(form_->Program().TemporaryMenu().Icons().Count(), 2);
}

TEST_F(TempMenuTest, AShortcutShowsItsFinalTargetsIcon) {
  // A chain outer.lnk -> inner.lnk -> a folder: the entry shows the
  // folder's icon, not the file icon of either shortcut.
  const std::string folder = dir_.File("photos");
  test::MakeFolder(folder);
  const std::string inner = dir_.File("inner.lnk"), outer = dir_.File("outer.lnk");
  ASSERT_TRUE(test::MakeShortcut(inner, folder));
  ASSERT_TRUE(test::MakeShortcut(outer, inner));
  // A cycle ends, and its entry has no image but is still listed.
  const std::string ping = dir_.File("ping.lnk"), pong = dir_.File("pong.lnk");
  ASSERT_TRUE(test::MakeShortcut(ping, pong));
  ASSERT_TRUE(test::MakeShortcut(pong, ping));
  Start({outer, ping});

  ASSERT_EQ(form_->PumPopupMenu.Items().size(), 2u + 1 + kFixedItems);
  EXPECT_EQ(Entry(0).caption, "outer");
  const std::vector<DWORD> want = ShellIconPixels(folder);
  ASSERT_FALSE(want.empty());
  EXPECT_NE(want, ShellIconPixels(dir_.File("plain.txt")));  // the icons do differ
  EXPECT_EQ(MenuPixels(form_->Program().TemporaryMenu().Icons(), Entry(0).image_index), want);
  EXPECT_EQ(Entry(1).caption, "ping");
  EXPECT_EQ(Entry(1).image_index, -1);
}

TEST_F(TempMenuTest, ChoosingAnEntryOpensItsPathAsTheListStandsNow) {
  test::OpenRecorder recorder(".fwtmtest", dir_);
  const std::string first = MakeFile("first.fwtmtest");
  // Not there at the build, so the shell gives it no icon; it is still
  // listed in its place and opens once it exists.
  const std::string late = dir_.File("late.fwtmtest");
  Start({first});
  form_->Program().TemporaryMenu().Files().Insert(0, late);
  form_->Program().TemporaryMenu().Clear();
  form_->Program().TemporaryMenu().Build();
  ASSERT_EQ(Entry(0).caption, "late.fwtmtest");
  EXPECT_EQ(Entry(0).image_index, -1);
  EXPECT_EQ(Entry(1).caption, "first.fwtmtest");

  MakeFile("late.fwtmtest");
  Entry(0).on_click(Entry(0));
  EXPECT_NE(recorder.WaitRecorded(1).find(late), std::string::npos) << recorder.Recorded();

  // The tag is looked up in the list as it stands at the click.
  form_->Program().TemporaryMenu().Files().Delete(0);
  Entry(0).on_click(Entry(0));
  const std::string recorded = recorder.WaitRecorded(2);
  EXPECT_NE(recorded.find(first), std::string::npos) << recorded;
  EXPECT_EQ(form_->Program().TemporaryMenu().Files().Count(), 1);  // opening changes nothing
}

TEST_F(TempMenuTest, ADropIsSavedAtOnceAndALongPathStaysWhole) {
  Start();
  const std::string long_name = std::string(280, 'x') + ".txt";
  const std::string long_path = dir_.Path() + "\\" + long_name;
  ASSERT_GT(long_path.size(), 300u);
  Drop({long_path});
  ASSERT_EQ(form_->Program().TemporaryMenu().Files().Count(), 1);
  EXPECT_EQ(form_->Program().TemporaryMenu().Files().Get(0), long_path);
  EXPECT_EQ(Entry(0).caption, std::string(39, 'x') + "…" + std::string(16, 'x') + ".txt");
  const std::string ini = test::ReadFile(dir_.File("Fenwisp.ini"));
  EXPECT_NE(ini.find("TEMP0=" + long_path + "\r\n"), std::string::npos) << ini;
  EXPECT_TRUE(test::CollectedErrors().empty());
}

// Captions as the menu shows them: at most 60 characters, a longer name
// shortened in its middle; "&" shown as itself.
TEST_F(TempMenuTest, LongNamesAreShortenedInTheMiddleKeepingTheirStartAndExtension) {
  Start();
  const auto repeat = [](const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
  };
  const struct {
    std::string name;
    std::string caption;
  } cases[] = {
      {std::string(55, 'a') + ".txt", std::string(55, 'a') + ".txt"},  // 59 characters
      {std::string(56, 'a') + ".txt", std::string(56, 'a') + ".txt"},  // 60
      {std::string(57, 'b') + ".txt", std::string(39, 'b') + "…" + std::string(16, 'b') + ".txt"},  // 61
      {std::string(240, 'c') + ".txt", std::string(39, 'c') + "…" + std::string(16, 'c') + ".txt"},  // 244
      {"." + std::string(70, 'd'), "." + std::string(38, 'd') + "…" + std::string(20, 'd')},
      {repeat("写真", 40) + ".png", repeat("写真", 19) + "写…" + repeat("写真", 8) + ".png"},
      {"表ソ" + std::string(70, 'e') + ".lnk", "表ソ" + std::string(37, 'e') + "…" + std::string(20, 'e')},
      // Characters outside the BMP (two UTF-16 units each) and a kana with
      // its voicing mark apart are never cut.
      {repeat("😀", 70) + ".txt", repeat("😀", 39) + "…" + repeat("😀", 16) + ".txt"},
      {repeat("か\u3099", 70) + ".txt", repeat("か\u3099", 39) + "…" + repeat("か\u3099", 16) + ".txt"},
      {"Tom & Jerry.txt", "Tom && Jerry.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Drop({dir_.File(c.name)});
    const auto items = OpenMenu();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].caption, c.caption);
    EXPECT_EQ(form_->Program().TemporaryMenu().Files().Get(0), dir_.File(c.name));  // it opens the whole path
  }
}

TEST_F(TempMenuTest, AFailingSaveAfterADropIsReportedAndTheMenuIsStillRebuilt) {
  Start();
  // From now on every write of the settings file fails.
  DeleteFileW(Wide(dir_.File("Fenwisp.ini")).c_str());
  test::MakeFolder(dir_.File("Fenwisp.ini"));
  Drop({MakeFile("kept.txt")});
  ASSERT_EQ(test::CollectedErrors().size(), 1u);
  EXPECT_EQ(test::CollectedErrors()[0], dir_.File("Fenwisp.ini") + " に書き込めません");
  EXPECT_EQ(Entry(0).caption, "kept.txt");
  EXPECT_TRUE(Entry(1).IsSeparator());
  RemoveDirectoryW(Wide(dir_.File("Fenwisp.ini")).c_str());
}

TEST(LiveGdiObjects, SeesObjectsComeAndGo) {
  const int before = test::LiveGdiObjects();
  std::vector<HBRUSH> brushes;
  for (int i = 0; i < 100; ++i) brushes.push_back(CreateSolidBrush(RGB(i, 0, 0)));
  EXPECT_GE(test::LiveGdiObjects() - before, 100);
  for (HBRUSH brush : brushes) DeleteObject(brush);
  EXPECT_EQ(test::LiveGdiObjects(), before);
}

TEST_F(TempMenuTest, GdiObjectsDoNotGrowOverAThousandDropsAndRebuilds) {
  const std::string folder = dir_.File("folder");
  test::MakeFolder(folder);
  const std::string link = dir_.File("text.lnk");
  const std::string text = MakeFile("text.txt");
  ASSERT_TRUE(test::MakeShortcut(link, text));
  Start();
  // Each cycle drops three items on an emptied list, so it rebuilds three
  // entries and their separator: a thousand cycles stay quick.
  const auto cycle = [&] {
    form_->Program().TemporaryMenu().Files().Clear();
    Drop({text, folder, link});
  };
  for (int i = 0; i < 20; ++i) cycle();  // the shell warms its caches first
  const int before = test::LiveGdiObjects();
  for (int i = 0; i < 1000; ++i) cycle();
  const int after = test::LiveGdiObjects();
  std::printf("live GDI objects: %d before, %d after 1000 drops\n", before, after);
  EXPECT_GT(before, 0);
  EXPECT_LE(after - before, 0);
  EXPECT_EQ(form_->Program().TemporaryMenu().Icons().Count(), 3);
  EXPECT_EQ(form_->PumPopupMenu.Items().size(), 3u + 1 + kFixedItems);
}

}  // namespace
}  // namespace fenwisp

namespace fenwisp {
namespace {

// Names with characters from outside Shift-JIS (é, ☕, 한, 这) and with
// 表 and ソ, whose second byte in Shift-JIS is the byte of "\".
TEST_F(TempMenuTest, DroppedNamesOfAnyLanguageAreListedOpenedSavedAndReadBack) {
  test::OpenRecorder recorder(".fwtmtest", dir_);
  const std::string folder = dir_.File("Café ☕ 表示");
  test::MakeFolder(folder);
  const std::vector<std::string> names = {"café.fwtmtest", "☕ cup.fwtmtest", "한글.fwtmtest",
                                          "这个.fwtmtest", "表ソ.fwtmtest"};
  std::vector<std::string> paths;
  for (const std::string& name : names) {
    paths.push_back(folder + "\\" + name);
    test::WriteFile(paths.back(), "fenwisp");
  }
  Start();
  Drop(paths);

  // Newest first: the last path of the drop is entry 0.
  const auto items = OpenMenu();
  ASSERT_EQ(items.size(), names.size() + 1 + kFixedItems);
  const std::vector<DWORD> icon = ShellIconPixels(paths[0]);
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const std::size_t entry = names.size() - 1 - i;
    EXPECT_EQ(items[entry].caption, names[i]);
    EXPECT_TRUE(items[entry].has_image);
    EXPECT_EQ(MenuPixels(form_->Program().TemporaryMenu().Icons(), Entry(static_cast<int>(entry)).image_index), icon);
    Entry(static_cast<int>(entry)).on_click(Entry(static_cast<int>(entry)));
    const std::string recorded = recorder.WaitRecorded(static_cast<int>(i) + 1);
    EXPECT_NE(recorded.find(paths[i] + "\n"), std::string::npos) << recorded;
  }

  // Saved at the drop, and read back whole at the next start.
  form_->Destroy();
  form_.reset();
  form_ = std::make_unique<test::SoloPhoto>(dir_.File("Fenwisp.exe"));
  form_->Create(App().Handle());
  ASSERT_EQ(form_->Program().TemporaryMenu().Files().Count(), static_cast<int>(names.size()));
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(form_->Program().TemporaryMenu().Files().Get(names.size() - 1 - i), paths[i]);
  }
  EXPECT_TRUE(test::CollectedErrors().empty());
}

}  // namespace
}  // namespace fenwisp
