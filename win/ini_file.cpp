#include "win/ini_file.h"

#include <windows.h>

#include <optional>

#include "core/error.h"
#include "core/error_text.h"
#include "core/utf8.h"
#include "win/handles.h"
#include "win/wide.h"

namespace fenwisp {

namespace {

constexpr char kWriteError[] = "%s に書き込めません";
// The settings file's code page while it is not UTF-16, on any system.
constexpr UINT kShiftJis = 932;
constexpr char kUtf16Bom[] = "\xFF\xFE";
// A settings file is a few hundred bytes; one past this is not one.
constexpr LONGLONG kMaxFileSize = 16 << 20;

std::string FromShiftJis(const std::string& bytes) {
  if (bytes.empty()) return {};
  const int n = MultiByteToWideChar(kShiftJis, 0, bytes.data(), static_cast<int>(bytes.size()),
                                    nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(kShiftJis, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), n);
  return Utf8(wide);
}

// The text in Shift-JIS, or nothing when a character of it has no place
// there (no "best fit": é does not become e).
std::optional<std::string> ToShiftJis(const std::string& text) {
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

// The file's bytes; nothing when it is there but cannot be read. A missing
// file (or folder) is no bytes.
std::optional<std::string> ReadWholeFile(const std::wstring& path) {
  UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::string();
    return std::nullopt;
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > kMaxFileSize) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  if (!bytes.empty() &&
      (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
       read != bytes.size())) {
    return std::nullopt;
  }
  return bytes;
}

// The text as a UTF-16LE file with its byte-order mark.
std::string Utf16FileBytes(const std::string& text) {
  const std::u16string units = Utf8ToUtf16(text);
  std::string bytes(kUtf16Bom, 2);
  bytes.reserve(bytes.size() + 2 * units.size());
  for (const char16_t unit : units) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// The lines as a Shift-JIS file: each edited line encoded (and its
// `source` brought up to date), the others as the bytes they were. Nothing
// when an edited line does not fit Shift-JIS.
std::optional<std::string> ShiftJisFileBytes(std::vector<IniLine>& lines) {
  std::string bytes;
  for (IniLine& line : lines) {
    if (line.edited) {
      std::optional<std::string> encoded = ToShiftJis(line.text);
      if (!encoded) return std::nullopt;
      line.source = std::move(*encoded);
      line.edited = false;
    }
    bytes += line.source + line.end;
  }
  return bytes;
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
  std::optional<std::string> bytes = ReadWholeFile(Wide(path_));
  if (!bytes) {
    unreadable_ = true;
    return;
  }
  bytes_ = std::move(*bytes);
  if (bytes_.compare(0, 2, kUtf16Bom) == 0) {
    unicode_ = true;
    std::u16string units((bytes_.size() - 2) / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
      units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes_[2 + 2 * i]) |
                                       static_cast<unsigned char>(bytes_[3 + 2 * i]) << 8);
    }
    text_ = IniText(SplitIniLines(Utf16ToUtf8(units)));
    return;
  }
  std::vector<IniLine> lines = SplitIniLines(bytes_);
  for (IniLine& line : lines) line.text = FromShiftJis(line.source);
  text_ = IniText(std::move(lines));
}

std::string IniFile::ReadString(const char* section, const std::string& key,
                                const std::string& default_value) const {
  return TruncateToUtf16Units(text_.Value(section, key).value_or(default_value),
                              kValueBufferSize - 1);
}

bool IniFile::HasKey(const char* section, const std::string& key) const {
  return text_.HasKey(section, key);
}

void IniFile::WriteString(const char* section, const std::string& key, const std::string& value) {
  text_.Set(section, key, value);
}

void IniFile::WriteInteger(const char* section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const char* section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniFile::DeleteKey(const char* section, const std::string& key) { text_.Remove(section, key); }

void IniFile::EraseSection(const std::string& section) { text_.RemoveSection(section); }

void IniFile::Flush() {
  if (!text_.Edited()) return;
  if (unreadable_) WriteFailed();
  std::vector<IniLine> lines = text_.Lines();
  bool unicode = unicode_;
  std::string bytes;
  if (!unicode) {
    if (std::optional<std::string> shift_jis = ShiftJisFileBytes(lines)) {
      bytes = std::move(*shift_jis);
    } else {
      unicode = true;
    }
  }
  if (unicode) {
    bytes = Utf16FileBytes(text_.Text());
    for (IniLine& line : lines) {
      line.source = line.text;
      line.edited = false;
    }
  }
  if (bytes != bytes_) {
    const std::wstring target = Wide(path_);
    const std::wstring temporary = target + L".new";
    const DWORD old_attributes = GetFileAttributesW(target.c_str());
    const DWORD kept = old_attributes == INVALID_FILE_ATTRIBUTES ? 0 : old_attributes & kKeptAttributes;
    bool replaced = false;
    if (WriteNewFile(temporary, bytes, kept)) {
      try {
        if (BeforeReplace()) BeforeReplace()(Utf8(temporary));
        replaced = MoveOver(temporary, target);
      } catch (...) {
        replaced = false;
      }
    }
    if (!replaced) {
      DeleteFileW(temporary.c_str());
      WriteFailed();
    }
  }
  bytes_ = std::move(bytes);
  unicode_ = unicode;
  text_ = IniText(std::move(lines));
}

void IniFile::WriteFailed() const { throw Error(FormatMessageText(kWriteError, path_)); }

}  // namespace fenwisp
