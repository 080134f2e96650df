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

bool WriteWholeFile(const std::wstring& path, const std::string& bytes, DWORD disposition) {
  UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  return WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size() && SetEndOfFile(file.get()) && FlushFileBuffers(file.get());
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {
  const std::optional<std::string> bytes = ReadWholeFile(Wide(path_));
  if (!bytes) {
    unreadable_ = true;
    return;
  }
  if (bytes->compare(0, 2, kUtf16Bom) == 0) {
    unicode_ = true;
    std::u16string units((bytes->size() - 2) / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
      units[i] = static_cast<char16_t>(static_cast<unsigned char>((*bytes)[2 + 2 * i]) |
                                       static_cast<unsigned char>((*bytes)[3 + 2 * i]) << 8);
    }
    text_ = IniText(SplitIniLines(Utf16ToUtf8(units)));
    return;
  }
  std::vector<IniLine> lines = SplitIniLines(*bytes);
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
  if (!unicode_) {
    if (ToShiftJis(key + "=" + value)) {
      text_.Set(section, key, value);
      return;
    }
    ConvertToUnicode();
  }
  if (text_.Set(section, key, value)) WriteProfile(section, key, &value);
}

void IniFile::WriteInteger(const char* section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const char* section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniFile::DeleteKey(const char* section, const std::string& key) {
  if (text_.Remove(section, key) && unicode_) WriteProfile(section, key, nullptr);
}

void IniFile::EraseSection(const std::string& section) {
  if (text_.RemoveSection(section) && unicode_) WriteProfile(section.c_str(), {}, nullptr);
}

void IniFile::Flush() {
  if (unicode_ || !text_.Edited()) return;
  if (unreadable_) WriteFailed();
  std::string bytes;
  std::vector<IniLine> lines = text_.Lines();
  for (IniLine& line : lines) {
    if (line.edited) {
      std::optional<std::string> encoded = ToShiftJis(line.text);
      if (!encoded) {  // every value was checked as it came; a name was not
        ConvertToUnicode();
        return;
      }
      line.source = std::move(*encoded);
      line.edited = false;
    }
    bytes += line.source + line.end;
  }
  if (!WriteWholeFile(Wide(path_), bytes, OPEN_ALWAYS)) WriteFailed();
  text_ = IniText(std::move(lines));
}

// The whole text as it stands goes to a file beside, which then takes the
// old one's place in one move.
void IniFile::ConvertToUnicode() {
  if (unreadable_) WriteFailed();
  const std::wstring wide = Wide(text_.Text());
  std::string bytes(kUtf16Bom, 2);
  for (const wchar_t unit : wide) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>((unit >> 8) & 0xFF);
  }
  const std::wstring target = Wide(path_);
  const std::wstring temporary = target + L".new";
  if (!WriteWholeFile(temporary, bytes, CREATE_ALWAYS) ||
      !MoveFileExW(temporary.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temporary.c_str());
    WriteFailed();
  }
  unicode_ = true;
}

void IniFile::WriteProfile(const char* section, const std::string& key, const std::string* value) {
  // An empty key with no value removes the whole section.
  const std::wstring wide_key = Wide(key);
  if (!WritePrivateProfileStringW(Wide(section).c_str(), key.empty() && !value ? nullptr : wide_key.c_str(),
                                  value ? Wide(*value).c_str() : nullptr, Wide(path_).c_str())) {
    WriteFailed();
  }
}

void IniFile::WriteFailed() const { throw Error(FormatMessageText(kWriteError, path_)); }

}  // namespace fenwisp
