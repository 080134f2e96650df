#include "photo_window/main_form.h"

#include <algorithm>
#include <iterator>

#include "photo_window/constants.h"
#include "photo_window/photo_rules.h"
#include "win/application.h"
#include "win/shell.h"

namespace fenwisp {

namespace {

// The first photo shows as soon as its start-up steps are done; the
// others once the program has their pictures.
FormDesign MainFormDesign(bool visible) {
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
  d.visible = visible;
  d.font = {"ＭＳ Ｐゴシック", -12, SHIFTJIS_CHARSET};
  return d;
}

// A photo made with its values is made where they place it (visible once
// made, for the first photo, hidden for another), keyed or not
// as they say; one whose picture is read already also with the picture's
// key and, where the whole picture fits the screen at its natural scale,
// at its size. Each of these the window would otherwise be given once
// made, a round trip to the window manager apiece.
FormDesign PhotoDesign(const PhotoSettings& settings, const Bitmap* picture, bool visible = false) {
  FormDesign d = MainFormDesign(visible);
  d.left = settings.left;
  d.top = settings.top;
  d.color_key = settings.transparent;
  if (!picture || picture->Empty()) return d;
  d.key_color = picture->KeyColour();
  const bool swaps = settings.orientation.SwapsSides();
  const int width = swaps ? picture->Height() : picture->Width();
  const int height = swaps ? picture->Width() : picture->Height();
  if (settings.scale == kNaturalScale && width <= GetSystemMetrics(SM_CXVIRTUALSCREEN) &&
      height <= GetSystemMetrics(SM_CYVIRTUALSCREEN)) {
    d.client_width = width;
    d.client_height = height;
  }
  return d;
}

}  // namespace

TMainForm::TMainForm(PhotoHost& host) : TMainForm(host, MainFormDesign(true)) {}

TMainForm::TMainForm(PhotoHost& host, First, const PhotoSettings& settings, const Bitmap* picture)
    : TMainForm(host, PhotoDesign(settings, picture, true)) {}

// The opacity too is the window's from the start.
TMainForm::TMainForm(PhotoHost& host, const PhotoSettings& settings, const Bitmap* picture)
    : TMainForm(host, PhotoDesign(settings, picture)) {
  initial_ = settings;
  SetOpacityPercent(settings.opacity);
}

TMainForm::TMainForm(PhotoHost& host, const FormDesign& design) : Form(design), host_(host) {
  MakeMenuItems();
  MakeOpacityChoices();
  MakeScaleChoices();
  MakeTurnItems();
  PumPopupMenu.on_popup = [this] { PumPopupMenuPopup(); };
  SetPopupMenu(&PumPopupMenu);
  ArrangeMenu(host_.MenuItems());

  MakePhotoDialog();
}

// The photo menu's items that are one command each.
void TMainForm::MakeMenuItems() {
  MnuChangePhoto.caption = "画像の変更(&C)";
  MnuChangePhoto.on_click = [this](MenuItem&) { MnuChangePhotoClick(); };
  MnuAddPhoto.caption = "写真を追加(&N)...";
  MnuAddPhoto.on_click = [this](MenuItem&) { MnuAddPhotoClick(); };
  MnuPaste.caption = "貼り付け(&E)";
  MnuPaste.on_click = [this](MenuItem&) { MnuPasteClick(); };
  MnuCopy.caption = "コピー(&Y)";
  MnuCopy.on_click = [this](MenuItem&) { MnuCopyClick(); };
  MnuClosePhoto.caption = "この写真を閉じる(&W)";
  MnuClosePhoto.on_click = [this](MenuItem&) { MnuClosePhotoClick(); };
  MnuPhotoList.caption = "写真の一覧(&L)";
  MnuPhotoList.marks_beside_images = true;
  MnuHideOthers.caption = "ほかの写真を隠す(&B)";
  MnuHideOthers.on_click = [this](MenuItem&) { MnuHideOthersClick(); };
  MnuTransparent.caption = "背景の透過(&T)";
  MnuTransparent.auto_check = true;
  MnuTransparent.checked = true;
  MnuTransparent.on_click = [this](MenuItem&) { MnuTransparentClick(); };
  MnuClickThrough.caption = "マウスを透過(&M)";
  MnuClickThrough.auto_check = true;
  MnuClickThrough.on_click = [this](MenuItem&) { MnuClickThroughClick(); };
  MnuBackOnScreen.caption = "画面内に戻す(&R)";
  MnuBackOnScreen.on_click = [this](MenuItem&) { MnuBackOnScreenClick(); };
  MnuLock.caption = "位置を固定(&I)";
  MnuLock.auto_check = true;
  MnuLock.on_click = [this](MenuItem&) { MnuLockClick(); };
  MnuShowWith.caption = "表示するプログラム(&D)";
  MnuShowAlways.caption = "いつでも(&A)";
  MnuShowAlways.radio = true;
  MnuShowAlways.on_click = [this](MenuItem&) { host_.TieChosen(*this, ""); };
  MnuShowWith.items = {&MnuShowAlways};
  MnuStopAnimation.caption = "アニメーションを止める(&P)";
  MnuStopAnimation.auto_check = true;
  MnuStopAnimation.on_click = [this](MenuItem&) { MnuStopAnimationClick(); };
}

void TMainForm::MakeOpacityChoices() {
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
}

void TMainForm::MakeScaleChoices() {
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
}

void TMainForm::MakeTurnItems() {
  MnuTurn.caption = "回転と反転(&G)";
  const struct {
    MenuItem& item;
    const char* caption;
    TurnCommand command;
  } turns[] = {
      {MnuTurnRight, "右に90度回転(&R)", TurnCommand::kRight},
      {MnuTurnLeft, "左に90度回転(&L)", TurnCommand::kLeft},
      {MnuMirrorLeftRight, "左右反転(&H)", TurnCommand::kMirrorLeftRight},
      {MnuMirrorTopBottom, "上下反転(&V)", TurnCommand::kMirrorTopBottom},
  };
  for (const auto& turn : turns) {
    turn.item.caption = turn.caption;
    turn.item.on_click = [this, command = turn.command](MenuItem&) { TurnPhoto(command); };
    MnuTurn.items.push_back(&turn.item);
  }
}

void TMainForm::MakePhotoDialog() {
  // The first two choices as they always were, bitmaps the default; the
  // third lists every kind of picture the photo can be.
  OpdPhoto.filter = std::string("ビットマップ|*.bmp|すべてのファイル|*.*|画像ファイル|") + PicturePatterns();
  OpdPhoto.default_ext = ".bmp";
  OpdPhoto.options = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ENABLESIZING;
}

// The window goes while the whole photo is there.
TMainForm::~TMainForm() { Destroy(); }

void TMainForm::CreateComponents() {
  PumPopupMenu.SetOwner(Handle());
  host_.Happened(*this, PhotoEvent::kWindowMade);
}

// Another photo takes its values; every photo takes dropped files. The
// first photo's creation is where the program's start-up steps run.
void TMainForm::FormCreate() {
  AcceptDroppedFiles(Handle());
  if (initial_) ApplySettings(*initial_);
  host_.Happened(*this, PhotoEvent::kCreated);
}

void TMainForm::FormDestroy() { host_.Happened(*this, PhotoEvent::kDestroyed); }

// Closed from outside (taskkill without /F, a session tool, Alt+F4): the
// program ends, every photo kept. Only "この写真を閉じる" takes a photo away.
void TMainForm::FormClose() { host_.Happened(*this, PhotoEvent::kClosedFromOutside); }

void TMainForm::ArrangeMenu(const ProgramMenuItems& program) {
  PumPopupMenu.SetImages(program.images);
  std::vector<MenuItem*>& items = PumPopupMenu.Items();
  items = program.top;
  items.insert(items.end(), {&MnuChangePhoto, &MnuAddPhoto, &MnuPaste, &MnuCopy, program.capture, &MnuClosePhoto,
                             &MnuPhotoList, &MnuHideOthers, &MnuTransparent, program.hide, &MnuOpacity, &MnuScale,
                             &MnuTurn, &MnuClickThrough, program.startup, program.hide_full_screen,
                             &MnuBackOnScreen, &MnuLock, &MnuShowWith});
  // The stop item only while the photo is animated, below the photo's
  // other commands.
  if (Photo.Animation()) items.push_back(&MnuStopAnimation);
  items.insert(items.end(), {&MnuBar03, program.about, &MnuBar01, program.exit});
  items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
}

LRESULT TMainForm::Dispatch(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case kMsgShowMovedPart:
      RefreshView();
      return 0;
    case WM_DROPFILES:
      host_.FilesDropped(*this, DroppedFiles(reinterpret_cast<HDROP>(wparam)));
      return 0;
    case WM_DISPLAYCHANGE:
      WMDisplayChange();
      return Form::Dispatch(message, wparam, lparam);
    case WM_TIMER: {
      const auto timer = static_cast<UINT_PTR>(wparam);
      if (timer == kWheelRestTimer) {
        WheelRested();
      } else if (timer == kNudgeRestTimer) {
        NudgeRested();
      } else {
        WMTimer(timer);
      }
      return 0;
    }
    case WM_SHOWWINDOW:
      WMShowWindow(wparam != 0);
      return Form::Dispatch(message, wparam, lparam);
    case WM_SETTINGCHANGE:
      WMSettingChange(static_cast<UINT>(wparam));
      return Form::Dispatch(message, wparam, lparam);
    case WM_CAPTURECHANGED:
      WMCaptureChanged();
      return Form::Dispatch(message, wparam, lparam);
    case WM_WINDOWPOSCHANGED:
      WindowMoved(*reinterpret_cast<const WINDOWPOS*>(lparam));
      return Form::Dispatch(message, wparam, lparam);
    case WM_ENTERSIZEMOVE:
      MoveStarting();
      return Form::Dispatch(message, wparam, lparam);
    case WM_MOVING:
      Moving(*reinterpret_cast<RECT*>(lparam));
      return TRUE;
    case WM_EXITSIZEMOVE:
      system_move_.reset();
      // The system's move of a photo the window showed whole may have
      // taken it past what can be seen.
      RefreshView();
      return Form::Dispatch(message, wparam, lparam);
    default:
      return Form::Dispatch(message, wparam, lparam);
  }
}

}  // namespace fenwisp
