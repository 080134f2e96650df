// A push button (a BUTTON control). The default button is the one Enter
// presses; a button with a modal result closes its modally shown form with
// that result when pressed.
#pragma once

#include <functional>
#include <string>

#include "win/control.h"

namespace fenwisp {

// The results a modally shown form returns (those of Windows' dialog boxes).
inline constexpr int kModalNone = 0;
inline constexpr int kModalOk = IDOK;          // 1
inline constexpr int kModalCancel = IDCANCEL;  // 2: closed by its close button

class Button : public Control {
 public:
  explicit Button(std::string caption = {}) : caption_(std::move(caption)) {}

  const std::string& Caption() const { return caption_; }
  bool default_button = false;
  int modal_result = kModalNone;
  std::function<void()> on_click;

  void Command(WORD code) override;
  bool TakesFocus() const override { return true; }
  bool IsDefault() const override { return default_button; }

 protected:
  const wchar_t* ClassName() const override { return L"BUTTON"; }
  DWORD Style() const override;
  std::string Text() const override { return caption_; }

 private:
  std::string caption_;
};

}  // namespace fenwisp
