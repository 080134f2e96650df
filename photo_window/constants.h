// Names shared by the photo window's and the program's files.
#pragma once

#include <windows.h>

namespace fenwisp {

inline constexpr char kApplicationTitle[] = "Fenwisp";
inline constexpr char kCaptionHide[] = "ウインドウを隠す(&H)";
inline constexpr char kCaptionShow[] = "ウインドウを表示する(&V)";
// The notification-area icon's hint while the photo lets the mouse through:
// then the icon and the hot key are the only ways to reach the photo.
inline constexpr char kHintClickThrough[] = "Fenwisp (マウスを透過中)";
// A picture to show (the photo at its scale, or the part of it on the
// screen) that there is no memory for.
inline constexpr char kNoMemoryToShow[] = "メモリが不足しているため画像を表示できません";
// Starting with Windows: the program's value under the Run key, and the
// key where Task Manager and Settings switch such an entry off.
inline constexpr char kStartupValueName[] = "Fenwisp";
inline constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr char kStartupApprovedKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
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
