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

std::string FailedFilesText(const std::string& heading, const std::vector<FailedFile>& files) {
  std::string text = heading;
  for (const FailedFile& file : files) {
    text += "\n" + file.path;
    const bool names_the_file = file.reason.find(file.path) != std::string::npos;
    if (!file.reason.empty() && !names_the_file) text += " (" + file.reason + ")";
  }
  return text;
}

}  // namespace fenwisp
