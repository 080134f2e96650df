// The application object: title, hidden owner window, the forms, the
// message loop and the error box. Its window is owned as every window is
// (win/owned_window.h): it goes with the application object, after the
// forms it owns.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "win/form.h"
#include "win/owned_window.h"

namespace fenwisp {

// The program's icon: resource 1 of app/fenwisp.rc, which names it by this
// number.
inline constexpr WORD kProgramIconId = 1;
// That icon, as the system shares it (never destroyed); null in a program
// without it.
HICON ProgramIcon();
// A window class's icons: that icon, large and small alike. The icon has
// one size, 32 x 32; given no small icon, the class would have a 16 x 16
// one made from the resource (under Wine, 2 ms at its registration), for
// windows that never show it: hidden ones, the borderless photos and the
// About box's dialog frame.
void SetClassIcons(WNDCLASSEXW& window_class);

// Errors of steps that went on after them, raised together once the last
// step ran: where it is caught (the window thunk, the entry), each message
// gets its own error box, in order.
class StepErrors : public std::exception {
 public:
  explicit StepErrors(std::vector<std::string> messages) : messages_(std::move(messages)) {}
  const std::vector<std::string>& Messages() const { return messages_; }
  const char* what() const noexcept override { return messages_.front().c_str(); }

 private:
  std::vector<std::string> messages_;  // never empty
};

// Steps each of which runs even when an earlier one failed: Run keeps a
// failure's message (as the error box would show it), Raise throws them
// all as StepErrors once the steps are over, and nothing when none failed.
class Steps {
 public:
  template <class Step>
  void Run(Step&& step) {
    try {
      step();
    } catch (...) {
      Failed();
    }
  }
  void Raise();

 private:
  // Inside a catch block: the exception being handled kept.
  void Failed();

  std::vector<std::string> messages_;
};

class Application {
 public:
  // Makes the application's own hidden top-level window. Every form is
  // owned by it, so no form gets a taskbar button.
  void Initialize();

  void SetTitle(const std::string& title);
  const std::string& Title() const { return title_; }
  HWND Handle() const { return window_.get(); }

  // Constructs a form, makes its window (which runs FormCreate and shows a
  // visible form) and keeps it until DestroyForms. The first form made is
  // the main form: closing it ends the message loop.
  template <class T, class... Args>
  T* CreateForm(Args&&... args) {
    auto form = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = form.get();
    forms_.push_back(std::move(form));
    if (!main_form_) main_form_ = raw;
    raw->Create(window_.get());
    return raw;
  }
  Form* MainForm() const { return main_form_; }

  // Shows or hides the application's own window (never shown by Fenwisp).
  void ShowOwnWindow(int show_command);

  // Runs the message loop until Terminate; then destroys the forms.
  void Run();
  void Terminate();
  // Ends the program as closing the main form does (or just the loop,
  // before there is one).
  void CloseMainForm() noexcept;
  // Destroys the forms, last made first; each one's FormDestroy runs.
  void DestroyForms();

  // Shows the error box for the exception being handled (one box for each
  // of StepErrors, in order): call inside a catch block, as the window
  // thunk and the entry do, the two places boxes come from. An escaping
  // object that is not an error shows an empty message.
  void HandleException() noexcept;
  // The message the error box would show for the exception being handled,
  // before its full stop: call inside a catch block.
  static std::string ExceptionMessage() noexcept;
  // The error box: caption the title, the error icon, OK, and the message
  // with its full stop.
  void ShowException(const std::string& message) noexcept;
  // The messages the boxes would show for the exception being handled.
  static std::vector<std::string> ExceptionMessages();

  // When set, errors go here instead of the error box (as the message the
  // box would show before its full stop is added).
  std::function<void(const std::string& message)> on_exception;

 private:
  template <class T>
  friend LRESULT CALLBACK WindowThunk(HWND, UINT, WPARAM, LPARAM) noexcept;
  LRESULT Dispatch(UINT message, WPARAM wparam, LPARAM lparam);

  std::string title_;
  // Declared before the forms, so that it goes after them.
  OwnedWindow window_;
  std::vector<std::unique_ptr<Form>> forms_;
  Form* main_form_ = nullptr;
};

// The one application object of the process.
Application& App();

}  // namespace fenwisp
