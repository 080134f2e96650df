/*
 * Passes a click first to the form as its modal result, then to the handler, which runs last.
 */
#include "win/button.h"

#include "win/form.h"

namespace fenwisp {

void Button::Command(WORD code) {
  // Other notification codes are ignored.
  if (code != BN_CLICKED) return;
  if (modal_result != kModalNone) form_->SetModalResult(modal_result);
  if (on_click) on_click();
}

DWORD Button::Style() const {
  return WS_TABSTOP | (default_button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

}  // namespace fenwisp
