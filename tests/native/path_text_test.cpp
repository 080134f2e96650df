#include "core/path_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace fenwisp {
namespace {

// Only a dot after the last backslash starts an extension, and of several the last one counts:
// a.b.exe becomes a.b.ini. With no such dot the new extension is added at the end. The ext passed
// in brings its own dot.
TEST(ChangeFileExt, ReplacesOrAddsTheExtension) {
  const struct {
    const char* path;
    const char* ext;
    const char* want;
  } cases[] = {
      {"C:\\Tools\\desk.exe", ".ini", "C:\\Tools\\desk.ini"},
      {"C:\\Tools\\desk.exe", ".bmp", "C:\\Tools\\desk.bmp"},
      {"C:\\Tools\\desk", ".ini", "C:\\Tools\\desk.ini"},
      {"C:\\v1.2\\desk", ".ini", "C:\\v1.2\\desk.ini"},  // a dot in a folder name
      {"C:\\a.b.exe", ".ini", "C:\\a.b.ini"},
      // 表 and ソ end in the byte of "\" in Shift-JIS; in UTF-8 nothing does.
      {"C:\\dir\\a.表", ".ini", "C:\\dir\\a.ini"},
      {"C:\\表\\Fenwisp.exe", ".ini", "C:\\表\\Fenwisp.ini"},
      {"C:\\Café ☕ 表示\\Fenwisp.exe", ".ini", "C:\\Café ☕ 表示\\Fenwisp.ini"},
      {"C:\\한글\\这.exe", ".bmp", "C:\\한글\\这.bmp"},
      {"C:\\ソフト\\Fenwisp", ".ini", "C:\\ソフト\\Fenwisp.ini"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ChangeFileExt(c.path, c.ext), c.want);
  }
}

// The one rule for a path's folder and file name, over every kind of path
// the program meets: drives, shares, the long forms, either separator, a
// delimiter at the end, a drive's colon, no folder at all.
TEST(ExtractFileName, TheFolderEndsAtTheLastSeparatorTheNameFollowsIt) {
  const struct {
    const char* path;
    const char* folder;
    const char* name;
    const char* ext;
  } cases[] = {
      {"C:\\docs\\Memo.TXT", "C:\\docs", "Memo.TXT", ".TXT"},
      {"C:\\Memo.txt", "C:", "Memo.txt", ".txt"},  // "\name" goes after "C:"
      {"C:Tool.LNK", "", "Tool.LNK", ".LNK"},      // drive-relative: no folder of its own
      {"archive.tar.gz", "", "archive.tar.gz", ".gz"},
      {"C:\\dir.d\\noext", "C:\\dir.d", "noext", ""},  // a dot in the folder only
      {"C:/Program Files/Paint/paint.exe", "C:/Program Files/Paint", "paint.exe", ".exe"},
      {"C:\\mixed/dir\\a.png", "C:\\mixed/dir", "a.png", ".png"},
      {"pics/a.bmp", "pics", "a.bmp", ".bmp"},
      {"\\\\server\\share\\tool.exe", "\\\\server\\share", "tool.exe", ".exe"},
      {"\\\\server\\share\\", "\\\\server\\share", "", ""},
      {"\\\\?\\C:\\long\\a.jpg", "\\\\?\\C:\\long", "a.jpg", ".jpg"},
      {"\\\\?\\UNC\\srv\\s\\b.gif", "\\\\?\\UNC\\srv\\s", "b.gif", ".gif"},
      {"C:\\folder\\", "C:\\folder", "", ""},
      {"C:\\folder/", "C:\\folder", "", ""},
      {"\\a.bmp", "", "a.bmp", ".bmp"},        // rooted on the current drive
      {"C:\\x\\a.txt:s", "C:\\x", "a.txt:s", ".txt:s"},  // a stream's colon is the name's
      {"C:\\x\\.ini", "C:\\x", ".ini", ".ini"},
      {"C:\\x\\a.", "C:\\x", "a.", "."},
      {"", "", "", ""},
      {"C:\\ソフト\\表.txt", "C:\\ソフト", "表.txt", ".txt"},
      {"C:\\Café\\café.txt", "C:\\Café", "café.txt", ".txt"},
      {"C:\\x\\☕.png", "C:\\x", "☕.png", ".png"},
      {"C:\\x\\한글.txt", "C:\\x", "한글.txt", ".txt"},
      {"C:\\这\\这个", "C:\\这", "这个", ""},
      {"C:\\x\\写真 ☕.png", "C:\\x", "写真 ☕.png", ".png"},
      {"C:\\x\\emoji\xF0\x9F\x93\xB7.jpg", "C:\\x", "emoji\xF0\x9F\x93\xB7.jpg", ".jpg"},  // 📷, four bytes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExtractFileDir(c.path), c.folder);
    EXPECT_EQ(ExtractFileName(c.path), c.name);
    EXPECT_EQ(ExtractFileExt(c.path), c.ext);
    // The folder's end, in UTF-8 and in UTF-16 alike.
    const std::size_t end = FolderEnd(c.path);
    EXPECT_EQ(end == std::string::npos ? std::string() : std::string(c.path).substr(0, end), c.folder);
    const std::string_view ascii(c.path);
    if (std::all_of(ascii.begin(), ascii.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; })) {
      const std::wstring wide(ascii.begin(), ascii.end());
      EXPECT_EQ(FolderEnd(std::wstring_view(wide)), end);
    }
  }
}

TEST(SamePath, SeparatorsAlikeAsciiCaseIgnoredAnEndDelimiterAside) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"C:\\Pics\\a.png", "C:\\Pics\\a.png", true},
      {"C:\\Pics\\a.png", "c:\\pics\\A.PNG", true},  // ASCII letters without case
      {"C:\\Pics\\a.png", "C:/Pics/a.png", true},    // either separator
      {"C:\\Pics\\", "c:/pics", true},               // a delimiter at the end
      {"C:\\Pics\\\\", "C:\\Pics", true},
      {"C:\\", "c:/", true},
      {"C:\\", "C:", false},  // the root is not drive C's current folder
      {"C:\\", "C:\\\\", true},
      {"C:", "c:", true},
      {"\\\\Server\\Share\\a.bmp", "\\\\server\\share\\A.bmp", true},
      {"\\\\server\\share\\", "\\\\server\\share", true},
      {"//server/share", "\\\\server\\share", true},
      {"\\\\?\\C:\\a", "\\\\?\\c:\\A", true},
      {"\\", "/", true},
      {"\\", "", false},
      {"a.bmp", "A.BMP", true},  // a name with no folder
      {"a.bmp", "b.bmp", false},
      {"C:\\Pics\\a.png", "C:\\Pics\\a.pn", false},
      {"C:\\Pics\\a.png", "D:\\Pics\\a.png", false},
      {"C:\\Pics\\a.png", "C:\\Pics\\\\a.png", false},  // the system may fold it; the text does not
      {"C:\\Pics\\a.png", "C:\\Pics\\.\\a.png", false},
      {"C:\\Pics\\a.png\\", "C:\\Pics\\a.png", true},
      {"C:\\写真\\a.png", "c:\\写真\\A.png", true},  // other characters as they are
      {"C:\\Café", "C:\\CAFÉ", false},
      {"C:\\Café", "C:\\CAFé", true},
      {"", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(SamePath(c.a, c.b), c.same);
    EXPECT_EQ(SamePath(c.b, c.a), c.same);
  }
}

}  // namespace
}  // namespace fenwisp

namespace fenwisp {
namespace {

// From C:\Tools, "..\pics\photo.bmp" drops Tools and then adds pics and photo.bmp. Steps of "."
// and doubled separators vanish, and "/" becomes "\". The root that ".." cannot pass is the drive
// or, for a network path, the share: two ".." from \\server\share\Tools still end at
// \\server\share.
TEST(ResolveBesideProgram, RelativePathsAreTakenFromTheProgramsFolder) {
  const struct {
    const char* program;
    const char* path;
    const char* want;
  } cases[] = {
      {"C:\\Tools\\Fenwisp.exe", "photo.bmp", "C:\\Tools\\photo.bmp"},
      {"C:\\Tools\\Fenwisp.exe", ".\\photo.bmp", "C:\\Tools\\photo.bmp"},
      {"C:\\Tools\\Fenwisp.exe", "..\\pics\\photo.bmp", "C:\\pics\\photo.bmp"},
      {"C:\\Tools\\Fenwisp.exe", "../pics/photo.bmp", "C:\\pics\\photo.bmp"},
      {"C:\\Tools\\Fenwisp.exe", "..\\..\\..\\photo.bmp", "C:\\photo.bmp"},  // never above the root
      {"C:\\Tools\\Fenwisp.exe", "pics\\\\.\\photo.bmp", "C:\\Tools\\pics\\photo.bmp"},
      {"C:\\Fenwisp.exe", "photo.bmp", "C:\\photo.bmp"},
      {"C:\\Tools\\Fenwisp.exe", "\\pics\\photo.bmp", "C:\\pics\\photo.bmp"},  // the program's drive
      // Drive-relative on the program's drive: from its folder.
      {"C:\\Tools\\Fenwisp.exe", "c:pics\\photo.bmp", "C:\\Tools\\pics\\photo.bmp"},
      {"\\\\server\\share\\Tools\\Fenwisp.exe", "..\\..\\photo.bmp", "\\\\server\\share\\photo.bmp"},
      {"\\\\server\\share\\Tools\\Fenwisp.exe", "\\photo.bmp", "\\\\server\\share\\photo.bmp"},
      {"\\\\?\\C:\\Tools\\Fenwisp.exe", "..\\photo.bmp", "\\\\?\\C:\\photo.bmp"},
      {"\\\\?\\UNC\\server\\share\\Fenwisp.exe", "..\\photo.bmp",
       "\\\\?\\UNC\\server\\share\\photo.bmp"},
      // Full paths, the empty one, and another drive's relative path stay.
      {"C:\\Tools\\Fenwisp.exe", "D:\\photos\\..\\a.bmp", "D:\\photos\\..\\a.bmp"},
      {"C:\\Tools\\Fenwisp.exe", "\\\\server\\share\\a.bmp", "\\\\server\\share\\a.bmp"},
      {"C:\\Tools\\Fenwisp.exe", "//server/share/a.bmp", "//server/share/a.bmp"},
      {"C:\\Tools\\Fenwisp.exe", "\\\\?\\C:\\a.bmp", "\\\\?\\C:\\a.bmp"},
      {"C:\\Tools\\Fenwisp.exe", "", ""},
      {"C:\\Tools\\Fenwisp.exe", "D:a.bmp", "D:a.bmp"},
      // Names beyond ASCII are steps like any other; 表 and ソ, whose
      // Shift-JIS forms end in the byte of "\", are nothing special.
      {"C:\\ソフト\\表\\Fenwisp.exe", "..\\写真\\表.bmp", "C:\\ソフト\\写真\\表.bmp"},
      {"C:\\表\\Fenwisp.exe", "ソ\\a.bmp", "C:\\表\\ソ\\a.bmp"},
      {"C:\\Café ☕\\Fenwisp.exe", "😀\\..\\é.bmp", "C:\\Café ☕\\é.bmp"},
  };
  // A path that is already full comes back untouched, so D:\photos\..\a.bmp keeps its ".." and
  // //server/share/a.bmp its slashes. The drive letter is compared in any case, and
  // c:pics\photo.bmp takes the program's own C: in the result.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " + " + c.path);
    EXPECT_EQ(ResolveBesideProgram(c.program, c.path), c.want);
  }
}

TEST(RelativeToProgram, APathInsideTheProgramsFolderBecomesRelativeAnyOtherStays) {
  const char* const program = "C:\\Tools\\Fenwisp\\Fenwisp.exe";
  const struct {
    const char* path;
    const char* want;
  } cases[] = {
      {"C:\\Tools\\Fenwisp\\Pasted\\20261215-101500.png", "Pasted\\20261215-101500.png"},
      {"c:\\tools\\FENWISP\\Pasted\\a.png", "Pasted\\a.png"},  // ASCII letters in any case
      {"C:/Tools/Fenwisp/Pasted/a.png", "Pasted\\a.png"},          // either separator
      {"C:\\Tools\\Fenwisp\\a.png", "a.png"},
      {"C:\\Tools\\Fenwisp2\\a.png", "C:\\Tools\\Fenwisp2\\a.png"},  // a folder of a longer name
      {"C:\\Tools\\a.png", "C:\\Tools\\a.png"},
      {"D:\\Tools\\Fenwisp\\a.png", "D:\\Tools\\Fenwisp\\a.png"},
      {"C:\\Tools\\Fenwisp\\", "C:\\Tools\\Fenwisp\\"},  // the folder itself
      {"C:\\Tools\\Fenwisp\\..\\a.png", "C:\\Tools\\Fenwisp\\..\\a.png"},
      {"C:\\Tools\\Fenwisp\\\\a.png", "C:\\Tools\\Fenwisp\\\\a.png"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(RelativeToProgram(program, c.path), c.want);
  }
  // Names beyond ASCII compare byte for byte.
  EXPECT_EQ(RelativeToProgram("C:\\Café ☕\\Fenwisp.exe", "C:\\Café ☕\\Pasted\\a.png"), "Pasted\\a.png");
  EXPECT_EQ(RelativeToProgram("C:\\Café ☕\\Fenwisp.exe", "C:\\CafÉ ☕\\Pasted\\a.png"),
            "C:\\CafÉ ☕\\Pasted\\a.png");
  // What it gives, taken from the program's folder again, is the same file.
  EXPECT_EQ(ResolveBesideProgram(program, RelativeToProgram(program, "C:\\Tools\\Fenwisp\\Pasted\\a.png")),
            "C:\\Tools\\Fenwisp\\Pasted\\a.png");
}

}  // namespace
TEST(ShellOpenText, APathWithAPercentSignBecomesAFileUrlOthersStay) {
  const struct {
    const char* path;
    const char* want;
  } cases[] = {
      {"C:\\a b\\%PATH%.txt", "file:///C:/a b/%25PATH%25.txt"},
      {"Z:\\50% #1 %TEMP%x.fwt", "file:///Z:/50%25 %231 %25TEMP%25x.fwt"},
      {"c:/写真/%☕%.png", "file:///c:/写真/%25☕%25.png"},
      {"\\\\srv\\share\\%x%", "file://srv/share/%25x%25"},
      {"C:\\plain #1.txt", "C:\\plain #1.txt"},  // no "%": as it is
      {"C:\\A&B 100.txt", "C:\\A&B 100.txt"},
      {"https://example.com/?q=%20", "https://example.com/?q=%20"},  // an address
      {"\\\\?\\C:\\%PATH%", "\\\\?\\C:\\%PATH%"},
      {"%PATH%.txt", "%PATH%.txt"},  // not a full path
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ShellOpenText(c.path), c.want);
  }
}

}  // namespace fenwisp
