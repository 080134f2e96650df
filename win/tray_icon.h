// The program's icon in the notification area, with its hint, a left-click
// event and a menu on the right button. The icon has no window of its own:
// it lives on a window of its owner's (the program's window), added once
// that window exists and removed before it goes; the shell talks to that
// window, whose procedure hands the icon's messages to it (Notify,
// AnswerWaitingClicks, TaskbarCreated) from its own switch.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "win/handles.h"

namespace fenwisp {

class PopupMenu;

// The message through which the shell reports mouse events over the icon to
// the window it is on; the mouse message is in LPARAM.
inline constexpr UINT kMsgTrayNotify = WM_APP + 1;
// Posted to that window to answer left clicks that were counted while more
// of the shell's reports were waiting.
inline constexpr UINT kMsgTrayClicks = WM_APP + 2;

class TrayIcon {
 public:
  TrayIcon() = default;
  // Takes the icon away, if its window has not done so yet.
  ~TrayIcon() { Remove(); }
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Adds the icon on `window` (borrowed: it must outlive the icon, or take
  // it away first with Remove), for `form`, the window brought to the
  // foreground (while it is visible) before the menu opens. The icon is
  // asked for on a thread of its own, so that the caller goes on meanwhile
  // (under Wine the shell takes some 15 ms to answer, which the program
  // spends showing its first photo); FinishCreate waits for the answer and,
  // when the system refused the icon, raises "Cannot Create System Shell
  // Notification Icon". Every member that reads or changes the icon waits
  // for the answer first.
  void StartCreate(HWND window, HWND form, HICON icon, const std::string& hint);
  void FinishCreate();
  // Takes the icon out of the notification area.
  void Remove();
  bool Shown() const {
    Settle();
    return shown_;
  }
  // The window brought to the foreground before the menu opens, from now on.
  void SetForm(HWND form) { form_ = form; }
  // The window the icon is on, to which the shell sends its messages.
  HWND Handle() const { return window_; }

  // What the icon's window hands over. kMsgTrayNotify: the mouse message
  // (its LPARAM). kMsgTrayClicks: the clicks counted meanwhile are due. The
  // shell's "TaskbarCreated" broadcast (TaskbarCreatedMessage, registered at
  // run time): the shell restarted and the icon goes back.
  void Notify(UINT mouse_message);
  void AnswerWaitingClicks();
  void TaskbarCreated();
  static UINT TaskbarCreatedMessage();

  // The text shown when the pointer rests on the icon. A change shows at
  // once, and is kept for when the icon is put back.
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);

  // Opened at the pointer when the right button is released over the icon.
  PopupMenu* menu = nullptr;
  // Raised when the left button is released over the icon, with the number
  // of releases it answers: one, or more when the shell's reports of several
  // came in one go (clicks made while the program was busy, say while
  // hiding a window waits on the window manager), which are answered
  // together, once they are all in.
  std::function<void(int clicks)> on_click;

 private:
  void LeftClick();
  void AnswerClicks();
  bool Add();
  static DWORD WINAPI AddOnThread(void* icon);
  // Waits for an icon asked for on its thread (StartCreate).
  void Settle() const;
  void OpenMenu();

  HWND window_ = nullptr;  // borrowed: the window the icon is on
  HWND form_ = nullptr;
  HICON icon_ = nullptr;  // borrowed: the program's own icon resource
  std::string hint_;
  bool shown_ = false;
  mutable UniqueHandle adding_;  // the thread asking for the icon, until it has its answer
  bool creating_ = false;        // StartCreate's answer not yet taken by FinishCreate
  int clicks_ = 0;               // left clicks not yet answered
  bool answer_posted_ = false;   // kMsgTrayClicks is on its way
  bool answering_ = false;       // on_click is running
};

}  // namespace fenwisp
