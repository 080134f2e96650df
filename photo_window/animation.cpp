// The photo's animation: an animated GIF plays frame by frame, each frame
// decoded and composed when it is due, on one timer of the window's that
// runs only while the photo is on screen and not stopped from its menu.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "photo_window/animation_rules.h"
#include "photo_window/constants.h"
#include "photo_window/main_form.h"

namespace fenwisp {

namespace {

std::int64_t Now() { return static_cast<std::int64_t>(GetTickCount64()); }

}  // namespace

// A new photo: its animation starts from its first frame, which the load has
// composed; any other photo has none.
void TMainForm::StartAnimation() {
  animation_clock_.reset();
  if (const GifAnimation* animation = Photo.Animation()) {
    animation_clock_ = std::make_unique<AnimationClock>(animation->FrameCount(), animation->LoopCount());
    animation_clock_->Start(Now(), FrameDelayMs(animation->DelayHundredths()));
  }
  PlayAnimation(Visible());
}

// The timer runs while there is a frame to come, the photo is on screen and
// the animation is not stopped; otherwise the frame shown keeps the time it
// has left. Given whether the photo is (or is about to be) on screen.
void TMainForm::PlayAnimation(bool on_screen) {
  const std::int64_t now = Now();
  const bool run = animation_clock_ && animation_clock_->NextFrame() >= 0 && !animation_stopped_ && on_screen;
  if (!run) {
    if (animation_clock_) animation_clock_->Pause(now);
    KillTimer(Handle(), kAnimationTimer);
    return;
  }
  animation_clock_->Resume(now);
  SetTimer(Handle(), kAnimationTimer,
           static_cast<UINT>(std::max<int>(animation_clock_->Wait(now), USER_TIMER_MINIMUM)), nullptr);
}

// The next frame is due (or nearly: timers round to the system's tick).
// A frame that cannot be read or shown (memory ran out for it) ends the
// animation on the last good one, quietly, as a browser leaves a broken
// animation: the photo is still there, and nothing the user did caused
// it, while an error box from the timer would come unasked, over whatever
// the user is working in, and again at every frame or loop. What a user's
// own command cannot do (a zoom, a new photo) that command reports.
void TMainForm::WMTimer(UINT_PTR id) {
  if (id != kAnimationTimer) return;
  GifAnimation* animation = Photo.Animation();
  const int next = animation_clock_ ? animation_clock_->NextFrame() : -1;
  if (!animation || next < 0 || animation_stopped_) {
    KillTimer(Handle(), kAnimationTimer);
    return;
  }
  if (animation_clock_->Wait(Now()) > 0) {
    PlayAnimation(true);
    return;
  }
  bool shown = false;
  try {
    shown = animation->DrawFrame(next) && ShowPhotoFrame();
  } catch (const std::bad_alloc&) {
    shown = false;  // the frame's buffers
  }
  if (!shown) {
    animation_clock_->End();
    KillTimer(Handle(), kAnimationTimer);
    return;
  }
  animation_clock_->Advance(Now(), FrameDelayMs(animation->DelayHundredths()));
  PlayAnimation(true);
}

// The one step that puts the canvas's new pixels on screen, the way
// ShowPicture chose for the scale: through the colour key (at 100 %, or
// enlarged by a whole factor, while the key is on), resampled into the
// picture the window shows (any other scale), or, at 100 % with the key
// off, painted over the window's colour. Only what the frame changed is
// drawn again and handed to the system: the rest of the picture shown is
// the frame before's, the same pixels. False when it cannot be shown:
// also when the picture shown is not the one this canvas was shown in
// (a new photo that could not be shown at the scale).
bool TMainForm::ShowPhotoFrame() {
  const GifAnimation& animation = *Photo.Animation();
  if (!shown_) {
    const gif::Composer::Rect changed = animation.Changed();
    if (!changed.Empty()) PictureChanged(RECT{changed.left, changed.top, changed.right, changed.bottom});
    return true;
  }
  DIBSECTION shown{};
  if (GetObjectW(shown_.get(), sizeof shown, &shown) != sizeof shown || !shown.dsBm.bmBits) return false;
  const int width = shown.dsBm.bmWidth, height = std::abs(shown.dsBm.bmHeight);
  if (!view_ && frame_block_ > 0) {
    if (width != animation.Width() * frame_block_ || height != animation.Height() * frame_block_) return false;
    PaintKeyedFrame(false);
    return true;
  }
  // The window shows the photo at its scale, or the part of it on screen.
  const ShownSize size = view_ ? view_->size : ShownSize{width, height};
  const ScreenRect part = view_ ? ShownPart() : ScreenRect{0, 0, width, height};
  if (width != part.right - part.left || height != part.bottom - part.top) return false;
  return ShowResampledChange(static_cast<std::uint32_t*>(shown.dsBm.bmBits), size, part);
}

// What the frame changed, resampled into the picture the window shows
// (`part` of the photo at `size`, its pixels `shown`) and handed over.
bool TMainForm::ShowResampledChange(std::uint32_t* shown, ShownSize size, const ScreenRect& part) {
  resample::Part change =
      ResampledChange(Photo.Width(), Photo.Height(), size.width, size.height, Photo.Animation()->Changed());
  change = {std::max(change.left, part.left), std::max(change.top, part.top), std::min(change.right, part.right),
            std::min(change.bottom, part.bottom)};
  if (change.left >= change.right || change.top >= change.bottom) return true;
  const int width = part.right - part.left;
  std::uint32_t* at = shown + static_cast<std::ptrdiff_t>(change.top - part.top) * width + (change.left - part.left);
  if (!Photo.ResamplePartInto(at, size.width, size.height, change, TransparentColor(), Photo.KeyColour(), false,
                              width)) {
    return false;
  }
  // A change of the whole picture goes as a whole: a part handed over costs
  // the system a copy of what it keeps.
  const bool whole = change.left == part.left && change.top == part.top && change.right == part.right &&
                     change.bottom == part.bottom;
  if (whole) {
    PictureChanged();
  } else {
    PictureChanged(RECT{change.left - part.left, change.top - part.top, change.right - part.left,
                        change.bottom - part.top});
  }
  return true;
}

void TMainForm::WMShowWindow(bool shown) { PlayAnimation(shown); }

// The item has already toggled its own mark.
void TMainForm::MnuStopAnimationClick() {
  animation_stopped_ = MnuStopAnimation.checked;
  PlayAnimation(Visible());
  host_.Happened(*this, PhotoEvent::kSettingsChanged);
}

}  // namespace fenwisp
