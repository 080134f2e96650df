// The largest picture file the readers take, for both of them (the BMP
// path and the imaging component's), and the errors both readers and the
// clipboard's pictures share.
#pragma once

namespace fenwisp {

// 1 GiB: a larger file cannot hold a picture that a 32-bit process has room
// to show, with the file's bytes held or mapped beside it.
inline constexpr long long kMaxPictureFileBytes = 1ll << 30;

// The error of a sound picture that a 32-bit process has no room for, past
// the readers' limits or past the memory there is: not a broken file.
inline constexpr char kPictureOutOfMemory[] = "メモリが不足しているため画像を読み込めません";

// A file or clipboard picture that is no picture the readers know.
inline constexpr char kInvalidPicture[] = "ビットマップイメージが不正です";

// The system's imaging component cannot be used: a fault of the system, as
// a system DLL that cannot be loaded is, and not of the picture.
inline constexpr char kNoImagingComponent[] = "システムの画像読み込み機能 (WIC) を使えません";

}  // namespace fenwisp
