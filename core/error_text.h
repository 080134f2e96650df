// The text of the error box. No Windows here, so the rule tests natively.
#pragma once

#include <string>
#include <vector>

namespace fenwisp {

// An error's message as the error box shows it: a full stop is appended
// unless the message is empty or its last character sorts at or before ".".
std::string ErrorBoxText(const std::string& message);

// Replaces the first "%s" of a message template with the argument.
std::string FormatMessageText(const std::string& templ, const std::string& argument);

// A file that could not be opened, and why (its error's message).
struct FailedFile {
  std::string path;
  std::string reason;
};

// One box for several files that failed: `heading`, then each file's path
// on a line of its own with its reason after it in brackets ("C:.txt
// (ビットマップイメージが不正です)"); a reason that is empty, or only says
// again that the file cannot be opened, is left out.
std::string FailedFilesText(const std::string& heading, const std::vector<FailedFile>& files);

}  // namespace fenwisp
