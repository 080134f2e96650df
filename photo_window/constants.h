// Names shared by the photo window's files.
#pragma once

namespace fenwisp {

inline constexpr char kApplicationTitle[] = "Fenwisp";
inline constexpr char kCaptionHide[] = "ウインドウを隠す(&H)";
inline constexpr char kCaptionShow[] = "ウインドウを表示する(&V)";
// The notification-area icon's hint while the photo lets the mouse through:
// then the icon and the hot key are the only ways to reach the photo.
inline constexpr char kHintClickThrough[] = "Fenwisp (マウスを透過中)";
// Ctrl+Alt+Enter, registered for the photo window under this identifier.
inline constexpr int kHotKeyId = 0;

}  // namespace fenwisp
