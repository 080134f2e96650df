#include "win/label.h"

#include "win/wide.h"

namespace fenwisp {

void Label::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  if (!Handle()) return;
  SetWindowTextW(Handle(), Wide(caption_).c_str());
  Place();
}

void Label::Command(WORD code) {
  if (code == STN_CLICKED && on_click) on_click();
}

// No word wrap (it is one line, and exactly as wide as its text) and no "&"
// prefixes: the text shows as it is.
DWORD Label::Style() const {
  return SS_LEFTNOWORDWRAP | SS_NOPREFIX | (on_click ? SS_NOTIFY : 0);
}

// The text's extent in the label's own font, measured the way the STATIC
// control draws it.
SIZE Label::SizeAt(int) const {
  WindowDc screen;
  SelectGuard select(screen.get(), FontHandle());
  RECT r{0, 0, 0, 0};
  const std::wstring text = Wide(caption_);
  DrawTextW(screen.get(), text.c_str(), static_cast<int>(text.size()), &r,
            DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_LEFT);
  return {r.right - r.left, r.bottom - r.top};
}

}  // namespace fenwisp
