#include "photo_window/main_form.h"

#include <iterator>

#include "photo_window/constants.h"
#include "photo_window/photo_rules.h"
#include "win/application.h"
#include "win/shell.h"

namespace fenwisp {

namespace {

FormDesign MainFormDesign() {
  FormDesign d;
  d.caption = "MainForm";
  d.border = BorderStyle::kNone;
  d.stay_on_top = true;
  d.client_width = 449;
  d.client_height = 397;
  d.background = COLOR_BTNFACE;
  d.cursor = IDC_HAND;
  d.color_key = true;
  d.key_color = RGB(0, 0, 0);
  d.visible = true;
  d.font = {"ＭＳ Ｐゴシック", -12, SHIFTJIS_CHARSET};
  return d;
}

}  // namespace

TMainForm::TMainForm(std::string program_path, SingleInstance* instance)
    : Form(MainFormDesign()), program_path_(std::move(program_path)), instance_(instance) {
  MnuChangePhoto.caption = "画像の変更(&C)";
  MnuChangePhoto.on_click = [this](MenuItem&) { MnuChangePhotoClick(); };
  MnuTransparent.caption = "背景の透過(&T)";
  MnuTransparent.auto_check = true;
  MnuTransparent.checked = true;
  MnuTransparent.on_click = [this](MenuItem&) { MnuTransparentClick(); };
  MnuHide.caption = kCaptionHide;
  MnuHide.on_click = [this](MenuItem&) { MnuHideClick(); };
  MnuOpacity.caption = "不透明度(&O)";
  // One radio item per choice the settings accept, captioned "75%(&7)": the
  // percent, its first digit the access key.
  for (std::size_t i = 0; i < std::size(kOpacityChoices); ++i) {
    const int percent = kOpacityChoices[i];
    const std::string digits = std::to_string(percent);
    MenuItem& item = MnuOpacityChoice[i];
    item.caption = digits + "%(&" + digits.front() + ")";
    item.radio = true;
    item.checked = percent == opacity_percent_;
    item.tag = percent;
    item.on_click = [this](MenuItem& sender) { MnuOpacityClick(sender); };
    MnuOpacity.items.push_back(&item);
  }
  MnuScale.caption = "表示倍率(&Z)";
  for (std::size_t i = 0; i < MnuScales.size(); ++i) {
    MenuItem& choice = MnuScales[i];
    choice.caption = std::to_string(kScaleChoices[i]) + "%";
    choice.radio = true;
    choice.checked = kScaleChoices[i] == scale_percent_;
    choice.tag = kScaleChoices[i];
    choice.on_click = [this](MenuItem& sender) { MnuScaleClick(sender); };
    MnuScale.items.push_back(&choice);
  }
  MnuClickThrough.caption = "マウスを透過(&M)";
  MnuClickThrough.auto_check = true;
  MnuClickThrough.on_click = [this](MenuItem&) { MnuClickThroughClick(); };
  MnuStartup.caption = "スタートアップに登録(&S)";
  MnuStartup.auto_check = true;
  MnuStartup.on_click = [this](MenuItem&) { MnuStartupClick(); };
  MnuBackOnScreen.caption = "画面内に戻す(&R)";
  MnuBackOnScreen.on_click = [this](MenuItem&) { MnuBackOnScreenClick(); };
  MnuStopAnimation.caption = "アニメーションを止める(&P)";
  MnuStopAnimation.auto_check = true;
  MnuStopAnimation.on_click = [this](MenuItem&) { MnuStopAnimationClick(); };
  MnuAbout.caption = "Fenwispについて(&A)";
  MnuHomePage.caption = "ホームページ(&H)";
  MnuHomePage.on_click = [this](MenuItem&) { MnuHomePageClick(); };
  V1.caption = "バージョン情報(&V)";
  V1.on_click = [this](MenuItem&) { V1Click(); };
  MnuAbout.items = {&MnuHomePage, &V1};
  MnuExit.caption = "終了(&X)";
  MnuExit.on_click = [this](MenuItem&) { MnuExitClick(); };
  PumPopupMenu.Items() = {&MnuChangePhoto,  &MnuTransparent, &MnuHide,         &MnuOpacity,
                          &MnuScale,        &MnuClickThrough, &MnuStartup,    &MnuBackOnScreen,
                          &MnuBar03,        &MnuAbout,       &MnuBar01,        &MnuExit};
  PumPopupMenu.SetImages(&ImlIcons);
  PumPopupMenu.on_popup = [this] { PumPopupMenuPopup(); };
  SetPopupMenu(&PumPopupMenu);

  // The first two choices as they always were, bitmaps the default; the
  // third lists every kind of picture the photo can be.
  OpdPhoto.filter = std::string("ビットマップ|*.bmp|すべてのファイル|*.*|画像ファイル|") + PicturePatterns();
  OpdPhoto.default_ext = ".bmp";
  OpdPhoto.options = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ENABLESIZING;
}

void TMainForm::CreateComponents() {
  // Before FormCreate, whose error boxes may wait for the user: a later
  // start finds the window from now on.
  if (instance_) instance_->Publish(Handle());
  PumPopupMenu.SetOwner(Handle());
  TrayIcon.menu = &PumPopupMenu;
  TrayIcon.on_click = [this] { TrayIconClick(); };
  TrayIcon.on_close = [this] { MnuExitClick(); };
  TrayIcon.Create(Handle(), LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1)),
                  kApplicationTitle);
}

// Each start-up step runs even when an earlier one failed, and every failure
// gets its own error box, in order: a settings file that cannot be written
// must not keep a readable photo from showing.
void TMainForm::FormCreate() {
  // Another program may hold the hot key: then it simply does nothing.
  RegisterHotKey(Handle(), kHotKeyId, MOD_CONTROL | MOD_ALT, VK_RETURN);
  AcceptDroppedFiles(Handle());
  const auto step = [](auto&& run) {
    try {
      run();
    } catch (...) {
      App().HandleException();
    }
  };
  step([this] { LoadSettings(); });
  step([this] { FollowMovedStartupEntry(); });
  step([this] { LoadPhoto(PhotoFileName); });
  step([this] { BuildTempMenu(); });
}

void TMainForm::FormDestroy() {
  TrayIcon.Remove();
  SaveSettings();
}

LRESULT TMainForm::Dispatch(UINT message, WPARAM wparam, LPARAM lparam) {
  // A registered message has no fixed number for the switch.
  if (message == BringForwardMessage() && message != 0) {
    WMBringForward();
    return 0;
  }
  switch (message) {
    case WM_ENDSESSION:
      WMEndSession(wparam != 0);
      return 0;
    case WM_HOTKEY:
      // The hot key reaches the window even while it is disabled (the About
      // box is up): then it does nothing, as the window takes no input.
      if (IsWindowEnabled(Handle())) WMHotKey();
      return 0;
    case WM_DROPFILES:
      WMDropFiles(reinterpret_cast<HDROP>(wparam));
      return 0;
    case WM_DISPLAYCHANGE:
      WMDisplayChange();
      return Form::Dispatch(message, wparam, lparam);
    case WM_TIMER:
      WMTimer(static_cast<UINT_PTR>(wparam));
      return 0;
    case WM_SHOWWINDOW:
      WMShowWindow(wparam != 0);
      return Form::Dispatch(message, wparam, lparam);
    case WM_SETTINGCHANGE:
      WMSettingChange(static_cast<UINT>(wparam));
      return Form::Dispatch(message, wparam, lparam);
    case WM_CAPTURECHANGED:
      WMCaptureChanged();
      return Form::Dispatch(message, wparam, lparam);
    default:
      return Form::Dispatch(message, wparam, lparam);
  }
}

void TMainForm::WMEndSession(bool ending) {
  if (ending) SaveSettings();
}

}  // namespace fenwisp
