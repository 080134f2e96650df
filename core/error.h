// The error type: a failure with the message the error box shows.
#pragma once

#include <stdexcept>
#include <string>

#include "core/error_text.h"

namespace fenwisp {

// Messages are UTF-8, as the sources write them; the error box shows them
// through the Unicode functions.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

}  // namespace fenwisp
