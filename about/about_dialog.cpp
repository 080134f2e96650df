#include "about/about_dialog.h"

#include "about/version.h"
#include "win/shell.h"

namespace fenwisp {

namespace {

// The notice line: what the program is.
constexpr char kNotice[] = "写真をデスクトップに飾る道具です";

constexpr COLORREF kLinkColor = RGB(0, 0, 255);

FormDesign AboutDialogDesign() {
  FormDesign d;
  d.caption = "バージョン情報";
  d.border = BorderStyle::kDialog;
  d.stay_on_top = true;
  d.client_width = 242;
  d.client_height = 130;
  d.position = FormPosition::kScreenCenter;
  d.scaled = true;
  d.background = COLOR_BTNFACE;
  d.font = {"ＭＳ Ｐゴシック", -12, SHIFTJIS_CHARSET};
  return d;
}

}  // namespace

TAboutDialog::TAboutDialog(std::string program_path)
    : Form(AboutDialogDesign()), program_path_(std::move(program_path)) {
  Label6.SetCaption(kNotice);

  Font title = Design().font;
  title.height = -15;
  Label1.font = title;

  Font link = Design().font;
  link.underline = true;
  link.color = kLinkColor;
  Label3.font = link;
  Label3.cursor = IDC_HAND;
  Label3.on_click = [this] { Label3Click(); };

  Button1.default_button = true;
  Button1.modal_result = kModalOk;

  // The layout in design units (96 DPI), in tab order. Labels keep only
  // their corner and take the size of their text; the sizes here are those
  // of the design texts.
  const struct {
    Control* control;
    DesignRect at;
  } layout[] = {
      {&Label1, {8, 13, 71, 15}},   {&LblVersion, {80, 16, 73, 12}},
      {&Label6, {8, 40, 188, 12}},  {&Label2, {8, 64, 84, 12}},
      {&Label3, {96, 64, 92, 12}},  {&Label4, {192, 64, 12, 12}},
      {&Bevel2, {8, 88, 225, 9}},   {&Button1, {160, 98, 75, 25}},
  };
  for (const auto& place : layout) {
    place.control->bounds = place.at;
    AddControl(*place.control);
  }
}

LRESULT TAboutDialog::Dispatch(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SHOWWINDOW:
      Showing(wparam != FALSE);
      break;
    default:
      break;
  }
  return Form::Dispatch(message, wparam, lparam);
}

// WM_SHOWWINDOW comes before the box shows: the first time, its version
// label is filled in while it is still hidden.
void TAboutDialog::Showing(bool shown) {
  if (shown && !version_read_) ReadVersion();
}

// Read once: the box shows the same version each time it opens.
void TAboutDialog::ReadVersion() {
  version_read_ = true;
  LblVersion.SetCaption("Version " + GetShortVersionText(program_path_) + " [" +
                        GetFileVersionText(program_path_) + "]");
}

void TAboutDialog::Label3Click() { OpenItem(GetWebPageAddress(program_path_)); }

}  // namespace fenwisp
