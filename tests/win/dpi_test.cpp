// Display scaling: the program declares per-monitor DPI awareness, so the
// system stretches none of its windows; the photo stays its own size in
// device pixels, and the About box scales itself to its monitor's DPI.
#include <version.h>  // the generated FENWISP_VERSION_TEXT

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "about/about_dialog.h"
#include "photo_window/main_form.h"
#include "win/application.h"
#include "win/font.h"
#include "solo_photo.h"
#include "test_support.h"
#include "win/wide.h"

namespace fenwisp {
namespace {

using test::BesideTests;
using test::FontOf;
using test::PlaceInParent;
using test::TextExtent;

// What the system sends when a window lands on a monitor of another scale:
// the new DPI and the rectangle it suggests, here the window's own corner
// with a client of the given size.
void MoveToDpi(HWND window, int dpi, int client_width, int client_height) {
  RECT r{0, 0, client_width, client_height};
  AdjustWindowRectForDpi(r, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)),
                         static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)), dpi);
  RECT now;
  GetWindowRect(window, &now);
  OffsetRect(&r, now.left - r.left, now.top - r.top);
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&r));
}

TEST(Dpi, TheManifestDeclaresPerMonitorAwarenessForTheBuildsProcessor) {
  HMODULE exe = LoadLibraryExW(Wide(BesideTests("Fenwisp.exe")).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_TRUE(exe);
  HRSRC found = FindResourceW(exe, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  ASSERT_TRUE(found);
  const std::string manifest(static_cast<const char*>(LockResource(LoadResource(exe, found))),
                             SizeofResource(exe, found));
  FreeLibrary(exe);
  EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos);
  EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos);  // before Windows 10 1607
  const std::string processor = sizeof(void*) == 4 ? "x86" : "amd64";
  EXPECT_NE(manifest.find("name=\"Fenwisp\" version=\"" FENWISP_VERSION_TEXT "\"\n"
                          "                    processorArchitecture=\"" + processor + "\""),
            std::string::npos)
      << manifest;
}

TEST(Dpi, ThePhotoKeepsItsSizeInDevicePixelsOnAMonitorOfAnotherScale) {
  test::CollectedErrors().clear();
  test::TempDir dir;
  test::WriteFile(dir.File("Fenwisp.bmp"), test::MakeBmp24(61, 47, [](int, int) { return 0x336699u; }));
  auto form = std::make_unique<test::ScopedForm<test::SoloPhoto>>(dir.File("Fenwisp.exe"));
  form->Create(App().Handle());
  for (const int dpi : {144, 192, 96}) {
    SCOPED_TRACE(dpi);
    SIZE size{61, 47};
    EXPECT_TRUE(SendMessageW(form->Handle(), WM_GETDPISCALEDSIZE, dpi, reinterpret_cast<LPARAM>(&size)));
    EXPECT_EQ(size.cx, 61);  // left as it is: the system scales nothing
    MoveToDpi(form->Handle(), dpi, 61 * dpi / 96, 47 * dpi / 96);
    EXPECT_EQ(form->ClientWidth(), 61);
    EXPECT_EQ(form->ClientHeight(), 47);
  }
  form->Destroy();
  EXPECT_TRUE(test::CollectedErrors().empty());
}

TEST(Dpi, TheAboutBoxScalesWithItsMonitorAndBack) {
  test::CollectedErrors().clear();
  test::ScopedForm<TAboutDialog> box(BesideTests("version_ja.exe"));
  box.Create(App().Handle());
  ASSERT_EQ(box.Dpi(), 96);  // the test prefix runs at 96 DPI

  MoveToDpi(box.Handle(), 144, 363, 195);
  EXPECT_EQ(box.Dpi(), 144);
  EXPECT_EQ(box.ClientWidth(), 363);
  EXPECT_EQ(box.ClientHeight(), 195);
  const struct {
    const char* name;
    const Control& control;
    LONG left, top;
    LONG font_height;  // 0: draws no text
  } cases[] = {
      {"Label1", box.Label1, 12, 20, -23},  {"LblVersion", box.LblVersion, 120, 24, -18},
      {"Label6", box.Label6, 12, 60, -18},  {"Label2", box.Label2, 12, 96, -18},
      {"Label3", box.Label3, 144, 96, -18}, {"Label4", box.Label4, 288, 96, -18},
      {"Bevel2", box.Bevel2, 12, 132, 0},   {"Button1", box.Button1, 240, 147, -18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RECT place = PlaceInParent(c.control.Handle());
    EXPECT_EQ(place.left, c.left);
    EXPECT_EQ(place.top, c.top);
    if (c.font_height != 0) {
      EXPECT_EQ(FontOf(c.control.Handle()).lfHeight, c.font_height);
    }
  }
  // Every label still holds its whole text in the larger font.
  for (const Label* label : {&box.Label1, &box.LblVersion, &box.Label6, &box.Label2, &box.Label3,
                             &box.Label4}) {
    SCOPED_TRACE(label->Caption());
    const RECT place = PlaceInParent(label->Handle());
    const SIZE text = TextExtent(label->Handle());
    EXPECT_EQ(place.right - place.left, text.cx);
    EXPECT_EQ(place.bottom - place.top, text.cy);
  }
  const RECT button = PlaceInParent(box.Button1.Handle());
  EXPECT_EQ(button.right - button.left, 113);
  EXPECT_EQ(button.bottom - button.top, 38);
  EXPECT_EQ(PlaceInParent(box.Bevel2.Handle()).right - PlaceInParent(box.Bevel2.Handle()).left, 338);

  MoveToDpi(box.Handle(), 96, 242, 130);
  EXPECT_EQ(box.ClientWidth(), 242);
  EXPECT_EQ(box.ClientHeight(), 130);
  EXPECT_EQ(PlaceInParent(box.Button1.Handle()).left, 160);
  EXPECT_EQ(FontOf(box.Label1.Handle()).lfHeight, -15);
  box.Destroy();
  EXPECT_TRUE(test::CollectedErrors().empty());
}

}  // namespace
}  // namespace fenwisp
