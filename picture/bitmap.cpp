#include "picture/bitmap.h"

#include <cstdint>
#include <memory>

#include "core/bmp_reader.h"
#include "core/error.h"
#include "core/band.h"
#include "core/picture_limits.h"
#include "picture/wic_reader.h"
#include "win/dib.h"
#include "win/wide.h"

namespace fenwisp {

namespace {

constexpr const char* kOutOfMemory = kPictureOutOfMemory;

bool IsOutOfMemory(DWORD error) {
  return error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY ||
         error == ERROR_COMMITMENT_LIMIT;
}

// The message for a status of the reader that is not a picture.
const char* ReaderError(bmp::Status status) {
  return status == bmp::Status::kTooLarge || status == bmp::Status::kOutOfMemory ? kOutOfMemory
                                                                                 : kInvalidPicture;
}

// A read-only view of a whole file. Writers are shut out while it is
// mapped, so the bytes cannot change or vanish under the reader.
class MappedFile {
 public:
  explicit MappedFile(const std::wstring& path)
      : file_(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_FLAG_SEQUENTIAL_SCAN, nullptr)) {}
  bool Open(LONGLONG& size) {
    LARGE_INTEGER s{};
    if (!file_ || !GetFileSizeEx(file_.get(), &s)) return false;
    size = s.QuadPart;
    return true;
  }
  // The file's first three bytes, or as many as it has: "BM" marks a
  // bitmap, "GIF" a GIF.
  std::string Mark() {
    char mark[3] = {};
    DWORD read = 0;
    if (!ReadFile(file_.get(), mark, sizeof mark, &read, nullptr)) return {};
    return std::string(mark, read);
  }
  const std::uint8_t* Map() {
    mapping_.reset(CreateFileMappingW(file_.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (mapping_) view_.reset(MapViewOfFile(mapping_.get(), FILE_MAP_READ, 0, 0, 0));
    return static_cast<const std::uint8_t*>(view_.get());
  }

 private:
  UniqueFile file_;
  UniqueHandle mapping_;
  UniqueView view_;  // released before the mapping and the file
};

}  // namespace

// A bitmap file is mapped, not copied, and decoded a band of rows at a time
// straight into the device bitmap: at most the file's bytes, the DDB and one
// band are held at once (a whole picture only for run-length files).
// A GIF is mapped too, and opened once: its blocks are walked there and the
// imaging component reads the same memory, which an animation keeps mapped
// (and its writers out) while it plays. Any other file is read by the
// imaging component itself, through a stream of its own, while this open
// handle keeps writers out.
// The path becomes UTF-16 here, once, for every reader that opens the file.
void Bitmap::LoadFromFile(const std::string& path) {
  const std::wstring wide_path = Wide(path);
  auto mapped = std::make_shared<MappedFile>(wide_path);
  MappedFile& file = *mapped;
  LONGLONG size = 0;
  if (!file.Open(size)) throw Error(FormatMessageText(kOpenError, path));
  if (size == 0) {
    Take(UniqueBitmap(), nullptr, 0, 0, false);
    return;
  }
  if (size > kMaxPictureFileBytes) throw Error(kOutOfMemory);
  // The content decides, not the name.
  const std::string mark = file.Mark();
  if (mark != "GIF" && mark.compare(0, 2, "BM") != 0) {
    LoadWithImagingComponent(wide_path, nullptr, 0);
    return;
  }
  const std::uint8_t* bytes = file.Map();
  if (!bytes) {
    // No address space left for the view is a lack of memory, not of access.
    throw Error(IsOutOfMemory(GetLastError()) ? kOutOfMemory : FormatMessageText(kOpenError, path));
  }
  if (mark == "GIF") {
    // The bytes share the mapping's life.
    LoadWithImagingComponent(wide_path, std::shared_ptr<const std::uint8_t>(std::move(mapped), bytes),
                             static_cast<std::size_t>(size));
    return;
  }
  ReadBitmap(bytes, static_cast<std::size_t>(size));
}

// A bitmap file's `length` bytes, decoded a band at a time into a device
// bitmap of the display's format.
void Bitmap::ReadBitmap(const std::uint8_t* bytes, std::size_t length) {
  bmp::Info info;
  if (const bmp::Status s = bmp::ReadInfo(bytes, length, info); s != bmp::Status::kOk) {
    throw Error(ReaderError(s));
  }
  WindowDc screen;
  // The device bitmap is the photo's whole size: when it cannot be made,
  // memory ran out.
  UniqueBitmap ddb(CreateCompatibleBitmap(screen.get(), info.width, info.height));
  if (!ddb) throw Error(kOutOfMemory);
  bool device_failed = false;
  const BITMAPINFO bottom_up = Dib32Header(info.width, info.height);
  const BITMAPINFO top_down = Dib32Header(info.width, -info.height);
  const bmp::Status status = bmp::DecodeBands(
      bytes, length, kBandRows,
      [&](const void* rows, int top, int count, bool is_bottom_up) {
        // Scan lines of a bottom-up DIB count from the picture's bottom.
        const int copied =
            is_bottom_up ? SetDIBits(screen.get(), ddb.get(), static_cast<UINT>(info.height - top - count),
                                     static_cast<UINT>(count), rows, &bottom_up, DIB_RGB_COLORS)
                         : SetDIBits(screen.get(), ddb.get(), 0, static_cast<UINT>(info.height), rows,
                                     &top_down, DIB_RGB_COLORS);
        device_failed = copied == 0;
        return !device_failed;
      });
  if (device_failed) throw Error(kOutOfMemory);
  if (status != bmp::Status::kOk) throw Error(ReaderError(status));
  Take(std::move(ddb), nullptr, info.width, info.height, false);
}

// A GIF of more than one frame is an animation, its first frame composed;
// any other picture, a GIF of one frame included, is read as it always was
// (a GIF from its mapped bytes).
void Bitmap::LoadWithImagingComponent(const std::wstring& path, std::shared_ptr<const std::uint8_t> gif,
                                      std::size_t size) {
  if (gif) {
    if (std::unique_ptr<GifAnimation> animation = GifAnimation::Open(gif, size)) {
      const int width = animation->Width(), height = animation->Height();
      // An animation with transparency of its own is shown with its alpha;
      // one without is keyed on its first frame's corner, as a still is.
      const bool transparent = animation->OwnTransparency();
      Take(UniqueBitmap(), std::move(animation), width, height, transparent);
      return;
    }
  }
  wic::Picture picture;
  switch (gif ? wic::Read(gif.get(), size, picture) : wic::Read(path, picture)) {
    case wic::Status::kOk: break;
    case wic::Status::kUnreadable: throw Error(kInvalidPicture);
    case wic::Status::kOutOfResources: throw Error(kOutOfMemory);
    case wic::Status::kNoImagingComponent: throw Error(kNoImagingComponent);
  }
  Take(std::move(picture.dib), nullptr, picture.width, picture.height, picture.transparent);
}

void Bitmap::SetPicture(UniqueBitmap dib, int width, int height, bool transparent) {
  Take(std::move(dib), nullptr, width, height, transparent);
}

// What was read becomes the picture, upright, with nothing kept of the one
// before.
void Bitmap::Take(UniqueBitmap bitmap, std::unique_ptr<GifAnimation> animation, int width, int height,
                  bool transparent) {
  bitmap_ = std::move(bitmap);
  animation_ = std::move(animation);
  turned_.reset();
  shrunk_.clear();
  orientation_ = {};
  width_ = width;
  height_ = height;
  transparent_ = transparent;
}

COLORREF Bitmap::Pixel(int x, int y) const {
  if (!Handle() || x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
  SelectGuard select(dc.get(), Handle());
  return GetPixel(dc.get(), x, y);
}

void Bitmap::Draw(HDC dc, int x, int y) const {
  if (!Handle()) return;
  UniqueMemoryDc source(CreateCompatibleDC(dc));
  SelectGuard select(source.get(), Handle());
  if (transparent_) {
    // gdi32's own export of AlphaBlend: no msimg32 to load for it.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(dc, x, y, width_, height_, source.get(), 0, 0, width_, height_, blend);
  } else {
    BitBlt(dc, x, y, width_, height_, source.get(), 0, 0, SRCCOPY);
  }
}

}  // namespace fenwisp
