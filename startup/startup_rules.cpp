/*
 * Pure functions over text and bytes, holding no state and leaving files and the registry to the
 * caller. One pair writes and parses the Run command, the other tests and resets the
 * StartupApproved value. Parsed programs are only candidates, so their order matters to a caller
 * that takes the first one present.
 */
#include "startup/startup_rules.h"

#include "core/path_text.h"

namespace fenwisp {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Windows adds ".exe" to a program named without an extension.
std::string WithExeExtension(std::string_view path) {
  std::string program(path);
  if (ExtractFileExt(path).empty()) program += ".exe";
  return program;
}

}  // namespace

std::string RunCommandFor(std::string_view program_path) {
  std::string command = "\"";
  command += program_path;
  command += '"';
  return command;
}

std::vector<std::string> RunCommandPrograms(std::string_view command) {
  std::size_t start = 0;
  while (start < command.size() && IsBlank(command[start])) ++start;
  command.remove_prefix(start);
  std::vector<std::string> programs;
  if (command.empty()) return programs;
  if (command.front() == '"') {
    const auto close = command.find('"', 1);
    // Arguments after the closing quote are dropped; without a closing quote, the rest of the
    // command is the path.
    const auto path = command.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
    if (!path.empty()) programs.push_back(WithExeExtension(path));
    return programs;
  }
  std::size_t end = command.size();
  while (end > 0 && IsBlank(command[end - 1])) --end;
  command = command.substr(0, end);
  for (std::size_t at = command.find(' '); at != std::string_view::npos; at = command.find(' ', at + 1)) {
    // In a run of blanks only the first ends a candidate, so none ends in a blank: "C:\My
    // App\a.exe -x" gives "C:\My.exe", "C:\My App\a.exe", then the whole text.
    if (at > 0 && !IsBlank(command[at - 1])) programs.push_back(WithExeExtension(command.substr(0, at)));
  }
  programs.push_back(WithExeExtension(command));
  return programs;
}

bool StartupApprovedDisabled(std::string_view data) {
  return !data.empty() && (static_cast<unsigned char>(data.front()) & 1) != 0;
}

std::optional<std::string> StartupApprovedEnabled(std::string_view data) {
  // Empty data counts as enabled, so an absent value also returns nothing here.
  if (!StartupApprovedDisabled(data)) return std::nullopt;
  std::string enabled(12, '\0');
  enabled[0] = '\x02';
  return enabled;
}

}  // namespace fenwisp
