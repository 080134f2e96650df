#include "platform/error_text.h"

namespace fenwisp {

// Messages are Shift-JIS. The rule compares the last character, but a
// double-byte character's trail byte is always 0x40 or above, like its lead
// byte, so comparing the last byte gives the same answer for every message:
// a Japanese message always gets its full stop, "...!" and "..." get none.
std::string ErrorBoxText(const std::string& message) {
  if (message.empty() || static_cast<unsigned char>(message.back()) <= '.') {
    return message;
  }
  return message + ".";
}

}  // namespace fenwisp
