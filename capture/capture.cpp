// Freezing the screen and the capture's course: the picture of the whole
// virtual screen taken at once, the top-level windows as they stand, the
// frozen window shown over them, and the part chosen handed on.
#include "capture/capture.h"

#include "capture/frozen_screen.h"
#include "core/error.h"
#include "win/application.h"
#include "win/dib.h"
#include "win/hidden_window.h"
#include "win/system_library.h"

namespace fenwisp {

namespace {

constexpr char kNoMemoryToCapture[] = "メモリが不足しているため画面を切り取れません";
// The menu's timer: every tick looks whether a menu is still up; once none
// has been for a few ticks, what was under it has been drawn again.
constexpr UINT kMenuTickMs = 30;
constexpr int kQuietTicks = 4;
constexpr UINT_PTR kMenuTimer = 1;
constexpr wchar_t kMenuWatchClass[] = L"FenwispCaptureMenuWatch";

// Every monitor at once, in physical pixels (the program is per-monitor
// DPI aware), layered windows (the photos) included.
FrozenPicture TakeScreen() {
  FrozenPicture picture;
  picture.screen.left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  picture.screen.top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  picture.screen.right = picture.screen.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
  picture.screen.bottom = picture.screen.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
  picture.bitmap = MakeDib32Section(picture.Width(), picture.screen.Height(), picture.pixels);
  if (!picture.bitmap || !picture.pixels) throw Error(kNoMemoryToCapture);
  const WindowDc screen;
  const UniqueMemoryDc dc(CreateCompatibleDC(screen.get()));
  if (!dc) throw Error(kNoMemoryToCapture);
  const SelectGuard selected(dc.get(), picture.bitmap.get());
  if (!selected.Selected() || !BitBlt(dc.get(), 0, 0, picture.Width(), picture.screen.Height(), screen.get(),
                                      picture.screen.left, picture.screen.top, SRCCOPY | CAPTUREBLT)) {
    throw Error(kNoMemoryToCapture);
  }
  GdiFlush();
  return picture;
}

// A window as the user sees it: its visible frame, without the resize
// borders Windows 10 draws invisibly around it; none for a window that is
// there but not shown (a cloaked one, such as an app on another virtual
// desktop).
std::optional<RECT> SeenRect(HWND window) {
  RECT r{};
  if (!IsWindowVisible(window) || IsIconic(window) || !GetWindowRect(window, &r) || dwmapi::Cloaked(window)) {
    return std::nullopt;
  }
  if (auto* attribute = dwmapi::DwmGetWindowAttribute.Find()) {
    RECT frame{};
    if (SUCCEEDED(attribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof frame)) && frame.right > frame.left &&
        frame.bottom > frame.top) {
      r = frame;
    }
  }
  if (r.right <= r.left || r.bottom <= r.top) return std::nullopt;
  return r;
}

BOOL CALLBACK AddWindow(HWND window, LPARAM list) noexcept {
  if (const std::optional<RECT> r = SeenRect(window)) {
    reinterpret_cast<std::vector<CaptureRect>*>(list)->push_back({r->left, r->top, r->right, r->bottom});
  }
  return TRUE;
}

// The visible top-level windows, front to back, as the system orders them.
std::vector<CaptureRect> TopLevelWindows() {
  std::vector<CaptureRect> windows;
  EnumWindows(&AddWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

// Whether a menu of this thread is on the screen.
bool MenuShown() {
  const DWORD thread = GetCurrentThreadId();
  HWND menu = nullptr;
  while ((menu = FindWindowExW(nullptr, menu, L"#32768", nullptr)) != nullptr) {
    if (IsWindowVisible(menu) && GetWindowThreadProcessId(menu, nullptr) == thread) return true;
  }
  return false;
}

}  // namespace

// The menu timer's window: its ticks go to the capture.
class ScreenCapture::MenuWatch : public HiddenWindow {
 public:
  explicit MenuWatch(ScreenCapture& capture) : capture_(capture) { CreateMessageOnly(kMenuWatchClass); }

 protected:
  LRESULT Dispatch(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == WM_TIMER && wparam == kMenuTimer) {
      capture_.MenuTick();
      return 0;
    }
    return HiddenWindow::Dispatch(message, wparam, lparam);
  }

 private:
  ScreenCapture& capture_;
};

const std::uint32_t* FrozenPart::Row(int y) const {
  const CapturePoint corner = PicturePoint({rect_.left, rect_.top}, picture_.screen);
  return picture_.pixels + static_cast<std::size_t>(corner.y + y) * picture_.Width() + corner.x;
}

void FrozenPart::Free() { picture_ = FrozenPicture{}; }

ScreenCapture::ScreenCapture() = default;

ScreenCapture::~ScreenCapture() {
  StopTimer();
  if (window_) window_->Destroy();
}

HWND ScreenCapture::Window() const { return window_ && window_->Handle() ? window_->Handle() : nullptr; }

void ScreenCapture::Start(Chosen chosen) {
  if (active_) return;
  window_.reset();
  // Taken before anything of the capture is on the screen: nothing of it
  // is ever in the picture.
  picture_ = TakeScreen();
  try {
    window_ = std::make_unique<TFrozenScreen>(picture_, TopLevelWindows(),
                                              [this](const std::optional<CaptureRect>& part) { Ended(part); });
    window_->Create(App().Handle());
  } catch (...) {
    if (window_) window_->Destroy();
    picture_ = FrozenPicture{};
    throw;
  }
  active_ = true;
  chosen_ = std::move(chosen);
  window_->Cover();
}

void ScreenCapture::StartAfterMenu(Chosen chosen) {
  if (active_) return;
  StopTimer();
  if (!WatchMenu()) {
    Start(std::move(chosen));
    return;
  }
  active_ = true;
  quiet_ticks_ = 0;
  chosen_ = std::move(chosen);
}

// Without a window or a timer for it, the capture starts at once.
bool ScreenCapture::WatchMenu() {
  if (!menu_watch_) {
    try {
      menu_watch_ = std::make_unique<MenuWatch>(*this);
    } catch (const std::exception&) {
      return false;
    }
  }
  timer_ = SetTimer(menu_watch_->Handle(), kMenuTimer, kMenuTickMs, nullptr) != 0;
  return timer_;
}

void ScreenCapture::MenuTick() {
  if (!timer_) return;
  quiet_ticks_ = MenuShown() ? 0 : quiet_ticks_ + 1;
  if (quiet_ticks_ < kQuietTicks) return;
  StopTimer();
  active_ = false;
  Start(std::move(chosen_));
}

void ScreenCapture::StopTimer() {
  if (timer_) KillTimer(menu_watch_->Handle(), kMenuTimer);
  timer_ = false;
}

void ScreenCapture::Cancel() {
  if (!active_) return;
  StopTimer();
  if (window_ && window_->Handle()) {
    Ended(std::nullopt);
  } else {
    active_ = false;
    chosen_ = nullptr;
  }
}

// The window goes first, so the screen is uncovered whatever follows (an
// error box of the part's saving); the picture once the part is read.
void ScreenCapture::Ended(const std::optional<CaptureRect>& chosen) {
  window_->Destroy();
  active_ = false;
  Chosen take = std::move(chosen_);
  chosen_ = nullptr;
  struct Release {
    FrozenPicture& picture;
    ~Release() { picture = FrozenPicture{}; }
  } release{picture_};
  if (!chosen || !take) return;
  FrozenPart part(picture_, *chosen);
  take(part);
}

}  // namespace fenwisp
