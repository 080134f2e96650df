// Values under HKEY_CURRENT_USER, read and written through the "W" calls.
// Names and texts are UTF-8; binary values are plain bytes.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "win/handles.h"

namespace fenwisp {

class RegistryKey {
 public:
  // The key under HKEY_CURRENT_USER, made when it is not there (`create`)
  // or else only opened; not open when that fails.
  RegistryKey(const std::string& subkey, bool create);

  bool IsOpen() const { return static_cast<bool>(key_); }

  // A text value (REG_SZ, or REG_EXPAND_SZ with its variables expanded);
  // nothing when it is not there or is not text.
  std::optional<std::string> ReadText(const std::string& name) const;
  // A binary value's bytes; nothing when it is not there or not binary.
  std::optional<std::string> ReadBinary(const std::string& name) const;
  // REG_SZ and REG_BINARY; false when the key is not open or the write fails.
  bool WriteText(const std::string& name, const std::string& text);
  bool WriteBinary(const std::string& name, const std::string& bytes);
  // True when the value is gone, also when it was never there.
  bool DeleteValue(const std::string& name);

 private:
  // The value's bytes and its type.
  std::optional<std::string> Read(const std::string& name, DWORD* type) const;

  UniqueKey key_;
};

}  // namespace fenwisp
