/*
 * Reads, writes and deletes values of one key under HKEY_CURRENT_USER. The constructor opens the
 * key once and the other methods share that handle; when opening failed they report failure
 * without calling the system. ReadText and ReadBinary both fetch raw bytes through Read, then
 * accept them only if the stored type fits.
 */
#include "win/registry.h"

#include "win/wide.h"

#include <cstring>

namespace fenwisp {

RegistryKey::RegistryKey(const std::string& subkey, bool create) {
  HKEY key = nullptr;
  const std::wstring name = Wide(subkey);
  // Both branches ask for read and write access together, so a key the user may only read does not
  // open at all.
  const LSTATUS status =
      create ? RegCreateKeyExW(HKEY_CURRENT_USER, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                               KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr)
             : RegOpenKeyExW(HKEY_CURRENT_USER, name.c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key);
  if (status == ERROR_SUCCESS) key_.reset(key);
}

// Read again with a larger buffer while the value is larger than the last
// size given (it may grow between two reads).
std::optional<std::string> RegistryKey::Read(const std::string& name, DWORD* type) const {
  if (!key_) return std::nullopt;
  const std::wstring value_name = Wide(name);
  std::string data(256, '\0');
  for (;;) {
    // `size` goes in as the buffer's room and comes out as the value's length, both in bytes. A
    // 600-byte value fails the first call with ERROR_MORE_DATA and size 600, and the second call
    // reads it.
    auto size = static_cast<DWORD>(data.size());
    const LSTATUS status = RegQueryValueExW(key_.get(), value_name.c_str(), nullptr, type,
                                            reinterpret_cast<BYTE*>(data.data()), &size);
    if (status == ERROR_MORE_DATA) {
      data.resize(size);
      continue;
    }
    if (status != ERROR_SUCCESS) return std::nullopt;
    // Cuts the unused tail: a 10-byte value leaves 10 bytes of the 256.
    data.resize(size);
    return data;
  }
}

// Text values need not end in a NUL, and may hold one early: the text ends
// at the first NUL or at the data's end.
std::optional<std::string> RegistryKey::ReadText(const std::string& name) const {
  DWORD type = 0;
  const auto data = Read(name, &type);
  if (!data || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
  // Whole characters only: 7 bytes give 3, and the odd byte is dropped.
  std::wstring text(data->size() / sizeof(wchar_t), L'\0');
  std::memcpy(text.data(), data->data(), text.size() * sizeof(wchar_t));
  text.resize(std::wcslen(text.c_str()));
  if (type == REG_EXPAND_SZ) {
    // The first call only measures; its count includes the closing NUL, which the resize below
    // takes off again.
    const DWORD n = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    std::wstring expanded(n, L'\0');
    if (n == 0 || ExpandEnvironmentStringsW(text.c_str(), expanded.data(), n) == 0) return std::nullopt;
    expanded.resize(std::wcslen(expanded.c_str()));
    text = std::move(expanded);
  }
  return Utf8(text);
}

std::optional<std::string> RegistryKey::ReadBinary(const std::string& name) const {
  DWORD type = 0;
  auto data = Read(name, &type);
  if (!data || type != REG_BINARY) return std::nullopt;
  return data;
}

bool RegistryKey::WriteText(const std::string& name, const std::string& text) {
  if (!key_) return false;
  const std::wstring wide = Wide(text);
  // The registry counts bytes, not characters: "ab" is stored as (2 + 1) * 2 = 6.
  const auto bytes = static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t));  // with its NUL
  return RegSetValueExW(key_.get(), Wide(name).c_str(), 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(wide.c_str()), bytes) == ERROR_SUCCESS;
}

// The length is passed explicitly, so zero bytes inside the data are stored like any others.
bool RegistryKey::WriteBinary(const std::string& name, const std::string& bytes) {
  if (!key_) return false;
  return RegSetValueExW(key_.get(), Wide(name).c_str(), 0, REG_BINARY,
                        reinterpret_cast<const BYTE*>(bytes.data()),
                        static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
}

bool RegistryKey::DeleteValue(const std::string& name) {
  if (!key_) return false;
  const LSTATUS status = RegDeleteValueW(key_.get(), Wide(name).c_str());
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

}  // namespace fenwisp
