/*
 * Makes a control's child window and fits its font, place and colours to the form's design and
 * DPI. Create comes first: it stores the form, which the fallback font and Colors read, and the
 * DPI that Place uses. Rescale then repeats the font and placing steps at a new DPI.
 */
#include "win/control.h"

#include "core/error.h"
#include "win/form.h"
#include "win/wide.h"

namespace fenwisp {

const Font& Control::EffectiveFont() const {
  return font ? *font : form_->Design().font;
}

void Control::Create(Form& form, int id, int dpi) {
  form_ = &form;
  id_ = id;
  dpi_ = dpi;
  if (DrawsText()) font_handle_ = MakeFont(EffectiveFont(), dpi);
  // Made with no size, because SizeAt may depend on the font; Place sets the real bounds last. For
  // a child window the menu argument carries the control's id.
  window_ = CreateWindowExW(0, ClassName(), Wide(Text()).c_str(), WS_CHILD | WS_VISIBLE | Style(), 0, 0,
                            0, 0, form.Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            GetModuleHandleW(nullptr), nullptr);
  if (!window_) throw Error("CreateWindowEx failed");
  if (font_handle_) {
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_handle_.get()), FALSE);
  }
  Place();
}

void Control::Rescale(int dpi) {
  dpi_ = dpi;
  if (DrawsText()) {
    UniqueFont font = MakeFont(EffectiveFont(), dpi);
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    font_handle_ = std::move(font);  // the old one goes once the control has let go of it
  }
  Place();
}

SIZE Control::SizeAt(int dpi) const {
  return {ScaleToDpi(bounds.width, dpi), ScaleToDpi(bounds.height, dpi)};
}

void Control::Place() {
  if (!window_) return;
  const SIZE size = SizeAt(dpi_);
  SetWindowPos(window_, nullptr, ScaleToDpi(bounds.left, dpi_), ScaleToDpi(bounds.top, dpi_),
               size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

HBRUSH Control::Colors(HDC dc) const {
  SetTextColor(dc, TextColor(EffectiveFont()));
  const int background = form_->Design().background;
  // Matches the returned brush, so the text's own background does not stand out from the
  // control's.
  SetBkColor(dc, GetSysColor(background));
  return GetSysColorBrush(background);
}

}  // namespace fenwisp
