// The photo's scale: the wheel and the 表示倍率 submenu, and showing a
// picture at the scale (resampled, with per-pixel alpha) or, at 100 %, as
// it is.
#include "core/error.h"
#include "core/key_colour.h"
#include "win/dib.h"
#include "photo_window/main_form.h"
#include "program/program.h"

namespace fenwisp {

namespace {

// Opacity of a resampled picture's pixels: its own alpha, premultiplied.
bool HasAlpha(const Bitmap& picture, bool keyed) { return picture.Transparent() || keyed; }

}  // namespace

void TMainForm::SetScalePercent(int percent) {
  scale_percent_ = percent;
  for (MenuItem* choice : MnuScale.items) choice->checked = choice->tag == percent;
}

void TMainForm::ShowPicture(const Bitmap& picture) {
  if (picture.Empty()) {
    SetOutlinePicture(nullptr);
    shown_.reset();
    SetClientSize(picture.Width(), picture.Height());
    Invalidate();
    return;
  }
  SetScalePercent(FittingScale(scale_percent_, picture.Width(), picture.Height()));
  if (scale_percent_ == kNaturalScale && picture.Animation() && TransparentColor()) {
    // An animation's pixels are opaque or transparent, nothing between, so
    // the colour key shows its outline exactly, and a frame is then drawn
    // into the window: far cheaper than handing the system a new picture
    // with alpha at every frame.
    SetOutlinePicture(nullptr);
    shown_ = MakeDib32Section(picture.Width(), picture.Height(), shown_pixels_);
    if (!shown_) throw Error("メモリが不足しているため画像を表示できません");
    shown_alpha_ = false;
    SetClientSize(picture.Width(), picture.Height());
    PaintKeyedFrame(true);
    SetTransparentColorValue(RGB(frame_key_ >> 16 & 0xFF, frame_key_ >> 8 & 0xFF, frame_key_ & 0xFF));
    return;
  }
  if (scale_percent_ == kNaturalScale) {
    // The picture itself, as it always was. A picture with transparency of
    // its own shows that outline while the key is on. Any other (every
    // bitmap, a JPEG, a PNG that is opaque all over) takes its corner
    // colour as the key: the corner as the display holds it, so on a
    // display with fewer colours every colour mapped to the same value is
    // see-through too.
    SetOutlinePicture(picture.Transparent() ? picture.Handle() : nullptr);
    shown_.reset();
    SetClientSize(picture.Width(), picture.Height());
    if (!picture.Transparent()) SetTransparentColorValue(picture.Pixel(0, 0));
    Invalidate();
    return;
  }
  // The key colour becomes transparency before resampling, so the edges
  // of the outline blend instead of keeping a fringe of it, and the window
  // shows the result pixel by pixel, as it shows a cut-out.
  const ShownSize size = ScaledSize(picture.Width(), picture.Height(), scale_percent_);
  UniqueBitmap scaled = picture.Resampled(size.width, size.height, TransparentColor(),
                                          picture.Pixel(0, 0));
  if (!scaled) throw Error("メモリが不足しているため画像を表示できません");
  SetClientSize(size.width, size.height);
  SetOutlinePicture(scaled.get());
  shown_ = std::move(scaled);
  shown_alpha_ = HasAlpha(picture, TransparentColor());
  Invalidate();
}

// The animation's canvas at 100 %, painted in the key colour where it is
// transparent: the whole of it, or only what the last frame changed. A key
// that a frame has drawn with gives way to a free one.
void TMainForm::PaintKeyedFrame(bool whole) {
  const GifAnimation& animation = *Photo.Animation();
  const int width = animation.Width();
  const gif::Composer::Rect all{0, 0, width, animation.Height()};
  gif::Composer::Rect part = whole ? all : animation.Changed();
  if (part.Empty()) return;
  bool key_free = true;
  for (int y = part.top; y < part.bottom; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * width + part.left;
    key_free &= PaintKeyed(animation.Pixels() + at, shown_pixels_ + at,
                           static_cast<std::size_t>(part.right - part.left), frame_key_);
  }
  if (!key_free) {
    const std::size_t count = static_cast<std::size_t>(width) * animation.Height();
    frame_key_ = FreeKeyColour(animation.Pixels(), count, frame_key_);
    PaintKeyed(animation.Pixels(), shown_pixels_, count, frame_key_);
    SetTransparentColorValue(RGB(frame_key_ >> 16 & 0xFF, frame_key_ >> 8 & 0xFF, frame_key_ & 0xFF));
    part = all;
  }
  // Drawn at once, the changed part alone, rather than through a repaint
  // of the window: no paint message, no update region to keep.
  const HDC dc = GetDC(Handle());
  if (!dc) return;
  UniqueMemoryDc source(CreateCompatibleDC(dc));
  SelectGuard select(source.get(), shown_.get());
  BitBlt(dc, part.left, part.top, part.right - part.left, part.bottom - part.top, source.get(), part.left,
         part.top, SRCCOPY);
  ReleaseDC(Handle(), dc);
}

// Painted only while the window is not showing a picture of its own (the
// key is off, or the key colour is used at 100 %): over the background
// colour, a transparent picture blends with it.
void TMainForm::FormPaint(HDC dc) {
  if (!shown_) {
    Photo.Draw(dc, 0, 0);
    return;
  }
  UniqueMemoryDc source(CreateCompatibleDC(dc));
  SelectGuard select(source.get(), shown_.get());
  const int w = ClientWidth(), h = ClientHeight();
  if (shown_alpha_) {
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(dc, 0, 0, w, h, source.get(), 0, 0, w, h, blend);
  } else {
    BitBlt(dc, 0, 0, w, h, source.get(), 0, 0, SRCCOPY);
  }
}

void TMainForm::Zoom(int percent, POINT anchor) {
  const int old_width = ClientWidth(), old_height = ClientHeight();
  const ShownSize size = ScaledSize(Photo.Width(), Photo.Height(), percent);
  const bool centre = anchor.x < 0;
  const int left = centre ? CentredEdge(Left(), old_width, size.width)
                          : AnchoredEdge(Left(), anchor.x, old_width, size.width);
  const int top = centre ? CentredEdge(Top(), old_height, size.height)
                         : AnchoredEdge(Top(), anchor.y, old_height, size.height);
  SetScalePercent(percent);
  program_.SetCurrentPhoto(*this);
  // Moved first, without drawing: the picture then arrives in its place.
  SetWindowPos(Handle(), nullptr, left, top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  ShowPicture(Photo);
  SaveSettings();
}

// The centre stays where it is. A choice too large for the limits is not
// taken.
void TMainForm::MnuScaleClick(const MenuItem& sender) {
  if (Photo.Empty() || sender.tag == scale_percent_) return;
  if (!ScaleFits(Photo.Width(), Photo.Height(), sender.tag)) {
    MessageBeep(MB_OK);
    return;
  }
  Zoom(sender.tag, kKeepCentre);
}

// The wheel reaches the window with the focus wherever the pointer is:
// only over the photo does it zoom. Elsewhere, and always while the photo
// lets the mouse through, it goes on to the window under the pointer.
void TMainForm::FormMouseWheel(int delta, ShiftState shift, int screen_x, int screen_y) {
  const POINT screen{screen_x, screen_y};
  RECT window;
  GetWindowRect(Handle(), &window);
  if (ClickThrough() || !PtInRect(&window, screen)) {
    const HWND under = WindowFromPoint(screen);
    if (under && under != Handle()) {
      PostMessageW(under, WM_MOUSEWHEEL, MAKEWPARAM(shift, static_cast<WORD>(static_cast<short>(delta))),
                   MAKELPARAM(screen_x, screen_y));
    }
    return;
  }
  const int notches = wheel_.Add(delta);
  if (notches == 0 || Photo.Empty()) return;
  const int scale = SteppedScale(scale_percent_, notches, Photo.Width(), Photo.Height());
  if (scale != scale_percent_) Zoom(scale, POINT{screen_x - window.left, screen_y - window.top});
}

}  // namespace fenwisp
