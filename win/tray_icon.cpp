#include "win/tray_icon.h"

#include <shellapi.h>

#include "core/error.h"
#include "win/popup_menu.h"
#include "win/wide.h"

namespace fenwisp {

namespace {

constexpr char kCreateError[] = "Cannot Create System Shell Notification Icon";

// The icon's data as the shell takes it; `flags` says which members count.
NOTIFYICONDATAW IconData(HWND window, HICON icon, const std::string& hint, UINT flags) {
  NOTIFYICONDATAW data{};
  data.cbSize = NOTIFYICONDATAW_V2_SIZE;
  data.hWnd = window;
  data.uID = 0;
  data.uFlags = flags;
  data.uCallbackMessage = kMsgTrayNotify;
  data.hIcon = icon;
  // Cut to what the record holds, never between the halves of a pair.
  const std::wstring tip = Wide(TruncateToUtf16Units(hint, ARRAYSIZE(data.szTip) - 1));
  tip.copy(data.szTip, ARRAYSIZE(data.szTip) - 1);
  return data;
}

}  // namespace

// The thread reads what is kept here and sets shown_; this thread leaves
// them alone until Settle has waited for it.
void TrayIcon::StartCreate(HWND window, HWND form, HICON icon, const std::string& hint) {
  Settle();
  window_ = window;
  form_ = form;
  icon_ = icon;
  hint_ = hint;
  creating_ = true;
  if (!window_) return;  // FinishCreate raises
  // A small stack: the shell's call goes no deeper than a sent message.
  adding_.reset(CreateThread(nullptr, 64 * 1024, &TrayIcon::AddOnThread, this, STACK_SIZE_PARAM_IS_A_RESERVATION,
                             nullptr));
  if (!adding_) Add();  // no thread to be had: asked here
}

void TrayIcon::FinishCreate() {
  Settle();
  if (!creating_) return;
  creating_ = false;
  if (!shown_) throw Error(kCreateError);
}

DWORD WINAPI TrayIcon::AddOnThread(void* icon) {
  static_cast<TrayIcon*>(icon)->Add();
  return 0;
}

void TrayIcon::Settle() const {
  if (!adding_) return;
  WaitForSingleObject(adding_.get(), INFINITE);
  adding_.reset();
}

// Registered once; the same number for every window of the session.
UINT TrayIcon::TaskbarCreatedMessage() {
  static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
  return message;
}

bool TrayIcon::Add() {
  NOTIFYICONDATAW data = IconData(window_, icon_, hint_, NIF_ICON | NIF_TIP | NIF_MESSAGE);
  shown_ = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
  return shown_;
}

void TrayIcon::Remove() {
  Settle();
  if (!shown_) return;
  NOTIFYICONDATAW data = IconData(window_, icon_, hint_, 0);
  Shell_NotifyIconW(NIM_DELETE, &data);
  shown_ = false;
}

void TrayIcon::SetHint(const std::string& hint) {
  Settle();
  hint_ = hint;
  if (!shown_) return;
  NOTIFYICONDATAW data = IconData(window_, icon_, hint_, NIF_TIP);
  Shell_NotifyIconW(NIM_MODIFY, &data);
}

void TrayIcon::OpenMenu() {
  if (!menu) return;
  POINT at;
  GetCursorPos(&at);
  // A menu opened from the notification area closes when the user clicks
  // elsewhere only if the program is in the foreground when it opens.
  HWND active = form_ && IsWindowVisible(form_) ? form_ : window_;
  SetForegroundWindow(active);
  menu->Popup(at.x, at.y);
}

// The shell reports clicks even while the icon's window is disabled, which
// it is while a modal form is up: the icon then takes no clicks, as the
// program's other windows take none.
void TrayIcon::Notify(UINT mouse_message) {
  if (!IsWindowEnabled(window_)) return;
  switch (mouse_message) {
    case WM_LBUTTONUP:
      LeftClick();
      break;
    case WM_RBUTTONUP:
      OpenMenu();
      break;
    default:
      break;
  }
}

// The shell reports each click with a message sent from its own thread,
// and those wait while the program is busy: with no window manager, Wine
// takes some 2 s to hide a window, so a burst of clicks on the icon queues
// a report for each; answered one by one, they would hide and show the
// photos for seconds after the clicks were over, and a click made meanwhile
// would be answered only after them all. A click reported while more messages
// from other threads wait is counted and answered with them, once they are
// all in (by a message posted behind them); one reported with none waiting
// is answered at once, together with any counted before it. So every click
// is answered, in one go, as soon as the program can.
void TrayIcon::LeftClick() {
  ++clicks_;
  if (!answering_ && !(HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE)) {
    AnswerClicks();
  } else if (!answer_posted_) {
    answer_posted_ = PostMessageW(window_, kMsgTrayClicks, 0, 0) != FALSE;
  }
}

void TrayIcon::AnswerWaitingClicks() {
  answer_posted_ = false;
  AnswerClicks();
}

void TrayIcon::AnswerClicks() {
  const int clicks = clicks_;
  clicks_ = 0;
  if (clicks == 0 || !on_click || !IsWindowEnabled(window_)) return;
  // Clicks reported while these are answered wait for the next answer.
  struct Answering {
    bool& flag;
    explicit Answering(bool& f) : flag(f) { flag = true; }
    ~Answering() { flag = false; }
  } answering(answering_);
  on_click(clicks);
}

// The shell restarted: put the icon back, or a hidden photo could be
// reached only through the hot key.
void TrayIcon::TaskbarCreated() {
  if (!window_) return;  // not added yet
  Settle();
  shown_ = false;
  Add();
}

}  // namespace fenwisp
