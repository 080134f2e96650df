#include "win/ini_file.h"

#include <windows.h>

#include <optional>

#include "core/error.h"
#include "core/error_text.h"
#include "win/handles.h"
#include "win/wide.h"

namespace fenwisp {

namespace {

constexpr char kWriteError[] = "%s に書き込めません";
constexpr char kReadError[] = "%s を読み込めません";
constexpr char kTooLargeError[] = "%s は大きすぎるため読み込めません";
// The settings file's code page while it is Shift-JIS, on any system.
constexpr UINT kShiftJis = 932;

std::string FromShiftJis(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int n = MultiByteToWideChar(kShiftJis, 0, bytes.data(), static_cast<int>(bytes.size()),
                                    nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(kShiftJis, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), n);
  return Utf8(wide);
}

// The text in Shift-JIS, or nothing when a character of it has no place
// there (no "best fit": é does not become e).
std::optional<std::string> ToShiftJis(std::string_view text) {
  if (text.empty()) return std::string();
  const std::wstring wide = Wide(text);
  BOOL used_default = FALSE;
  const int n = WideCharToMultiByte(kShiftJis, WC_NO_BEST_FIT_CHARS, wide.data(),
                                    static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                    &used_default);
  if (n <= 0 || used_default) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(kShiftJis, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                      bytes.data(), n, nullptr, &used_default);
  if (used_default) return std::nullopt;
  return bytes;
}

constexpr ShiftJisCodec kCodePage932{&FromShiftJis, &ToShiftJis};

// The file's bytes. A missing file (or folder) is no bytes, and so is a
// folder in the file's place: there is no file to read, and a save says
// that it cannot write one.
IniFile::Problem ReadWholeFile(const std::wstring& path, std::string& bytes) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return IniFile::Problem::kNone;
  }
  UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return IniFile::Problem::kNone;
    return IniFile::Problem::kUnreadable;
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) return IniFile::Problem::kUnreadable;
  if (static_cast<unsigned long long>(size.QuadPart) > kMaxIniFileBytes) return IniFile::Problem::kTooLarge;
  bytes.assign(static_cast<std::size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  if (!bytes.empty() &&
      (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
       read != bytes.size())) {
    bytes.clear();
    return IniFile::Problem::kUnreadable;
  }
  return IniFile::Problem::kNone;
}

// The new file's attributes: those of the old one that say how it is kept
// (hidden, say), not whether it may be written.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

bool WriteNewFile(const std::wstring& path, const std::string& bytes, DWORD attributes) {
  DeleteFileW(path.c_str());  // one left by a save that was cut off
  UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              attributes ? attributes : FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  return WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size() && FlushFileBuffers(file.get());
}

// Another program may hold the file open for a moment (a virus scanner, an
// indexer) and so keep it from being replaced: tried again a few times.
constexpr int kReplaceTries = 5;
constexpr DWORD kReplaceRetryMs = 50;

// Moves the new file over the old one, which goes in the same step: a
// rename within one folder, atomic on NTFS (and a POSIX rename under
// Wine). A read-only file is not replaced, as it would not be written.
bool MoveOver(const std::wstring& from, const std::wstring& to) {
  for (int attempt = 1;; ++attempt) {
    const DWORD attributes = GetFileAttributesW(to.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return false;
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return true;
    }
    const DWORD error = GetLastError();
    if (attempt == kReplaceTries || (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION &&
                                     error != ERROR_ACCESS_DENIED)) {
      return false;
    }
    Sleep(kReplaceRetryMs);
  }
}

}  // namespace

std::function<void(const std::string& new_file)>& IniFile::BeforeReplace() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

IniFile::IniFile(std::string path) : path_(std::move(path)) {
  problem_ = ReadWholeFile(Wide(path_), bytes_);
  if (problem_ == Problem::kNone) file_ = DecodeIniFile(bytes_, kCodePage932);
}

std::optional<std::string> IniFile::Value(const char* section, const std::string& key) const {
  return file_.text.Value(section, key);
}

std::string IniFile::ReadString(const char* section, const std::string& key,
                                const std::string& default_value) const {
  return Value(section, key).value_or(default_value);
}

bool IniFile::HasKey(const char* section, const std::string& key) const {
  return file_.text.HasKey(section, key);
}

void IniFile::WriteString(const char* section, const std::string& key, const std::string& value) {
  file_.text.Set(section, key, value);
}

void IniFile::WriteInteger(const char* section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const char* section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniFile::DeleteKey(const char* section, const std::string& key) { file_.text.Remove(section, key); }

void IniFile::EraseSection(const std::string& section) { file_.text.RemoveSection(section); }

void IniFile::Flush() {
  if (!file_.text.Edited()) return;
  if (problem_ == Problem::kTooLarge) throw Error(FormatMessageText(kTooLargeError, path_));
  if (problem_ == Problem::kUnreadable) throw Error(FormatMessageText(kReadError, path_));
  IniFileBytes encoded = EncodeIniFile(file_, kCodePage932);
  if (encoded.bytes != bytes_) {
    const std::wstring target = Wide(path_);
    const std::wstring temporary = target + L".new";
    const DWORD old_attributes = GetFileAttributesW(target.c_str());
    const DWORD kept = old_attributes == INVALID_FILE_ATTRIBUTES ? 0 : old_attributes & kKeptAttributes;
    bool replaced = false;
    if (WriteNewFile(temporary, encoded.bytes, kept)) {
      try {
        if (BeforeReplace()) BeforeReplace()(Utf8(temporary));
        replaced = MoveOver(temporary, target);
      } catch (...) {
        replaced = false;
      }
    }
    if (!replaced) {
      DeleteFileW(temporary.c_str());
      throw Error(FormatMessageText(kWriteError, path_));
    }
  }
  bytes_ = std::move(encoded.bytes);
  file_ = std::move(encoded.file);
}

}  // namespace fenwisp
