#include "win/application.h"

#include <exception>
#include <new>

#include "core/error.h"
#include "core/error_text.h"
#include "win/wide.h"
#include "win/window_thunk.h"

namespace fenwisp {

namespace {

constexpr wchar_t kApplicationClass[] = L"FenwispApplication";
// What a failed allocation anywhere says, in place of the library's text.
constexpr char kOutOfMemoryMessage[] = "メモリが不足しています";

}  // namespace

HICON ProgramIcon() { return LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kProgramIconId)); }

void SetClassIcons(WNDCLASSEXW& window_class) {
  window_class.hIcon = ProgramIcon();
  window_class.hIconSm = window_class.hIcon;
}

Application& App() {
  static Application application;
  return application;
}

void Application::Initialize() {
  if (window_) return;  // made once
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &WindowThunk<Application>;
  wc.hInstance = GetModuleHandleW(nullptr);
  SetClassIcons(wc);
  wc.lpszClassName = kApplicationClass;
  RegisterClassExW(&wc);
  // Zero-sized and never shown; it only owns the forms.
  if (!CreateWindowExW(0, kApplicationClass, Wide(title_).c_str(),
                       WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0, nullptr, nullptr,
                       wc.hInstance, this)) {
    throw Error("CreateWindowEx failed");
  }
}

// Closed from outside (taskkill without /F, a session tool sends WM_CLOSE to
// every top-level window), the hidden window ends the program as the Exit
// command does; left to DefWindowProc it would die alone and take the forms
// it owns with it, the process running on.
LRESULT Application::Dispatch(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CLOSE:
      CloseMainForm();
      return 0;
    default:
      return DefWindowProcW(window_.get(), message, wparam, lparam);
  }
}

void Application::SetTitle(const std::string& title) {
  title_ = title;
  if (window_) SetWindowTextW(window_.get(), Wide(title_).c_str());
}

void Application::ShowOwnWindow(int show_command) {
  // Hiding a window that is not shown must not touch the display: without a
  // window manager the hide waits for an answer that never comes.
  if (show_command == SW_HIDE && !IsWindowVisible(window_.get())) return;
  ShowWindow(window_.get(), show_command);
}

void Application::Run() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  DestroyForms();
}

// A popup menu open at that moment would keep its own loop running, and the
// program with it, until the user closed the menu: it is closed first.
void Application::Terminate() {
  EndMenu();
  PostQuitMessage(0);
}

void Application::CloseMainForm() noexcept {
  if (main_form_) {
    main_form_->Close();  // its errors end at its own window procedure
  } else {
    Terminate();
  }
}

void Application::DestroyForms() {
  while (!forms_.empty()) {
    forms_.back()->Destroy();
    forms_.pop_back();
  }
  main_form_ = nullptr;
}

void Application::HandleException() noexcept {
  try {
    for (const std::string& message : ExceptionMessages()) ShowException(message);
  } catch (...) {
    ShowException(kOutOfMemoryMessage);  // no memory left to list them
  }
}

std::vector<std::string> Application::ExceptionMessages() {
  try {
    throw;
  } catch (const StepErrors& errors) {
    return errors.Messages();
  } catch (...) {
    return {ExceptionMessage()};
  }
}

void Steps::Failed() {
  const std::vector<std::string> failed = Application::ExceptionMessages();
  messages_.insert(messages_.end(), failed.begin(), failed.end());
}

void Steps::Raise() {
  if (!messages_.empty()) throw StepErrors(std::move(messages_));
}

std::string Application::ExceptionMessage() noexcept {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return kOutOfMemoryMessage;
  } catch (const std::exception& e) {
    try {
      return e.what();
    } catch (...) {
      return kOutOfMemoryMessage;  // no memory left to copy the message
    }
  } catch (...) {
    return "";
  }
}

void Application::ShowException(const std::string& message) noexcept {
  if (on_exception) {
    on_exception(message);
    return;
  }
  // Task-modal: the program's windows take no input while the box is up.
  // Topmost, so the box is not hidden behind the always-on-top photo.
  MessageBoxW(nullptr, Wide(ErrorBoxText(message)).c_str(), Wide(title_).c_str(),
              MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST);
}

}  // namespace fenwisp
