// Names the photo window's files share.
#pragma once

#include <windows.h>

namespace fenwisp {

// A picture to show (the photo at its scale, or the part of it on the
// screen) that there is no memory for.
inline constexpr char kNoMemoryToShow[] = "メモリが不足しているため画像を表示できません";
// The photo window's timers: the animation's next frame, and the wheel's
// rest, a second after its last notch, when the scale is written down.
inline constexpr UINT_PTR kAnimationTimer = 1;
inline constexpr UINT_PTR kWheelRestTimer = 2;
inline constexpr UINT kWheelRestMs = 1000;
// The arrow keys' rest, a second after the last, when the place is written.
inline constexpr UINT_PTR kNudgeRestTimer = 3;
inline constexpr UINT kNudgeRestMs = 1000;
// Posted to a photo window that shows a part of its photo when something
// else moved the window: the photo moved with it, and the part it now
// shows is drawn once that move is over. Clear of the numbers of the
// program's and the icon's messages (program/program_window.h,
// win/tray_icon.h).
inline constexpr UINT kMsgShowMovedPart = WM_APP + 20;
}  // namespace fenwisp
