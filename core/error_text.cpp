#include "core/error_text.h"

namespace fenwisp {

// Messages are UTF-8. The rule compares the last character, but every byte
// of a character beyond ASCII is 0x80 or above, so comparing the last byte
// gives the same answer for every message: a Japanese message always gets
// its full stop, "...!" and "..." get none.
std::string ErrorBoxText(const std::string& message) {
  if (message.empty() || static_cast<unsigned char>(message.back()) <= '.') {
    return message;
  }
  return message + ".";
}

std::string FormatMessageText(const std::string& templ, const std::string& argument) {
  std::string text = templ;
  const auto at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, argument);
  return text;
}

}  // namespace fenwisp
