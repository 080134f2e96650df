// Names shared by the photo window's and the program's files.
#pragma once

namespace fenwisp {

inline constexpr char kApplicationTitle[] = "Fenwisp";
inline constexpr char kCaptionHide[] = "ウインドウを隠す(&H)";
inline constexpr char kCaptionShow[] = "ウインドウを表示する(&V)";
// The notification-area icon's hint while the photo lets the mouse through:
// then the icon and the hot key are the only ways to reach the photo.
inline constexpr char kHintClickThrough[] = "Fenwisp (マウスを透過中)";
// Starting with Windows: the program's value under the Run key, and the
// key where Task Manager and Settings switch such an entry off.
inline constexpr char kStartupValueName[] = "Fenwisp";
inline constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr char kStartupApprovedKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
// Ctrl+Alt+Enter, registered for the first photo window under this identifier.
inline constexpr int kHotKeyId = 0;

}  // namespace fenwisp
