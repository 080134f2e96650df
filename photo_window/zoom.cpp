// The photo's scale: the wheel and the 表示倍率 submenu, and showing a
// picture at the scale: resampled, with per-pixel alpha, or, at 100 % and
// for an animation enlarged by a whole factor, through the colour key.
#include <windowsx.h>

#include "core/error.h"
#include "core/key_colour.h"
#include "photo_window/constants.h"
#include "win/dib.h"
#include "photo_window/main_form.h"

namespace fenwisp {

namespace {

// Opacity of a resampled picture's pixels: its own alpha, premultiplied.
bool HasAlpha(const Bitmap& picture, bool keyed) { return picture.Transparent() || keyed; }

// The side of the block each photo pixel becomes at `percent`: 1 at 100 %,
// n at n00 %; 0 where pixels do not become whole blocks (shrinking, 150 %).
int BlockSide(int percent) {
  return percent >= kNaturalScale && percent % kNaturalScale == 0 ? percent / kNaturalScale : 0;
}

}  // namespace

void TMainForm::SetScalePercent(int percent) {
  scale_percent_ = percent;
  for (MenuItem* choice : MnuScale.items) choice->checked = choice->tag == percent;
}

// Each way sets shown_ (and frame_block_, the way an animation's next
// frames take) only once its picture is made: a picture that cannot be made
// raises its error with the window showing what it showed, in the way it
// showed it, so an animation goes on playing there.
void TMainForm::ShowPicture(const Bitmap& picture) {
  const ScreenPoint origin{Left(), Top()};
  if (picture.Empty()) {
    EndPartView(origin);
    ShowNoPicture(picture);
    return;
  }
  SetScalePercent(FittingScale(scale_percent_, picture.Width(), picture.Height()));
  const ShownSize size = ScaledSize(picture.Width(), picture.Height(), scale_percent_);
  // Larger than the monitors can show: the window takes the part that can
  // be seen. Otherwise the window is the whole photo, at its place.
  if (const auto part = VisiblePart(RectAt(origin, size.width, size.height), monitors_())) {
    ShowPart(picture, origin, size, *part);
    return;
  }
  EndPartView(origin);
  const int block = BlockSide(scale_percent_);
  if (picture.Animation() && TransparentColor() && block > 0) {
    ShowKeyedAnimation(picture, size, block);
  } else if (scale_percent_ == kNaturalScale) {
    ShowNaturalSize(picture);
  } else {
    ShowResampled(picture, size);
  }
}

void TMainForm::EndPartView(const ScreenPoint& origin) {
  if (!view_) return;
  view_.reset();
  PlacePhoto(origin, SWP_NOREDRAW);
}

void TMainForm::ShowNoPicture(const Bitmap& picture) {
  SetOutlinePicture(nullptr);
  shown_.reset();
  frame_block_ = 0;
  SetClientSize(picture.Width(), picture.Height());
  Invalidate();
}

// An animation's pixels are opaque or transparent, nothing between, and so
// are they enlarged by a whole factor, every pixel an exact block: the
// colour key shows its outline exactly, and a frame is then drawn into the
// window, the part it changed alone: far cheaper than handing the system a
// new picture with alpha at every frame.
void TMainForm::ShowKeyedAnimation(const Bitmap& picture, ShownSize size, int block) {
  std::uint32_t* pixels = nullptr;
  UniqueBitmap keyed = MakeDib32Section(size.width, size.height, pixels);
  if (!keyed || !pixels) throw Error(kNoMemoryToShow);
  SetOutlinePicture(nullptr);
  shown_ = std::move(keyed);
  shown_pixels_ = pixels;
  shown_alpha_ = false;
  frame_block_ = block;
  // One without transparency of its own shows its corner colour's pixels
  // see-through, as a still picture does.
  if (!picture.Transparent()) frame_key_ = PixelOfColor(picture.KeyColour());
  SetClientSize(size.width, size.height);
  PaintKeyedFrame(true);
  SetTransparentColorValue(ColorOfPixel(frame_key_));
}

// The picture itself, as it always was. A picture with transparency of its
// own shows that outline while the key is on. Any other (every bitmap, a
// JPEG, a PNG that is opaque all over) takes its corner colour as the key:
// the corner as the display holds it, so on a display with fewer colours
// every colour mapped to the same value is see-through too.
void TMainForm::ShowNaturalSize(const Bitmap& picture) {
  SetOutlinePicture(picture.Transparent() ? picture.Handle() : nullptr);
  shown_.reset();
  frame_block_ = 0;
  SetClientSize(picture.Width(), picture.Height());
  if (!picture.Transparent()) SetTransparentColorValue(picture.KeyColour());
  Invalidate();
}

// The key colour becomes transparency before resampling, so the edges of
// the outline blend instead of keeping a fringe of it, and the window shows
// the result pixel by pixel, as it shows a cut-out. An animation's canvas
// is resampled so too, and again at every frame (ShowPhotoFrame): shrunk or
// smoothed, its edges are soft, which a key cannot show.
void TMainForm::ShowResampled(const Bitmap& picture, ShownSize size) {
  UniqueBitmap scaled = picture.Resampled(size.width, size.height, TransparentColor(),
                                          picture.KeyColour());
  if (!scaled) throw Error(kNoMemoryToShow);
  SetClientSize(size.width, size.height);
  SetOutlinePicture(scaled.get());
  shown_ = std::move(scaled);
  shown_pixels_ = nullptr;
  shown_alpha_ = HasAlpha(picture, TransparentColor());
  frame_block_ = 0;
  Invalidate();
}

// The animation's canvas through the colour key, each pixel a block of
// frame_block_ on a side, painted in the key colour where it is
// transparent: the whole of it, or only what the last frame changed. A key
// that a frame has drawn with gives way to a free one, unless the key is
// the corner colour of an animation without transparency of its own,
// whose pixels of that colour are meant to be see-through.
void TMainForm::PaintKeyedFrame(bool whole) {
  const GifAnimation& animation = *Photo.Animation();
  const int width = animation.Width();
  const int block = frame_block_;
  const gif::Composer::Rect all{0, 0, width, animation.Height()};
  gif::Composer::Rect part = whole ? all : animation.Changed();
  if (part.Empty()) return;
  if (!PaintKeyedBlocks(animation.Pixels(), width, part, block, shown_pixels_, frame_key_) &&
      Photo.Transparent()) {
    const std::size_t count = static_cast<std::size_t>(width) * animation.Height();
    frame_key_ = FreeKeyColour(animation.Pixels(), count, frame_key_);
    PaintKeyedBlocks(animation.Pixels(), width, all, block, shown_pixels_, frame_key_);
    SetTransparentColorValue(ColorOfPixel(frame_key_));
    part = all;
  }
  // Drawn at once, the changed part alone, rather than through a repaint
  // of the window: no paint message, no update region to keep.
  const WindowDc dc(Handle());
  if (!dc) return;
  UniqueMemoryDc source(CreateCompatibleDC(dc.get()));
  SelectGuard select(source.get(), shown_.get());
  BitBlt(dc.get(), part.left * block, part.top * block, (part.right - part.left) * block,
         (part.bottom - part.top) * block, source.get(), part.left * block, part.top * block, SRCCOPY);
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
  // The window's own size: the picture shown may be a part of the photo.
  const int w = Form::ClientWidth(), h = Form::ClientHeight();
  if (shown_alpha_) {
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(dc, 0, 0, w, h, source.get(), 0, 0, w, h, blend);
  } else {
    BitBlt(dc, 0, 0, w, h, source.get(), 0, 0, SRCCOPY);
  }
}

void TMainForm::Zoom(int percent, POINT anchor) {
  ShowAtScale(percent, anchor);
  host_.Happened(*this, PhotoEvent::kSettingsChanged);
}

void TMainForm::ShowAtScale(int percent, POINT anchor) {
  const int old_width = ClientWidth(), old_height = ClientHeight();
  const ShownSize size = ScaledSize(Photo.Width(), Photo.Height(), percent);
  const bool centre = anchor.x < 0;
  const int left = centre ? CentredEdge(Left(), old_width, size.width)
                          : AnchoredEdge(Left(), anchor.x, old_width, size.width);
  const int top = centre ? CentredEdge(Top(), old_height, size.height)
                         : AnchoredEdge(Top(), anchor.y, old_height, size.height);
  SetScalePercent(percent);
  host_.Happened(*this, PhotoEvent::kTouched);
  // Moved first, without drawing: the picture then arrives in its place. A
  // photo that comes to show a part of itself is not moved at all: the
  // part's picture moves the window with it.
  if (!view_ && VisiblePart(RectAt({left, top}, size.width, size.height), monitors_())) {
    RECT window;
    GetWindowRect(Handle(), &window);
    view_ = PhotoView{{left, top}, size, {window.left, window.top, window.right, window.bottom}};
  }
  PlacePhoto({left, top}, SWP_NOREDRAW);
  ShowPicture(Photo);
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
// Notches that came while the last step was drawn wait in the queue: they
// are taken with this one into one step, around the pointer's latest place.
// The settings are written once the wheel has rested (WheelRested).
void TMainForm::FormMouseWheel(int delta, ShiftState shift, int screen_x, int screen_y) {
  POINT screen{screen_x, screen_y};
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
  int notches = wheel_.Add(delta);
  MSG queued;
  while (PeekMessageW(&queued, Handle(), WM_MOUSEWHEEL, WM_MOUSEWHEEL, PM_NOREMOVE)) {
    const POINT at{GET_X_LPARAM(queued.lParam), GET_Y_LPARAM(queued.lParam)};
    // One off the photo is left to go on to the window under it.
    if (!PtInRect(&window, at)) break;
    PeekMessageW(&queued, Handle(), WM_MOUSEWHEEL, WM_MOUSEWHEEL, PM_REMOVE);
    notches += wheel_.Add(GET_WHEEL_DELTA_WPARAM(queued.wParam));
    screen = at;
  }
  if (notches == 0 || Photo.Empty()) return;
  const int scale = SteppedScale(scale_percent_, notches, Photo.Width(), Photo.Height());
  if (scale == scale_percent_) return;
  // The anchor is in the photo's pixels: the window may show a part of it.
  ShowAtScale(scale, POINT{screen.x - Left(), screen.y - Top()});
  SetTimer(Handle(), kWheelRestTimer, kWheelRestMs, nullptr);
}

// A second without a notch: the scale the wheel came to is written down
// (a step taken since by another command has been written with it).
void TMainForm::WheelRested() {
  KillTimer(Handle(), kWheelRestTimer);
  host_.Happened(*this, PhotoEvent::kSettingsChanged);
}

}  // namespace fenwisp
