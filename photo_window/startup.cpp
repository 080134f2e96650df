// Starting with Windows: the program's value under the current user's Run
// key, the menu's check that shows whether Windows will start this very
// program, and the value following the program when it has been moved.
// Nothing else of the program goes into the registry.
#include "photo_window/constants.h"
#include "photo_window/main_form.h"
#include "win/wide.h"
#include "photo_window/startup_rules.h"
#include "core/error.h"
#include "win/registry.h"

namespace fenwisp {

namespace {

bool IsFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The path made full and, where the file is there, with its long names
// (a short 8.3 name and the long one name the same program).
std::wstring NormalPath(const std::string& path) {
  std::wstring wide = Wide(path);
  const DWORD full_size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (full_size != 0) {
    std::wstring full(full_size, L'\0');
    const DWORD n = GetFullPathNameW(wide.c_str(), full_size, full.data(), nullptr);
    if (n != 0 && n < full_size) wide.assign(full.c_str(), n);
  }
  const DWORD long_size = GetLongPathNameW(wide.c_str(), nullptr, 0);
  if (long_size != 0) {
    std::wstring long_path(long_size, L'\0');
    const DWORD n = GetLongPathNameW(wide.c_str(), long_path.data(), long_size);
    if (n != 0 && n < long_size) wide.assign(long_path.c_str(), n);
  }
  return wide;
}

// Paths compared as Windows compares file names: without regard to case.
bool SamePath(const std::string& a, const std::string& b) {
  const std::wstring left = NormalPath(a);
  const std::wstring right = NormalPath(b);
  return CompareStringOrdinal(left.c_str(), static_cast<int>(left.size()), right.c_str(),
                              static_cast<int>(right.size()), TRUE) == CSTR_EQUAL;
}

// The program a Run command starts: the first of the programs Windows
// would try that is there; nothing when none is.
std::optional<std::string> StartedProgram(const std::string& command) {
  for (const std::string& program : RunCommandPrograms(command)) {
    if (IsFile(program)) return program;
  }
  return std::nullopt;
}

}  // namespace

std::string TMainForm::StartupCommand() const { return RunCommandFor(program_path_); }

// On only when Windows will start this very program: the value names it
// (as a path: case, short names and "..\" do not matter) and Task Manager
// or Settings have not switched the entry off.
bool TMainForm::StartsWithWindows() const {
  const auto command = RegistryKey(kRunKey, false).ReadText(kStartupValueName);
  if (!command) return false;
  const auto program = StartedProgram(*command);
  if (!program || !SamePath(*program, program_path_)) return false;
  const auto approved = RegistryKey(kStartupApprovedKey, false).ReadBinary(kStartupValueName);
  return !approved || !StartupApprovedDisabled(*approved);
}

// Checked, the value names this program, and an entry switched off in Task
// Manager is switched on again: the user has just asked for it here.
// Unchecked, the value goes; nothing else under the key is touched.
void TMainForm::SetStartsWithWindows(bool on) {
  RegistryKey run(kRunKey, on);
  if (!on) {
    if (!run.DeleteValue(kStartupValueName) && run.IsOpen()) {
      throw Error("スタートアップの登録を解除できません");
    }
    return;
  }
  if (!run.WriteText(kStartupValueName, StartupCommand())) throw Error("スタートアップに登録できません");
  RegistryKey approved(kStartupApprovedKey, false);
  if (const auto data = approved.ReadBinary(kStartupValueName)) {
    if (const auto enabled = StartupApprovedEnabled(*data)) {
      if (!approved.WriteBinary(kStartupValueName, *enabled)) throw Error("スタートアップに登録できません");
    }
  }
}

// The item has already toggled its own mark.
void TMainForm::MnuStartupClick() { SetStartsWithWindows(MnuStartup.checked); }

// A program moved to another folder (or the folder renamed) leaves a value
// naming a program that is no longer there: this copy takes the value over,
// so Windows starts it from its new place. A value naming a program that is
// there, another copy say, is left to it. Whether Windows may start the
// entry (StartupApproved) stays as the user set it.
void TMainForm::FollowMovedStartupEntry() {
  RegistryKey run(kRunKey, false);
  const auto command = run.ReadText(kStartupValueName);
  if (!command || RunCommandPrograms(*command).empty() || StartedProgram(*command)) return;
  if (!run.WriteText(kStartupValueName, StartupCommand())) throw Error("スタートアップに登録できません");
}

}  // namespace fenwisp
