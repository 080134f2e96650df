// The program's icon in the notification area, with its hint, a left-click
// event and a menu on the right button.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace fenwisp {

class PopupMenu;

// The message through which the shell reports mouse events over the icon to
// its window; the mouse message is in LPARAM.
inline constexpr UINT kMsgTrayNotify = WM_APP + 1;
// Posted to the icon's window to answer left clicks that were counted
// while more of the shell's reports were waiting.
inline constexpr UINT kMsgTrayClicks = WM_APP + 2;

class TrayIcon {
 public:
  TrayIcon() = default;
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Adds the icon for `form`, the window brought to the foreground (while it
  // is visible) before the menu opens. When the system refuses the icon,
  // raises "Cannot Create System Shell Notification Icon".
  void Create(HWND form, HICON icon, const std::string& hint);
  // Takes the icon out of the notification area.
  void Remove();
  bool Shown() const { return shown_; }
  // The window brought to the foreground before the menu opens, from now on.
  void SetForm(HWND form) { form_ = form; }
  HWND Handle() const { return window_; }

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
  // Raised when the icon's window is asked to close from outside (taskkill,
  // a session tool): the program should end as its Exit command does. The
  // window itself stays, so the icon never outlives it as a ghost.
  std::function<void()> on_close;

 private:
  template <class T>
  friend LRESULT CALLBACK WindowThunk(HWND, UINT, WPARAM, LPARAM) noexcept;
  LRESULT Dispatch(UINT message, WPARAM wparam, LPARAM lparam);
  void TrayNotify(UINT mouse_message);
  void LeftClick();
  void AnswerClicks();
  void TaskbarCreated();
  bool Add();
  void OpenMenu();

  HWND window_ = nullptr;
  HWND form_ = nullptr;
  HICON icon_ = nullptr;  // borrowed: the program's own icon resource
  std::string hint_;
  bool shown_ = false;
  int clicks_ = 0;               // left clicks not yet answered
  bool answer_posted_ = false;   // kMsgTrayClicks is on its way
  bool answering_ = false;       // on_click is running
  UINT taskbar_created_ = 0;
};

}  // namespace fenwisp
