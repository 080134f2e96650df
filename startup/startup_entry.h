// Starting with Windows: the program's value under the current user's Run
// key and the menu item スタートアップに登録(&S) that shows and sets it.
// Nothing else of the program goes into the registry.
#pragma once

#include <string>

#include "win/popup_menu.h"

namespace fenwisp {

// The program's value under the Run key, and the key where Task Manager
// and Settings switch such an entry off.
inline constexpr char kStartupValueName[] = "Fenwisp";
inline constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr char kStartupApprovedKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

class StartupEntry {
 public:
  // `program_path` is the running program's full path.
  explicit StartupEntry(std::string program_path);
  StartupEntry(const StartupEntry&) = delete;
  StartupEntry& operator=(const StartupEntry&) = delete;

  // On when the Run key's value names this program and Windows has not
  // switched it off.
  bool On() const;
  void Set(bool on);
  // The Run value for this program: its path in double quotes.
  std::string Command() const;
  // At start: takes over a value that names a program no longer there.
  void FollowMove();
  // The item's check shows the registry as it is now: Task Manager,
  // another copy or the user may have changed it since the last look.
  void MenuOpening() { item.checked = On(); }

  MenuItem item;

 private:
  std::string program_path_;
};

}  // namespace fenwisp
