// Starting with Windows, the texts of it: the command written under the Run
// key, the programs Windows may take a Run command to mean, and the byte
// by which Task Manager and Settings switch an entry off. No Windows here;
// texts are UTF-8, whose multi-byte characters never hold a quote, a space
// or a backslash byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fenwisp {

// The Run value the program writes: its full path in double quotes, so a
// path with spaces names the program and nothing shorter.
std::string RunCommandFor(std::string_view program_path);

// The programs a Run command may start, in the order Windows tries them:
// a quoted path is the one program; an unquoted command is tried up to each
// space in turn and then whole ("C:\Program Files\a.exe" may mean
// "C:\Program.exe" first). A name without an extension gets ".exe", as
// Windows adds it. Empty for a command with no program in it.
std::vector<std::string> RunCommandPrograms(std::string_view command);

// The StartupApproved value of an entry: absent (empty) or an even first
// byte (02) means Windows starts it; an odd first byte (03) means the user
// switched it off in Task Manager or Settings.
bool StartupApprovedDisabled(std::string_view data);

// What to write to the StartupApproved value so that Windows starts the
// entry again (02 and eleven zero bytes, as Windows writes it), or nothing
// when it is already on: a value that is not there is never added.
std::optional<std::string> StartupApprovedEnabled(std::string_view data);

}  // namespace fenwisp
