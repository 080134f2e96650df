// The settings file's saves against the real file system: every line kept
// in either form, nothing written when nothing changed, and a save that
// fails or is cut off at any moment leaves the old file whole.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "core/error.h"
#include "test_support.h"
#include "win/handles.h"
#include "win/ini_file.h"
#include "win/wide.h"

namespace fenwisp {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Text (UTF-8) as Shift-JIS bytes.
std::string SjisBytes(const std::string& utf8) {
  const std::wstring wide = Wide(utf8);
  std::string bytes(wide.size() * 2 + 1, '\0');
  bytes.resize(static_cast<std::size_t>(WideCharToMultiByte(932, 0, wide.data(), static_cast<int>(wide.size()),
                                                            bytes.data(), static_cast<int>(bytes.size()),
                                                            nullptr, nullptr)));
  return bytes;
}

// UTF-16 units as a file: little-endian, after the byte-order mark.
std::string Utf16LeFile(const std::u16string& units) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : units) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

bool Exists(const std::string& path) { return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

void SetReadOnly(const std::string& path, bool on) {
  SetFileAttributesW(Wide(path).c_str(), on ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
}

// Clears the test hook however the test ends.
struct HookReset {
  ~HookReset() { IniFile::BeforeReplace() = nullptr; }
};

// A Shift-JIS file and a UTF-16 one, each with what a person may have
// added: comments, a line before the first section, a line that is no key,
// a key with blanks around "=", LF and CR LF line ends, no end on the last
// line; the UTF-16 one also a lone half of a surrogate pair.
const std::string kSjisBefore = SjisBytes(
    "; メモ: 表示の設定\r\n"
    "[WINDOW]\r\n"
    "LEFT = 5\r\n"
    "TOP=7\n"
    "[ほか]\r\n"
    "何か\r\n"
    "キー=値");
const std::u16string kUtf16Text =
    u"; メモ ☕\r\n"
    u"stray line\r\n"
    u"[PHOTO]\r\n"
    u"FILENAME = C:\\写真\\☕.png\n"
    u"; \xD800 half\r\n"
    u"[WINDOW]\r\n"
    u"LEFT=5\r\n"
    u"TOP=7";

TEST(IniFileSave, EveryLineIsKeptInEitherFormAndOnlyTheChangeDiffers) {
  const struct {
    const char* name;
    std::string before;
    std::function<void(IniFile&)> edit;
    std::string after;
  } cases[] = {
      {"Shift-JIS, a key changed", kSjisBefore,
       [](IniFile& ini) { ini.WriteInteger("WINDOW", "LEFT", 9); },
       SjisBytes("; メモ: 表示の設定\r\n[WINDOW]\r\nLEFT=9\r\nTOP=7\n[ほか]\r\n何か\r\nキー=値")},
      {"Shift-JIS, a key added to a section and one removed", kSjisBefore,
       [](IniFile& ini) {
         ini.WriteString("ほか", "新しいキー", "表");
         ini.DeleteKey("WINDOW", "TOP");
       },
       SjisBytes("; メモ: 表示の設定\r\n[WINDOW]\r\nLEFT = 5\r\n[ほか]\r\n何か\r\nキー=値\r\n新しいキー=表\r\n")},
      {"Shift-JIS, a value outside it: the whole file in UTF-16", kSjisBefore,
       [](IniFile& ini) { ini.WriteString("PHOTO", "FILENAME", "C:\\café ☕.png"); },
       Utf16LeFile(u"; メモ: 表示の設定\r\n[WINDOW]\r\nLEFT = 5\r\nTOP=7\n[ほか]\r\n何か\r\nキー=値\r\n"
                   u"[PHOTO]\r\nFILENAME=C:\\café ☕.png\r\n")},
      {"UTF-16, a key changed", Utf16LeFile(kUtf16Text),
       [](IniFile& ini) { ini.WriteInteger("WINDOW", "LEFT", 9); },
       Utf16LeFile(u"; メモ ☕\r\nstray line\r\n[PHOTO]\r\nFILENAME = C:\\写真\\☕.png\n; \xD800 half\r\n"
                   u"[WINDOW]\r\nLEFT=9\r\nTOP=7")},
      {"UTF-16, a key added after the section's last line", Utf16LeFile(kUtf16Text),
       [](IniFile& ini) { ini.WriteInteger("WINDOW", "OPACITY", 25); },
       Utf16LeFile(kUtf16Text + u"\r\nOPACITY=25\r\n")},
      {"UTF-16, a key removed", Utf16LeFile(kUtf16Text),
       [](IniFile& ini) { ini.DeleteKey("PHOTO", "FILENAME"); },
       Utf16LeFile(u"; メモ ☕\r\nstray line\r\n[PHOTO]\r\n; \xD800 half\r\n[WINDOW]\r\nLEFT=5\r\nTOP=7")},
      {"UTF-16 stays UTF-16 with values that fit Shift-JIS", Utf16LeFile(u"[WINDOW]\r\nLEFT=5\r\n"),
       [](IniFile& ini) { ini.WriteString("PHOTO", "FILENAME", "C:\\a.bmp"); },
       Utf16LeFile(u"[WINDOW]\r\nLEFT=5\r\n[PHOTO]\r\nFILENAME=C:\\a.bmp\r\n")},
      {"no file yet, Shift-JIS values", "",
       [](IniFile& ini) { ini.WriteString("PHOTO", "FILENAME", "C:\\写真.bmp"); },
       SjisBytes("[PHOTO]\r\nFILENAME=C:\\写真.bmp\r\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("Fenwisp.ini");
    if (!c.before.empty()) WriteFile(path, c.before);
    IniFile ini(path);
    c.edit(ini);
    EXPECT_EQ(ReadFile(path), c.before);  // nothing until Flush
    ini.Flush();
    EXPECT_EQ(ReadFile(path), c.after);
    EXPECT_FALSE(Exists(path + ".new"));
    // Read back, the file is what was written: a second save changes nothing.
    IniFile again(path);
    EXPECT_EQ(again.Unicode(), c.after.compare(0, 2, "\xFF\xFE") == 0);
    c.edit(again);
    SetReadOnly(path, true);  // a write would fail now
    EXPECT_NO_THROW(again.Flush());
    SetReadOnly(path, false);
    EXPECT_EQ(ReadFile(path), c.after);
  }
}

TEST(IniFileSave, ASaveThatChangesNothingWritesNothing) {
  const struct {
    const char* name;
    std::string before;
    std::function<void(IniFile&)> edit;
  } cases[] = {
      {"Shift-JIS, a value set to what it is", kSjisBefore,
       [](IniFile& ini) { ini.WriteInteger("WINDOW", "LEFT", 5); }},
      {"UTF-16, a value set to what it is", Utf16LeFile(kUtf16Text),
       [](IniFile& ini) { ini.WriteString("PHOTO", "FILENAME", "C:\\写真\\☕.png"); }},
      {"a key added and removed again", Utf16LeFile(kUtf16Text),
       [](IniFile& ini) {
         ini.WriteInteger("PHOTO", "SCALE", 200);
         ini.DeleteKey("PHOTO", "SCALE");
       }},
      {"a missing key removed", kSjisBefore, [](IniFile& ini) { ini.DeleteKey("WINDOW", "SCALE"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("Fenwisp.ini");
    WriteFile(path, c.before);
    SetReadOnly(path, true);  // any write would fail
    IniFile ini(path);
    c.edit(ini);
    EXPECT_NO_THROW(ini.Flush());
    SetReadOnly(path, false);
    EXPECT_EQ(ReadFile(path), c.before);
    EXPECT_FALSE(Exists(path + ".new"));
  }
}

// UTF-16 units as a big-endian file after its byte-order mark.
std::string Utf16BeFile(const std::u16string& units) {
  std::string bytes = "\xFE\xFF";
  for (const char16_t unit : units) {
    bytes += static_cast<char>(unit >> 8);
    bytes += static_cast<char>(unit & 0xFF);
  }
  return bytes;
}

// The files a Windows editor saves, with the system's own code page 932
// for Shift-JIS: each read, edited and written back in its own encoding
// (UTF-16BE as UTF-16LE) with its own line ends.
TEST(IniFileSave, FilesInEveryEditorsEncodingAreReadAndWrittenBackInIt) {
  const struct {
    const char* name;
    std::string before;
    IniEncoding encoding;
    std::string after;
  } cases[] = {
      {"UTF-8 with a mark", "\xEF\xBB\xBF[PHOTO]\r\nFILENAME=C:\\写真\\表示.bmp\r\n[WINDOW]\r\nLEFT=5\r\n",
       IniEncoding::kUtf8Bom,
       "\xEF\xBB\xBF[PHOTO]\r\nFILENAME=C:\\写真\\表示.bmp\r\n[WINDOW]\r\nLEFT=9\r\nTOP=☕\r\n"},
      {"UTF-8 without a mark, LF", "[PHOTO]\nFILENAME=C:\\写真\\表示.bmp\n[WINDOW]\nLEFT=5\n", IniEncoding::kUtf8,
       "[PHOTO]\nFILENAME=C:\\写真\\表示.bmp\n[WINDOW]\nLEFT=9\nTOP=☕\n"},
      {"UTF-16BE", Utf16BeFile(u"[PHOTO]\r\nFILENAME=C:\\写真\\表示.bmp\r\n[WINDOW]\r\nLEFT=5\r\n"),
       IniEncoding::kUtf16Be,
       Utf16LeFile(u"[PHOTO]\r\nFILENAME=C:\\写真\\表示.bmp\r\n[WINDOW]\r\nLEFT=9\r\nTOP=☕\r\n")},
      {"Shift-JIS, CR alone", SjisBytes("[PHOTO]\rFILENAME=C:\\写真\\表示.bmp\r[WINDOW]\rLEFT=5\r"),
       IniEncoding::kShiftJis,
       Utf16LeFile(u"[PHOTO]\rFILENAME=C:\\写真\\表示.bmp\r[WINDOW]\rLEFT=9\rTOP=☕\r")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("Fenwisp.ini");
    WriteFile(path, c.before);
    IniFile ini(path);
    EXPECT_EQ(ini.Encoding(), c.encoding);
    EXPECT_EQ(ini.ReadString("PHOTO", "FILENAME", ""), "C:\\写真\\表示.bmp");
    EXPECT_EQ(ini.ReadString("WINDOW", "LEFT", ""), "5");
    ini.Flush();  // nothing changed: nothing written, UTF-16BE included
    EXPECT_EQ(ReadFile(path), c.before);
    ini.WriteInteger("WINDOW", "LEFT", 9);
    ini.WriteString("WINDOW", "TOP", "☕");  // no place in Shift-JIS
    ini.Flush();
    EXPECT_EQ(ReadFile(path), c.after);
    IniFile again(path);
    EXPECT_EQ(again.ReadString("WINDOW", "TOP", ""), "☕");
    EXPECT_EQ(again.ReadString("PHOTO", "FILENAME", ""), "C:\\写真\\表示.bmp");
  }
}

// A file too large to be settings, and one that cannot be read, read as
// no keys and are never written over; the save says which it is.
TEST(IniFileSave, AFileTooLargeOrUnreadableIsNamedAndLeftAsItWas) {
  const std::string head = "[WINDOW]\r\nLEFT=5\r\n[JUNK]\r\n";
  const std::string largest = head + std::string(kMaxIniFileBytes - head.size(), 'x');
  const struct {
    const char* name;
    std::string before;
    bool hold;  // held open by a program that lets nobody in
    const char* error;
  } cases[] = {
      {"one byte past the limit", largest + "x", false, " は大きすぎるため読み込めません"},
      {"held open", head, true, " を読み込めません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("Fenwisp.ini");
    WriteFile(path, c.before);
    UniqueFile held;
    if (c.hold) {
      held.reset(CreateFileW(Wide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
      ASSERT_TRUE(held);
    }
    IniFile ini(path);
    EXPECT_NE(ini.ReadProblem(), IniFile::Problem::kNone);
    EXPECT_EQ(ini.ReadString("WINDOW", "LEFT", "default"), "default");
    ini.Flush();  // nothing to save: nothing said
    ini.WriteInteger("WINDOW", "LEFT", 9);
    try {
      ini.Flush();
      ADD_FAILURE() << "saved";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), path + c.error);
    }
    held.reset();
    EXPECT_TRUE(ReadFile(path) == c.before);
    EXPECT_FALSE(Exists(path + ".new"));
  }
  // A file of the largest size is read and saved as any other.
  TempDir dir;
  const std::string path = dir.File("Fenwisp.ini");
  WriteFile(path, largest);
  IniFile ini(path);
  EXPECT_EQ(ini.ReadProblem(), IniFile::Problem::kNone);
  EXPECT_EQ(ini.ReadString("WINDOW", "LEFT", ""), "5");
  ini.WriteInteger("WINDOW", "LEFT", 9);
  ini.Flush();
  EXPECT_TRUE(ReadFile(path) == "[WINDOW]\r\nLEFT=9\r\n[JUNK]\r\n" + largest.substr(head.size()));
}

// A fault between the new file's write and its move over the old one:
// the old file stays whole, the error is raised, nothing is left beside
// it, and the changes are still held, so a later save writes them.
TEST(IniFileSave, AFaultBeforeTheReplaceLeavesTheOldFileWhole) {
  HookReset reset;
  const struct {
    const char* name;
    std::string before;
    std::function<void(IniFile&)> edit;
    std::string after;
  } starts[] = {
      {"Shift-JIS", kSjisBefore, [](IniFile& ini) { ini.WriteInteger("WINDOW", "LEFT", 9); },
       SjisBytes("; メモ: 表示の設定\r\n[WINDOW]\r\nLEFT=9\r\nTOP=7\n[ほか]\r\n何か\r\nキー=値")},
      {"Shift-JIS turning UTF-16", kSjisBefore,
       [](IniFile& ini) { ini.WriteString("WINDOW", "LEFT", "☕"); },
       Utf16LeFile(u"; メモ: 表示の設定\r\n[WINDOW]\r\nLEFT=☕\r\nTOP=7\n[ほか]\r\n何か\r\nキー=値")},
      {"UTF-16", Utf16LeFile(kUtf16Text), [](IniFile& ini) { ini.DeleteKey("WINDOW", "TOP"); },
       Utf16LeFile(u"; メモ ☕\r\nstray line\r\n[PHOTO]\r\nFILENAME = C:\\写真\\☕.png\n; \xD800 half\r\n"
                   u"[WINDOW]\r\nLEFT=5\r\n")},
  };
  // Each fault, and what ends it.
  struct Fault {
    const char* name;
    std::function<void(const std::string& path)> inject;
    std::function<void(const std::string& path)> end;
  };
  UniqueFile held;
  const Fault faults[] = {
      {"another program holds the old file open",
       [&held](const std::string& path) {
         held.reset(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr));
         ASSERT_TRUE(held);
       },
       [&held](const std::string&) { held.reset(); }},
      {"the step fails", [](const std::string&) { throw std::runtime_error("injected"); },
       [](const std::string&) {}},
      {"the old file is made read-only", [](const std::string& path) { SetReadOnly(path, true); },
       [](const std::string& path) { SetReadOnly(path, false); }},
      {"the old file becomes a folder",
       [](const std::string& path) {
         DeleteFileW(Wide(path).c_str());
         CreateDirectoryW(Wide(path).c_str(), nullptr);
       },
       [](const std::string& path) { RemoveDirectoryW(Wide(path).c_str()); }},
  };
  for (const auto& start : starts) {
    for (const Fault& fault : faults) {
      SCOPED_TRACE(std::string(start.name) + ", " + fault.name);
      TempDir dir;
      const std::string path = dir.File("Fenwisp.ini");
      WriteFile(path, start.before);
      IniFile ini(path);
      start.edit(ini);
      std::string new_file;
      IniFile::BeforeReplace() = [&](const std::string& written) {
        new_file = written;
        EXPECT_EQ(ReadFile(written), start.after);  // whole before it moves
        fault.inject(path);
      };
      try {
        ini.Flush();
        ADD_FAILURE() << "saved";
      } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), path + " に書き込めません");
      }
      EXPECT_EQ(new_file, path + ".new");
      EXPECT_FALSE(Exists(path + ".new"));
      fault.end(path);
      if (std::string(fault.name) != "the old file becomes a folder") {
        EXPECT_EQ(ReadFile(path), start.before);
      }
      if (!Exists(path)) WriteFile(path, start.before);
      IniFile::BeforeReplace() = nullptr;
      ini.Flush();
      EXPECT_EQ(ReadFile(path), start.after);
    }
  }
}

// A file held open by another program that shares it for reading and
// writing only, as an editor or a scanner may: on Windows the rename over
// it waits a moment and then fails, leaving it whole.
TEST(IniFileSave, AReadOnlyFileIsReportedAndLeftAsItWas) {
  TempDir dir;
  const std::string path = dir.File("Fenwisp.ini");
  WriteFile(path, kSjisBefore);
  SetReadOnly(path, true);
  IniFile ini(path);
  ini.WriteInteger("WINDOW", "LEFT", 9);
  try {
    ini.Flush();
    ADD_FAILURE() << "saved";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), path + " に書き込めません");
  }
  SetReadOnly(path, false);
  EXPECT_EQ(ReadFile(path), kSjisBefore);
  EXPECT_FALSE(Exists(path + ".new"));
}

TEST(IniFileSave, ANewFileLeftByACutOffSaveIsNoHindrance) {
  TempDir dir;
  const std::string path = dir.File("Fenwisp.ini");
  WriteFile(path, kSjisBefore);
  WriteFile(path + ".new", "[WINDOW]\r\nLE");  // half written when the program was stopped
  IniFile ini(path);
  EXPECT_EQ(ini.ReadString("WINDOW", "TOP", ""), "7");  // the old file is the settings
  ini.WriteInteger("WINDOW", "TOP", 8);
  ini.Flush();
  EXPECT_EQ(ReadFile(path), SjisBytes("; メモ: 表示の設定\r\n[WINDOW]\r\nLEFT = 5\r\nTOP=8\n[ほか]\r\n何か\r\nキー=値"));
  EXPECT_FALSE(Exists(path + ".new"));
}

// Saves cut off at any moment: a copy of this test program saves in a loop,
// between two texts of different lengths, until it is killed, at another
// moment each time. The file must then hold one text or the other, whole.
constexpr int kLoopKeys = 40;
constexpr int kKillsPerForm = 30;
constexpr wchar_t kLoopVariable[] = L"FENWISP_SAVE_LOOP";
constexpr char kLoopSection[] = "LOOP";

struct LoopTexts {
  const char* name;
  const char* short_value;  // text 0 has this in each key, text 1 it twice
  bool unicode;
};
const LoopTexts kLoopTexts[] = {
    {"Shift-JIS", "写真の表示設定 0123456789 abcdefghij", false},
    {"UTF-16", "café ☕ 写真 0123456789 abcdefghij", true},
};

std::string LoopValue(const LoopTexts& texts, int which, int key) {
  std::string value = std::to_string(key) + ":" + texts.short_value;
  return which == 0 ? value : value + "/" + value;
}

// Saves text `which`, or the other one than the file holds (-1).
void SaveLoopText(const std::string& path, const LoopTexts& texts, int which) {
  IniFile ini(path);
  if (which < 0) which = ini.ReadString(kLoopSection, "K0", "") == LoopValue(texts, 0, 0) ? 1 : 0;
  for (int key = 0; key < kLoopKeys; ++key) {
    ini.WriteString(kLoopSection, "K" + std::to_string(key), LoopValue(texts, which, key));
  }
  ini.Flush();
}

std::wstring LoopReadyEvent() { return L"Local\\FenwispSaveLoop" + std::to_wstring(GetCurrentProcessId()); }

// The copy that is killed; run only by the test below. The variable gives
// the texts, the event to set after the first save, and the file.
TEST(IniFileKilledSaves, DISABLED_SaveLoop) {
  const std::string setting = Utf8(GrowingBuffer([](wchar_t* buffer, DWORD size) {
    return GetEnvironmentVariableW(kLoopVariable, buffer, size);
  }));
  const std::size_t bar = setting.find('|'), second = setting.find('|', bar + 1);
  ASSERT_NE(second, std::string::npos) << setting;
  const LoopTexts& texts = kLoopTexts[std::stoi(setting.substr(0, bar))];
  const UniqueHandle ready(OpenEventW(EVENT_MODIFY_STATE, FALSE, Wide(setting.substr(bar + 1, second - bar - 1)).c_str()));
  ASSERT_TRUE(ready);
  const std::string path = setting.substr(second + 1);
  SaveLoopText(path, texts, -1);
  SetEvent(ready.get());
  for (;;) SaveLoopText(path, texts, -1);
}

TEST(IniFileKilledSaves, EveryKillLeavesTheOldTextOrTheNewWhole) {
  const std::wstring self = Wide(ProgramPath());
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const UniqueFile nul(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &inherit, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(nul);
  const std::wstring event_name = LoopReadyEvent();
  const UniqueHandle ready(CreateEventW(nullptr, TRUE, FALSE, event_name.c_str()));
  ASSERT_TRUE(ready);
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  for (std::size_t t = 0; t < std::size(kLoopTexts); ++t) {
    const LoopTexts& texts = kLoopTexts[t];
    SCOPED_TRACE(texts.name);
    TempDir dir;
    const std::string path = dir.File("Fenwisp.ini");
    // The two texts as the program writes them.
    SaveLoopText(path, texts, 0);
    const std::string text0 = ReadFile(path);
    SaveLoopText(path, texts, 1);
    const std::string text1 = ReadFile(path);
    SaveLoopText(path, texts, 0);
    ASSERT_EQ(ReadFile(path), text0);
    ASSERT_EQ(text0.compare(0, 2, "\xFF\xFE") == 0, texts.unicode);
    ASSERT_LT(text0.size(), text1.size());

    SetEnvironmentVariableW(kLoopVariable, Wide(std::to_string(t) + "|" + Utf8(event_name) + "|" + path).c_str());
    int left_beside = 0;  // kills that came while a new file was there
    for (int kill = 0; kill < kKillsPerForm; ++kill) {
      SCOPED_TRACE(kill);
      ResetEvent(ready.get());
      std::wstring command = L"\"" + self +
                             L"\" --gtest_filter=IniFileKilledSaves.DISABLED_SaveLoop"
                             L" --gtest_also_run_disabled_tests";
      STARTUPINFOW startup{};
      startup.cb = sizeof startup;
      startup.dwFlags = STARTF_USESTDHANDLES;
      startup.hStdInput = startup.hStdOutput = startup.hStdError = nul.get();
      PROCESS_INFORMATION process{};
      ASSERT_TRUE(CreateProcessW(self.c_str(), command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                 nullptr, nullptr, &startup, &process));
      const UniqueHandle child(process.hProcess), thread(process.hThread);
      const HANDLE waits[] = {ready.get(), child.get()};
      const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, 60000);
      if (woke != WAIT_OBJECT_0) {
        TerminateProcess(child.get(), 1);
        FAIL() << "the saving copy did not start saving (" << woke << ")";
      }
      // Somewhere in the next 20 ms of saving, a different moment each time.
      LARGE_INTEGER now{}, until{};
      QueryPerformanceCounter(&until);
      until.QuadPart += frequency.QuadPart * ((kill * 7919) % 20000) / 1000000;
      do QueryPerformanceCounter(&now); while (now.QuadPart < until.QuadPart);
      ASSERT_TRUE(TerminateProcess(child.get(), 1));
      ASSERT_EQ(WaitForSingleObject(child.get(), 30000), WAIT_OBJECT_0);

      if (Exists(path + ".new")) ++left_beside;
      const std::string now_text = ReadFile(path);
      ASSERT_TRUE(now_text == text0 || now_text == text1)
          << now_text.size() << " bytes, not " << text0.size() << " or " << text1.size();
    }
    SetEnvironmentVariableW(kLoopVariable, nullptr);
    std::cout << texts.name << ": " << kKillsPerForm << " kills, " << left_beside
              << " of them while a new file was being written" << std::endl;
    // The next save, after the last kill, goes as usual, and takes away a
    // new file the kill left.
    const bool held0 = ReadFile(path) == text0;
    SaveLoopText(path, texts, -1);
    EXPECT_EQ(ReadFile(path), held0 ? text1 : text0);
    EXPECT_FALSE(Exists(path + ".new"));
  }
}

}  // namespace
}  // namespace fenwisp
