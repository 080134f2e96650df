// A label: one line of text on the form's background (a STATIC control).
// It takes the size of its text in its font. With a click handler it
// reports clicks, which is how a link is made: a label with a blue,
// underlined font and the hand pointer.
#pragma once

#include <functional>
#include <string>

#include "win/control.h"

namespace fenwisp {

class Label : public Control {
 public:
  explicit Label(std::string caption = {}) : caption_(std::move(caption)) {}

  const std::string& Caption() const { return caption_; }
  // Changes the text; the label takes the new text's size.
  void SetCaption(std::string caption);

  // Runs when the label is clicked. Set it before the form is made: only a
  // label made with one asks its window for clicks.
  std::function<void()> on_click;

  void Command(WORD code) override;

 protected:
  const wchar_t* ClassName() const override { return L"STATIC"; }
  DWORD Style() const override;
  std::string Text() const override { return caption_; }
  SIZE SizeAt(int dpi) const override;

 private:
  std::string caption_;
};

}  // namespace fenwisp
