// Names shared by the photo window's files.
#pragma once

namespace fenwisp {

inline constexpr char kApplicationTitle[] = "Fenwisp";
inline constexpr char kCaptionHide[] = "ウインドウを隠す(&H)";
inline constexpr char kCaptionShow[] = "ウインドウを表示する(&V)";
// Ctrl+Alt+Enter, registered for the photo window under this identifier.
inline constexpr int kHotKeyId = 0;

}  // namespace fenwisp
