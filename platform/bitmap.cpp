/*
 * Reads a bitmap file into 32-bit pixels in memory and can then exchange them for a bitmap in the
 * screen's own format. Loading fills image_ and drops ddb_; converting fills ddb_ and empties
 * image_. Pixel and Draw work from whichever is present, so conversion is optional and must be
 * repeated after each load.
 */
#include "platform/bitmap.h"

#include <memory>

#include "platform/error.h"

namespace fenwisp {

namespace {

constexpr char kOpenError[] = "ファイル %s は開けません";
constexpr char kInvalidBitmap[] = "ビットマップイメージが不正です";
constexpr char kOutOfResources[] = "システム リソースが不足しています";

// Larger files cannot hold a picture a 32-bit process can show.
constexpr LONGLONG kMaxFileSize = 1ll << 30;

BITMAPINFO TopDown32(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height puts row 0 at the top, matching the y * width_ + x indexing in Pixel.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

}  // namespace

void Bitmap::LoadFromFile(const std::string& path) {
  UniqueFile file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  LARGE_INTEGER size{};
  if (!file.valid() || !GetFileSizeEx(file.get(), &size)) {
    throw Error(FormatMessageText(kOpenError, path));
  }
  // Checked before the narrowing below: a size up to 1 << 30 fits a DWORD.
  if (size.QuadPart > kMaxFileSize) throw Error(kInvalidBitmap);

  const auto length = static_cast<DWORD>(size.QuadPart);
  std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[length ? length : 1]);
  DWORD read = 0;
  if (length && (!ReadFile(file.get(), bytes.get(), length, &read, nullptr) || read != length)) {
    throw Error(FormatMessageText(kOpenError, path));
  }

  // Decoding goes into a local, so a throw up to here leaves the previous picture and its size
  // intact.
  bmp::Image image;
  if (bmp::Decode(bytes.get(), length, image) == bmp::Status::kInvalid) {
    throw Error(kInvalidBitmap);
  }
  bytes.reset();
  image_ = std::move(image);
  ddb_.reset();
  width_ = image_.width;
  height_ = image_.height;
}

void Bitmap::ConvertToDeviceDependent() {
  if (!image_.pixels) return;
  const BITMAPINFO info = TopDown32(width_, height_);
  ScreenDc screen;
  UniqueBitmap ddb(CreateDIBitmap(screen.get(), &info.bmiHeader, CBM_INIT, image_.pixels.get(),
                                  &info, DIB_RGB_COLORS));
  // Thrown before image_ is released, so the picture can still be drawn from memory.
  if (!ddb) throw Error(kOutOfResources);
  ddb_ = std::move(ddb);
  image_ = bmp::Image{};
}

COLORREF Bitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  if (image_.pixels) {
    const std::uint32_t p = image_.pixels[static_cast<std::size_t>(y) * width_ + x];
    // COLORREF keeps red in the low byte: 0x00FF8000 here becomes RGB(255, 128, 0), which is
    // 0x000080FF.
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  if (!ddb_) return CLR_INVALID;
  UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
  // Declared after dc, so it is destroyed before the DC is.
  SelectGuard select(dc.get(), ddb_.get());
  return GetPixel(dc.get(), x, y);
}

void Bitmap::Draw(HDC dc, int x, int y) const {
  if (Empty()) return;
  if (ddb_) {
    UniqueMemoryDc source(CreateCompatibleDC(dc));
    SelectGuard select(source.get(), ddb_.get());
    BitBlt(dc, x, y, width_, height_, source.get(), 0, 0, SRCCOPY);
  } else if (image_.pixels) {
    const BITMAPINFO info = TopDown32(width_, height_);
    SetDIBitsToDevice(dc, x, y, width_, height_, 0, 0, 0, height_, image_.pixels.get(), &info,
                      DIB_RGB_COLORS);
  }
}

}  // namespace fenwisp
