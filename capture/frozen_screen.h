// The frozen screen: one topmost window over every monitor showing the
// picture of the screen taken a moment before, dimmed outside the part
// being chosen, with a cross pointer, the window under the pointer
// outlined, the part's size while dragging, and a magnifier beside the
// pointer with its position and the colour under it.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "capture/capture.h"
#include "win/form.h"

namespace fenwisp {

class TFrozenScreen : public Form {
 public:
  // Ends with the part chosen, or nothing (Escape, a right click); the
  // window is still there then, for the caller to destroy. `windows` are
  // the visible top-level windows as the picture shows them, front to back.
  using Ended = std::function<void(const std::optional<CaptureRect>& chosen)>;
  TFrozenScreen(const FrozenPicture& picture, std::vector<CaptureRect> windows, Ended ended);

  // Shows the window over the whole virtual screen, in front, with the
  // keyboard.
  void Cover();

 protected:
  LRESULT Dispatch(UINT message, WPARAM wparam, LPARAM lparam) override;
  void CreateComponents() override;
  void FormPaint(HDC dc) override;
  void FormMouseDown(MouseButton button, ShiftState shift, int x, int y) override;
  void FormMouseMove(ShiftState shift, int x, int y) override;
  void FormMouseUp(MouseButton button, ShiftState shift, int x, int y) override;
  void FormKeyDown(UINT key, ShiftState shift) override;
  void FormClose() override;

 private:
  // What the overlay shows, in screen pixels.
  struct Overlay {
    std::optional<CaptureRect> bright;  // the part being chosen, not dimmed, outlined
    std::optional<CaptureRect> label;   // its size, while dragging
    CaptureRect magnifier;
  };
  Overlay OverlayNow() const;
  // The pointer is at `screen`: the overlay follows, and what changed of
  // it is drawn again.
  void PointerAt(CapturePoint screen);
  void InvalidateChange(const Overlay& before, const Overlay& after);
  void DrawMagnifierPixels();
  void PaintOverlay(HDC dc) const;
  void End(const std::optional<CaptureRect>& chosen);
  CaptureRect ToClient(const CaptureRect& r) const;

  const FrozenPicture& picture_;
  std::vector<CaptureRect> windows_;
  Ended ended_;
  bool ended_once_ = false;
  CapturePoint pointer_;
  std::optional<CapturePoint> press_;
  std::optional<CaptureRect> window_at_press_;
  bool dragging_ = false;
  Overlay overlay_;
  int dpi_ = 96;
  int outline_ = 2;
  int zoom_ = 8;
  int magnifier_side_ = 120;
  int text_height_ = 16;
  // One band of the window's rows at a time is composed here, then shown.
  UniqueBitmap band_;
  std::uint32_t* band_pixels_ = nullptr;
  UniqueMemoryDc band_dc_;
  UniqueBitmap magnifier_;
  std::uint32_t* magnifier_pixels_ = nullptr;
  UniqueMemoryDc magnifier_dc_;
  UniqueFont font_;
};

}  // namespace fenwisp
