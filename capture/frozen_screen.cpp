// The frozen screen's window: the choice of a part and its drawing. Each
// paint composes the window's rows a band at a time from the frozen
// picture (dimmed outside the part) with the overlay drawn on the band, so
// nothing flickers and no second picture of the screen is held.
#include "capture/frozen_screen.h"

#include <algorithm>
#include <cstdio>

#include "core/band.h"
#include "core/error.h"
#include "win/dib.h"
#include "win/font.h"
#include "win/wide.h"

namespace fenwisp {

namespace {

constexpr char kCaption[] = "画面の切り取り";
constexpr char kNoMemoryToCapture[] = "メモリが不足しているため画面を切り取れません";
// The overlay's design, for 96 DPI.
constexpr int kOutline = 2;
constexpr int kZoom = 8;
// Odd, so that the pointer's pixel is the middle one, with 15 / 2 = 7 pixels on either side.
constexpr int kMagnifiedPixels = 15;  // a side of the magnifier, in screen pixels
constexpr int kGap = 20;              // between the pointer and the magnifier
constexpr int kTextHeight = 16;
constexpr int kFontHeight = 12;
constexpr COLORREF kOutlineColour = RGB(0, 120, 215);
constexpr COLORREF kBoxColour = RGB(32, 32, 32);
constexpr COLORREF kTextColour = RGB(255, 255, 255);

// Without a border the client area starts at the window's own corner, so a client pixel is the
// same pixel of the picture. Cover, ToClient and the mouse handlers rely on that.
FormDesign FrozenDesign(const CaptureRect& screen) {
  FormDesign d;
  d.caption = kCaption;
  d.border = BorderStyle::kNone;
  d.stay_on_top = true;
  d.client_width = screen.Width();
  d.client_height = screen.Height();
  d.cursor = IDC_CROSS;
  return d;
}

// Half as bright.
inline std::uint32_t Dimmed(std::uint32_t p) { return (p >> 1) & 0x7F7F7F; }

RECT ToRECT(const CaptureRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

CaptureRect Inflated(const CaptureRect& r, int by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

// The monitor under a point, in screen pixels.
CaptureRect MonitorAt(CapturePoint point) {
  MONITORINFO info{};
  // GetMonitorInfoW needs the size set before the call.
  info.cbSize = sizeof info;
  // The nearest monitor is taken when the point lies on none, as in the empty corners that
  // monitors of unequal size leave in the virtual screen.
  GetMonitorInfoW(MonitorFromPoint(POINT{point.x, point.y}, MONITOR_DEFAULTTONEAREST), &info);
  return {info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right, info.rcMonitor.bottom};
}

}  // namespace

TFrozenScreen::TFrozenScreen(const FrozenPicture& picture, std::vector<CaptureRect> windows, Ended ended)
    : Form(FrozenDesign(picture.screen)), picture_(picture), windows_(std::move(windows)), ended_(std::move(ended)) {}

// The overlay's sizes follow the DPI the window is on; its buffers: a band
// as wide as the screen, and the magnifier's square.
void TFrozenScreen::CreateComponents() {
  dpi_ = DpiOfWindow(Handle());
  outline_ = ScaleToDpi(kOutline, dpi_);
  zoom_ = ScaleToDpi(kZoom, dpi_);
  magnifier_side_ = zoom_ * kMagnifiedPixels;
  text_height_ = ScaleToDpi(kTextHeight, dpi_);
  band_ = MakeDib32Section(picture_.Width(), kBandRows, band_pixels_);
  magnifier_ = MakeDib32Section(magnifier_side_, magnifier_side_, magnifier_pixels_);
  band_dc_.reset(CreateCompatibleDC(nullptr));
  magnifier_dc_.reset(CreateCompatibleDC(nullptr));
  // The four are checked together before any is selected, so nothing below works with a null
  // bitmap or context.
  if (!band_ || !magnifier_ || !band_dc_ || !magnifier_dc_) throw Error(kNoMemoryToCapture);
  // From here band_pixels_ and band_dc_ reach the same memory: FormPaint writes the picture's rows
  // through the pointer and PaintOverlay draws over them through the context.
  SelectObject(band_dc_.get(), band_.get());
  SelectObject(magnifier_dc_.get(), magnifier_.get());
  // A negative height asks for the height of the characters, not of the whole cell.
  font_.reset(CreateFontW(-ScaleToDpi(kFontHeight, dpi_), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma"));
  // Without the font the labels are still drawn, in the system's stock one.
  SelectObject(band_dc_.get(), font_ ? static_cast<HGDIOBJ>(font_.get()) : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(band_dc_.get(), TRANSPARENT);
  SetTextColor(band_dc_.get(), kTextColour);
  POINT at{};
  GetCursorPos(&at);
  pointer_ = {at.x, at.y};
  // The overlay and the magnifier are made ready here, since the first paint can come before any
  // mouse move.
  overlay_ = OverlayNow();
  DrawMagnifierPixels();
}

// Places the window exactly over the screen that was frozen, then takes the foreground and the
// focus so that Escape arrives at FormKeyDown. UpdateWindow paints at once instead of waiting for
// the message queue to run empty.
void TFrozenScreen::Cover() {
  const CaptureRect& s = picture_.screen;
  SetWindowPos(Handle(), HWND_TOPMOST, s.left, s.top, s.Width(), s.Height(), SWP_SHOWWINDOW);
  SetForegroundWindow(Handle());
  SetFocus(Handle());
  UpdateWindow(Handle());
}

CaptureRect TFrozenScreen::ToClient(const CaptureRect& r) const {
  const CaptureRect& s = picture_.screen;
  return {r.left - s.left, r.top - s.top, r.right - s.left, r.bottom - s.top};
}

LRESULT TFrozenScreen::Dispatch(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // every pixel is painted
    default:
      return Form::Dispatch(message, wparam, lparam);
  }
}

void TFrozenScreen::FormKeyDown(UINT key, ShiftState) {
  if (key == VK_ESCAPE) End(std::nullopt);
}

void TFrozenScreen::FormClose() { End(std::nullopt); }

void TFrozenScreen::FormMouseDown(MouseButton button, ShiftState, int x, int y) {
  if (button == MouseButton::kRight) {
    End(std::nullopt);
    return;
  }
  if (button != MouseButton::kLeft) return;
  // Kept in screen coordinates, like windows_ and the rules. While press_ is set, PointerAt looks
  // for a drag.
  press_ = CapturePoint{x + picture_.screen.left, y + picture_.screen.top};
  // The window is settled at the press: if the pointer slips onto a neighbour within the drag
  // distance, the click still takes this one.
  window_at_press_ = WindowUnderPoint(*press_, windows_, picture_.screen);
  dragging_ = false;
  PointerAt(*press_);
}

void TFrozenScreen::FormMouseMove(ShiftState, int x, int y) {
  PointerAt({x + picture_.screen.left, y + picture_.screen.top});
}

void TFrozenScreen::FormMouseUp(MouseButton button, ShiftState, int x, int y) {
  // Without press_ the button went down before this window was up, or elsewhere, and its release
  // chooses nothing.
  if (button != MouseButton::kLeft || !press_) return;
  const CapturePoint release{x + picture_.screen.left, y + picture_.screen.top};
  const std::optional<CaptureRect> chosen =
      ChosenRect(*press_, release, GetSystemMetrics(SM_CXDRAG), window_at_press_, picture_.screen);
  // Cleared only after ChosenRect has used it. If the choice goes on, the overlay follows the
  // window under the pointer again.
  press_.reset();
  dragging_ = false;
  if (chosen) {
    End(chosen);
    return;
  }
  PointerAt(release);  // a click on no window: the choice goes on
}

// Escape, a right click, a close and a release all come here, and only the first one counts. The
// flag is set before the callback, so an end that the callback itself sets off returns at once.
// The handlers do nothing more after this call.
void TFrozenScreen::End(const std::optional<CaptureRect>& chosen) {
  if (ended_once_) return;
  ended_once_ = true;
  ended_(chosen);
}

// Works the whole overlay out afresh from pointer_, press_, dragging_ and window_at_press_ without
// changing them, so these must be up to date before the call.
TFrozenScreen::Overlay TFrozenScreen::OverlayNow() const {
  Overlay o;
  if (press_ && dragging_) {
    o.bright = DragRect(*press_, pointer_, picture_.screen);
    // A drag with no area yet lights nothing, and so gets neither outline nor label.
    if (o.bright->Empty()) o.bright.reset();
  } else {
    // Between a press and a drag, the pressed window stays lit wherever the pointer is; with no
    // button down, it is the window under the pointer.
    o.bright = press_ ? window_at_press_ : WindowUnderPoint(pointer_, windows_, picture_.screen);
  }
  const CaptureRect monitor = MonitorAt(pointer_);
  if (press_ && dragging_ && o.bright) {
    const int width = ScaleToDpi(90, dpi_), height = text_height_ + 2 * outline_;
    int top = o.bright->top - outline_ - height;
    // The label stands above the outline, or just inside the part when the monitor has no room
    // there. At 96 DPI it is 16 + 2 * 2 = 20 high: for a part at top 10 on a monitor at 0, 10 - 2
    // - 20 = -12 is too high, so it goes to 12.
    if (top < monitor.top) top = o.bright->top + outline_;
    const int left = std::max(monitor.left, std::min(o.bright->left, monitor.right - width));
    o.label = CaptureRect{left, top, left + width, top + height};
  }
  // Two lines of text stand below the square: at 96 DPI the box is 8 * 15 = 120 wide and 120 + 2 *
  // 16 = 152 high.
  o.magnifier = BesidePointer(pointer_, magnifier_side_, magnifier_side_ + 2 * text_height_,
                              ScaleToDpi(kGap, dpi_), monitor);
  return o;
}

// The order matters: dragging_ depends on the new pointer_, OverlayNow on both, and the old
// overlay has to be copied before it is replaced, or InvalidateChange could not tell what to wipe.
void TFrozenScreen::PointerAt(CapturePoint screen) {
  pointer_ = screen;
  if (press_ && !dragging_) dragging_ = IsDrag(*press_, pointer_, GetSystemMetrics(SM_CXDRAG));
  const Overlay before = overlay_;
  overlay_ = OverlayNow();
  DrawMagnifierPixels();
  InvalidateChange(before, overlay_);
}

// What is dimmed changes only where one of the two bright parts lies and
// the other does not; the outline, the label and the magnifier are drawn
// again where they were and where they are.
void TFrozenScreen::InvalidateChange(const Overlay& before, const Overlay& after) {
  // No part gives an empty region, so the XOR below then yields the whole of the other part.
  const auto region = [this](const std::optional<CaptureRect>& r) {
    const RECT c = r ? ToRECT(ToClient(*r)) : RECT{0, 0, 0, 0};
    return UniqueRegion(CreateRectRgn(c.left, c.top, c.right, c.bottom));
  };
  const UniqueRegion changed = region(before.bright);
  const UniqueRegion after_bright = region(after.bright);
  // A part growing from 0..100 to 0..120 leaves only the strip 100..120 to repaint. If a region
  // cannot be made or combined, the whole window is repainted instead.
  if (changed && after_bright && CombineRgn(changed.get(), changed.get(), after_bright.get(), RGN_XOR) != ERROR) {
    InvalidateRgn(Handle(), changed.get(), FALSE);
  } else {
    InvalidateRect(Handle(), nullptr, FALSE);
  }
  for (const Overlay* o : {&before, &after}) {
    if (o->bright) {
      // The outline lies wholly outside the bright part, where the XOR may not reach. Four thin
      // strips are marked rather than the full rectangle, so the inside of a large part is not
      // painted again with each move.
      const CaptureRect outer = ToClient(Inflated(*o->bright, outline_));
      const CaptureRect edges[] = {
          {outer.left, outer.top, outer.right, outer.top + outline_},
          {outer.left, outer.bottom - outline_, outer.right, outer.bottom},
          {outer.left, outer.top, outer.left + outline_, outer.bottom},
          {outer.right - outline_, outer.top, outer.right, outer.bottom},
      };
      for (const CaptureRect& e : edges) {
        const RECT r = ToRECT(e);
        InvalidateRect(Handle(), &r, FALSE);
      }
    }
    if (o->label) {
      const RECT r = ToRECT(ToClient(*o->label));
      InvalidateRect(Handle(), &r, FALSE);
    }
    const RECT m = ToRECT(ToClient(o->magnifier));
    InvalidateRect(Handle(), &m, FALSE);
  }
}

// The pixels around the pointer, each a square of zoom_ pixels; outside
// the screen, dark grey.
void TFrozenScreen::DrawMagnifierPixels() {
  const CapturePoint centre = PicturePoint(pointer_, picture_.screen);
  const int half = kMagnifiedPixels / 2;
  const int width = picture_.Width(), height = picture_.screen.Height();
  for (int row = 0; row < magnifier_side_; ++row) {
    const int y = centre.y - half + row / zoom_;
    std::uint32_t* out = magnifier_pixels_ + static_cast<std::size_t>(row) * magnifier_side_;
    for (int column = 0; column < magnifier_side_; ++column) {
      const int x = centre.x - half + column / zoom_;
      out[column] = x >= 0 && y >= 0 && x < width && y < height
                        ? picture_.pixels[static_cast<std::size_t>(y) * width + x]
                        : 0x404040;
    }
  }
}

// The overlay on a device context whose origin is the window's client
// origin (the band's, moved).
void TFrozenScreen::PaintOverlay(HDC dc) const {
  UniqueBrush outline(CreateSolidBrush(kOutlineColour));
  UniqueBrush box(CreateSolidBrush(kBoxColour));
  if (overlay_.bright) {
    const CaptureRect outer = ToClient(Inflated(*overlay_.bright, outline_));
    const CaptureRect inner = ToClient(*overlay_.bright);
    // The same frame that InvalidateChange marks: if it grows here, it has to grow there too, or
    // old outlines would stay on the screen. The side strips run only between the top and bottom
    // ones.
    const RECT edges[] = {
        {outer.left, outer.top, outer.right, inner.top},
        {outer.left, inner.bottom, outer.right, outer.bottom},
        {outer.left, inner.top, inner.left, inner.bottom},
        {inner.right, inner.top, outer.right, inner.bottom},
    };
    for (const RECT& e : edges) FillRect(dc, &e, outline.get());
  }
  if (overlay_.label && overlay_.bright) {
    RECT r = ToRECT(ToClient(*overlay_.label));
    FillRect(dc, &r, box.get());
    const std::wstring text = Wide(SizeText(*overlay_.bright));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  const CaptureRect m = ToClient(overlay_.magnifier);
  // Drawn after the outline and the label, so the magnifier covers them where they meet.
  BitBlt(dc, m.left, m.top, magnifier_side_, magnifier_side_, magnifier_dc_.get(), 0, 0, SRCCOPY);
  // The pointer's own pixel, framed.
  const int half = kMagnifiedPixels / 2;
  // One pixel larger than the cell on each side, so the frame does not hide the cell. At a zoom of
  // 8 it runs from 7 * 8 - 1 = 55 to 8 * 8 + 1 = 65, exclusive: the lines lie at 55 and 64, around
  // 56..63.
  RECT cell{m.left + half * zoom_ - 1, m.top + half * zoom_ - 1, m.left + (half + 1) * zoom_ + 1,
            m.top + (half + 1) * zoom_ + 1};
  FrameRect(dc, &cell, outline.get());
  RECT text_box{m.left, m.top + magnifier_side_, m.right, m.bottom};
  FillRect(dc, &text_box, box.get());
  const CapturePoint p = PicturePoint(pointer_, picture_.screen);
  std::uint32_t colour = 0;
  if (p.x >= 0 && p.y >= 0 && p.x < picture_.Width() && p.y < picture_.screen.Height()) {
    // Read from the frozen picture, so the colour is never the dimmed one. The mask drops the
    // meaningless fourth byte, which could otherwise print more than six digits. Off the screen
    // the text is #000000.
    colour = picture_.pixels[static_cast<std::size_t>(p.y) * picture_.Width() + p.x] & 0xFFFFFF;
  }
  char lines[2][32];
  // The position is the screen's, not the picture's, so it may be negative. Two ints of 11
  // characters, the separator and the final null take 25 of the 32 bytes.
  std::snprintf(lines[0], sizeof lines[0], "%d, %d", pointer_.x, pointer_.y);
  std::snprintf(lines[1], sizeof lines[1], "#%06X", static_cast<unsigned>(colour));
  for (int i = 0; i < 2; ++i) {
    RECT line{m.left, m.top + magnifier_side_ + i * text_height_, m.right,
              m.top + magnifier_side_ + (i + 1) * text_height_};
    const std::wstring text = Wide(lines[i]);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &line, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

void TFrozenScreen::FormPaint(HDC dc) {
  RECT clip{};
  if (GetClipBox(dc, &clip) == ERROR || clip.right <= clip.left) return;
  // The loops below index the picture and the band directly, with no GDI clipping, so the columns
  // must be kept within a row.
  clip.left = std::max<LONG>(clip.left, 0);
  clip.right = std::min<LONG>(clip.right, picture_.Width());
  const int width = picture_.Width();
  // No bright part becomes an all-zero rectangle, which holds no row, so everything is dimmed.
  const CaptureRect bright = overlay_.bright ? ToClient(*overlay_.bright) : CaptureRect{};
  for (int top = std::max<LONG>(clip.top, 0); top < std::min<LONG>(clip.bottom, picture_.screen.Height());
       top += kBandRows) {
    const int count = std::min<int>(kBandRows, std::min<LONG>(clip.bottom, picture_.screen.Height()) - top);
    for (int row = 0; row < count; ++row) {
      const int y = top + row;
      const std::uint32_t* in = picture_.pixels + static_cast<std::size_t>(y) * width;
      std::uint32_t* out = band_pixels_ + static_cast<std::size_t>(row) * width;
      const bool lit_row = y >= bright.top && y < bright.bottom;
      // Each row is up to three runs: dimmed, as it is, dimmed. With a clip of 0..1000 and a part
      // of 200..500, columns 0..199 are dimmed, 200..499 copied and 500..999 dimmed. On a row
      // outside the part, lit_left is clip.right and the first run takes it all. When the part
      // lies left of the clip, the first two runs are empty and the third takes the row.
      const int lit_left = lit_row ? std::max<int>(bright.left, clip.left) : clip.right;
      const int lit_right = lit_row ? std::min<int>(bright.right, clip.right) : clip.right;
      int x = clip.left;
      for (; x < std::min(lit_left, static_cast<int>(clip.right)); ++x) out[x] = Dimmed(in[x]);
      for (; x < lit_right; ++x) out[x] = in[x];
      for (; x < clip.right; ++x) out[x] = Dimmed(in[x]);
    }
    // The band's pixel (0, 0) is the window's (0, top).
    SetViewportOrgEx(band_dc_.get(), 0, -top, nullptr);
    // The whole overlay is drawn for every band; GDI cuts off what falls outside the band's
    // bitmap.
    PaintOverlay(band_dc_.get());
    // BitBlt reads its source position in the band's own coordinates, so the origin must be back
    // at 0 before the copy.
    SetViewportOrgEx(band_dc_.get(), 0, 0, nullptr);
    GdiFlush();
    // Only the clip's columns are copied, as the rest of the band was not filled in this paint and
    // may hold older pixels.
    BitBlt(dc, clip.left, top, clip.right - clip.left, count, band_dc_.get(), clip.left, 0, SRCCOPY);
  }
}

}  // namespace fenwisp
