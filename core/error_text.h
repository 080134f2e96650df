// The text of the error box. No Windows here, so the rule tests natively.
#pragma once

#include <string>

namespace fenwisp {

// An error's message as the error box shows it: a full stop is appended
// unless the message is empty or its last character sorts at or before ".".
std::string ErrorBoxText(const std::string& message);

// Replaces the first "%s" of a message template with the argument.
std::string FormatMessageText(const std::string& templ, const std::string& argument);

}  // namespace fenwisp
