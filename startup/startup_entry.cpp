// Starting with Windows: the Run key's value, the menu's check that shows
// whether Windows will start this very program, and the value following
// the program when it has been moved.
#include "startup/startup_entry.h"

#include "core/error.h"
#include "core/path_text.h"
#include "startup/startup_rules.h"
#include "win/registry.h"
#include "win/single_instance.h"
#include "win/wide.h"

namespace fenwisp {

namespace {

// The program a Run command starts: the first of the programs Windows
// would try that is there; nothing when none is.
std::optional<std::string> StartedProgram(const std::string& command) {
  for (const std::string& program : RunCommandPrograms(command)) {
    if (FileExists(program)) return program;
  }
  return std::nullopt;
}

}  // namespace

StartupEntry::StartupEntry(std::string program_path) : program_path_(std::move(program_path)) {
  item.caption = "スタートアップに登録(&S)";
  item.auto_check = true;
  // The item has already toggled its own mark.
  item.on_click = [this](MenuItem&) { Set(item.checked); };
}

std::string StartupEntry::Command() const { return RunCommandFor(program_path_); }

// On only when Windows will start this very program: the value names it
// (as a path: case, short names and "..\" do not matter) and Task Manager
// or Settings have not switched the entry off.
bool StartupEntry::On() const {
  const auto command = RegistryKey(kRunKey, false).ReadText(kStartupValueName);
  if (!command) return false;
  const auto program = StartedProgram(*command);
  if (!program || !SamePath(NormalisedPath(*program), NormalisedPath(program_path_))) return false;
  const auto approved = RegistryKey(kStartupApprovedKey, false).ReadBinary(kStartupValueName);
  return !approved || !StartupApprovedDisabled(*approved);
}

// Checked, the value names this program, and an entry switched off in Task
// Manager is switched on again: the user has just asked for it here.
// Unchecked, the value goes; nothing else under the key is touched.
void StartupEntry::Set(bool on) {
  RegistryKey run(kRunKey, on);
  if (!on) {
    if (!run.DeleteValue(kStartupValueName) && run.IsOpen()) {
      throw Error("スタートアップの登録を解除できません");
    }
    return;
  }
  if (!run.WriteText(kStartupValueName, Command())) throw Error("スタートアップに登録できません");
  RegistryKey approved(kStartupApprovedKey, false);
  if (const auto data = approved.ReadBinary(kStartupValueName)) {
    if (const auto enabled = StartupApprovedEnabled(*data)) {
      if (!approved.WriteBinary(kStartupValueName, *enabled)) throw Error("スタートアップに登録できません");
    }
  }
}

// A program moved to another folder (or the folder renamed) leaves a value
// naming a program that is no longer there: this copy takes the value over,
// so Windows starts it from its new place. A value naming a program that is
// there, another copy say, is left to it. Whether Windows may start the
// entry (StartupApproved) stays as the user set it.
void StartupEntry::FollowMove() {
  RegistryKey run(kRunKey, false);
  const auto command = run.ReadText(kStartupValueName);
  if (!command || RunCommandPrograms(*command).empty() || StartedProgram(*command)) return;
  if (!run.WriteText(kStartupValueName, Command())) throw Error("スタートアップに登録できません");
}

}  // namespace fenwisp
