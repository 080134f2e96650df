// The clipboard both ways: 貼り付け makes new photos of what it holds (a
// picture, saved first as a PNG file in the folder "Pasted" beside the
// program, or files copied in Explorer), and コピー puts the photo on it at
// its own size, in the formats other programs paste.
#include <algorithm>
#include <cstring>
#include <optional>

#include "core/band.h"

#include "core/clipboard_dib.h"
#include "core/decoded_rows.h"
#include "core/error.h"
#include "core/path_text.h"
#include "core/picture_limits.h"
#include "core/pasted_name.h"
#include "core/pixel_convert.h"
#include "photo_window/main_form.h"
#include "picture/bitmap_bands.h"
#include "picture/pasted_file.h"
#include "picture/png_writer.h"
#include "picture/wic_reader.h"
#include "win/application.h"
#include "win/clipboard.h"
#include "win/dib.h"
#include "win/shell.h"
#include "win/wide.h"

namespace fenwisp {

namespace {

constexpr char kNoMemoryToCopy[] = "メモリが不足しているため画像をコピーできません";

// The formats a paste takes that the clipboard holds, in the order it
// prefers them: when one does not read, the next is tried.
std::vector<UINT> PasteFormats() {
  std::vector<UINT> formats;
  for (const UINT format : {PngClipboardFormat(), UINT{CF_DIBV5}, UINT{CF_DIB}, UINT{CF_BITMAP}, UINT{CF_HDROP}}) {
    if (format != 0 && IsClipboardFormatAvailable(format)) formats.push_back(format);
  }
  return formats;
}

// The same, from the opened clipboard, with the bitmap format it holds of
// its own first: the first it lists, as the system makes the others from
// it when asked, each a copy of the picture.
std::vector<UINT> OwnFormatFirst(std::vector<UINT> formats) {
  const auto is_bitmap = [](UINT format) { return format == CF_DIBV5 || format == CF_DIB || format == CF_BITMAP; };
  UINT listed = EnumClipboardFormats(0);
  while (listed != 0 && !is_bitmap(listed)) listed = EnumClipboardFormats(listed);
  const auto own = std::find(formats.begin(), formats.end(), listed);
  if (own != formats.end()) std::rotate(std::find_if(formats.begin(), formats.end(), is_bitmap), own, own + 1);
  return formats;
}

// A "PNG" is saved as it is: its bytes are the picture, alpha and all.
// Whether it is a picture at all is told when it is shown.
void SavePngBytes(const LockedGlobal& bytes, const PastedFile& pasted) {
  if (bytes.size() > static_cast<std::size_t>(kMaxPictureFileBytes)) throw Error(kPictureOutOfMemory);
  UniqueFile file(CreateFileW(Wide(pasted.Temporary()).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr));
  DWORD written = 0;
  if (!file || !WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
      written != bytes.size() || !FlushFileBuffers(file.get())) {
    ThrowWriteError(pasted.Folder());
  }
}

// Stored 24-bit rows widened into a picture of their size.
struct Widening {
  const clip::StoredRgbRows* stored;
  std::uint32_t* pixels;

  static DWORD WINAPI Run(void* self) {
    const auto& w = *static_cast<const Widening*>(self);
    const int width = w.stored->width;
    for (int y = 0; y < w.stored->height; ++y) {
      clip::WidenRgbRow(w.stored->Row(y), w.pixels + static_cast<std::size_t>(y) * width, width);
    }
    return 0;
  }
};

// A picture read from the clipboard a band at a time, top to bottom (a
// 24-bit DIB a stored row at a time): each band goes to its PNG file and
// into the photo's own 32-bit picture at once, so the paste holds the
// clipboard's bytes, that picture and a band, and the photo is shown
// without reading its file again.
class PastedPicture {
 public:
  explicit PastedPicture(const PastedFile& pasted) : writer_(pasted) {}
  bool Rows(const std::uint32_t* rows, int top, int count, int width, int height, bool alpha) {
    if (top == 0 && !Start(width, height, alpha)) return false;
    // An opaque picture's fourth byte means nothing (a device bitmap's rows
    // may hold 0 there); as read from its file, it is opaque.
    std::uint32_t* to = pixels_ + static_cast<std::size_t>(top) * width;
    const std::size_t count_pixels = static_cast<std::size_t>(count) * width;
    if (alpha_) {
      std::memcpy(to, rows, count_pixels * 4);
    } else {
      for (std::size_t i = 0; i < count_pixels; ++i) to[i] = rows[i] | 0xFF000000u;
    }
    return writer_.Rows(rows, top, count, width, height, alpha);
  }
  // A DIB's stored 24-bit rows, each to the file as it is on this thread
  // and widened into the picture on another meanwhile: the widening, most
  // of it the system giving the picture its pages, then takes no time
  // beside the encoding. The two only read the rows, and the picture is
  // not used until both are done.
  void StoredRgb(const clip::StoredRgbRows& stored) {
    if (!Start(stored.width, stored.height, false)) return;
    Widening widening{&stored, pixels_};
    // A small stack: the widening calls nothing deep.
    const UniqueHandle thread(CreateThread(nullptr, 64 * 1024, &Widening::Run, &widening,
                                           STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    if (!thread) Widening::Run(&widening);  // no thread to be had: widened here first
    for (int y = 0; y < stored.height && writer_.RgbRow(stored.Row(y), y, width_, height_); ++y) {
    }
    if (thread) WaitForSingleObject(thread.get(), INFINITE);
  }
  // Raises the error that stopped the rows, if one did.
  void CheckStarted() const {
    if (out_of_memory_) throw Error(kPictureOutOfMemory);
    writer_.CheckStarted();
  }
  // The file finished, and the picture as it is read from it: its colours
  // premultiplied by its alpha, as the imaging component reads them.
  Bitmap Finish() {
    writer_.Finish();
    bool transparent = false;
    if (alpha_) {
      switch (wic::Premultiply(pixels_, width_, height_)) {
        case wic::Status::kOk: break;
        case wic::Status::kNoImagingComponent: throw Error(kNoImagingComponent);
        default: throw Error(kPictureOutOfMemory);
      }
      transparent = rows::AnyTransparent(pixels_, static_cast<std::size_t>(width_) * height_);
    }
    Bitmap picture;
    picture.SetPicture(std::move(dib_), width_, height_, transparent);
    return picture;
  }

 private:
  // The picture, made at the first rows; false when there is no memory
  // for it, which CheckStarted then tells.
  bool Start(int width, int height, bool alpha) {
    dib_ = MakeDib32Section(width, height, pixels_);
    if (!dib_ || !pixels_) {
      out_of_memory_ = true;
      return false;
    }
    width_ = width;
    height_ = height;
    alpha_ = alpha;
    return true;
  }

  PngFileWriter writer_;
  UniqueBitmap dib_;
  std::uint32_t* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool alpha_ = false;
  bool out_of_memory_ = false;
};

// A 24-bit DIB's stored rows, read where they lie.
Bitmap ReadStoredRgb(const clip::StoredRgbRows& stored, const PastedFile& pasted) {
  PastedPicture target(pasted);
  target.StoredRgb(stored);
  target.CheckStarted();
  return target.Finish();
}

// A packed DIB, or nothing when its bytes are no picture. One of 24 bits,
// the kind most programs put there, is taken from its stored rows.
std::optional<Bitmap> ReadDib(const LockedGlobal& dib, const PastedFile& pasted) {
  if (!dib.data()) return std::nullopt;
  if (clip::StoredRgbRows stored; clip::FindStoredRgbRows(dib.data(), dib.size(), stored)) {
    return ReadStoredRgb(stored, pasted);
  }
  PastedPicture target(pasted);
  clip::DibPicture picture;
  const bmp::Status status =
      clip::DecodePackedDib(dib.data(), dib.size(), kBandRows, picture, [&](const std::uint32_t* rows, int top, int count) {
        return target.Rows(rows, top, count, picture.width, picture.height, picture.alpha);
      });
  target.CheckStarted();
  if (status == bmp::Status::kTooLarge || status == bmp::Status::kOutOfMemory) throw Error(kPictureOutOfMemory);
  if (status != bmp::Status::kOk) return std::nullopt;
  return target.Finish();
}

// A device bitmap is read a band at a time as 32-bit pixels; nothing when
// the system cannot read it.
std::optional<Bitmap> ReadBitmap(HBITMAP bitmap, const PastedFile& pasted) {
  BITMAP info{};
  if (!GetObjectW(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight == 0) return std::nullopt;
  const int width = info.bmWidth, height = std::abs(info.bmHeight);
  if (width > bmp::kMaxSide || height > bmp::kMaxSide ||
      std::uint64_t(width) * std::uint64_t(height) > bmp::kMaxPixels) {
    throw Error(kPictureOutOfMemory);
  }
  BitmapBands bands(bitmap, width, BitmapBands::Sections::kCopied);
  if (!bands.Open()) {
    // No band is a lack of memory; a band but no way to copy into it, a
    // bitmap the system does not read.
    if (!bands.Band()) throw Error(kPictureOutOfMemory);
    return std::nullopt;
  }
  PastedPicture target(pasted);
  for (int top = 0; top < height; top += kBandRows) {
    const int count = std::min(kBandRows, height - top);
    const std::uint32_t* rows = bands.Rows(top, count);
    if (!rows) return std::nullopt;
    if (!target.Rows(rows, top, count, width, height, false)) break;
  }
  target.CheckStarted();
  return target.Finish();
}

// The picture in one format of the clipboard, read into its file; nothing
// when that format does not read. A "PNG" is taken as it is: its picture
// comes back empty, and the photo reads its file.
std::optional<Bitmap> ReadPasted(UINT format, const PastedFile& pasted) {
  const HANDLE data = GetClipboardData(format);
  if (!data) return std::nullopt;
  if (format == CF_BITMAP) return ReadBitmap(static_cast<HBITMAP>(data), pasted);
  const LockedGlobal bytes(data);
  if (format == CF_DIB || format == CF_DIBV5) return ReadDib(bytes, pasted);
  if (!bytes.data()) return std::nullopt;
  SavePngBytes(bytes, pasted);
  return Bitmap();
}

// CF_DIBV5: 32 bits with the alpha, bottom-up, its masks in the header.
UniqueGlobal DibV5(const std::uint32_t* pixels, int width, int height) {
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  UniqueGlobal memory = GlobalCopy(nullptr, sizeof(BITMAPV5HEADER) + row * height);
  LockedGlobal locked(memory.get());
  std::uint8_t* to = locked.data();
  if (!to) return {};
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof header;
  header.bV5Width = width;
  header.bV5Height = height;
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5SizeImage = static_cast<DWORD>(row * height);
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  header.bV5CSType = 0x73524742;  // LCS_sRGB, "sRGB", which the header spells as a multi-character constant
  header.bV5Intent = LCS_GM_IMAGES;
  std::memcpy(to, &header, sizeof header);
  for (int y = 0; y < height; ++y) {
    std::memcpy(to + sizeof header + row * (height - 1 - y), pixels + static_cast<std::size_t>(y) * width, row);
  }
  return memory;
}

// CF_DIB: 24 bits, bottom-up, what is see-through laid over white.
UniqueGlobal Dib24OverWhite(const std::uint32_t* pixels, int width, int height) {
  const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  UniqueGlobal memory = GlobalCopy(nullptr, sizeof(BITMAPINFOHEADER) + row * height);
  LockedGlobal locked(memory.get());
  std::uint8_t* to = locked.data();
  if (!to) return {};
  const BITMAPINFO info = Dib32Header(width, height);
  BITMAPINFOHEADER header = info.bmiHeader;
  header.biBitCount = 24;
  header.biSizeImage = static_cast<DWORD>(row * height);
  std::memcpy(to, &header, sizeof header);
  for (int y = 0; y < height; ++y) {
    pixel::RowOverWhite(pixels + static_cast<std::size_t>(y) * width, to + sizeof header + row * (height - 1 - y),
                        static_cast<std::size_t>(width));
  }
  return memory;
}

}  // namespace

bool TMainForm::ClipboardCanPaste() { return !PasteFormats().empty(); }

// The clipboard is read and closed before the new photos are made: their
// error boxes must not keep it from other programs. A picture is read from
// the clipboard's own memory once, into its file and into the photo's
// picture (a "PNG" only into its file, which the photo is read from). A
// format that does not read gives way to the next; the paste fails only
// when none reads. Once it is closed, whatever the paste came to, the
// system's copies of what was read are let go: the photo's picture holds
// what it needs, and a large picture's copy would otherwise stay beside it
// while the photo is first shown.
void TMainForm::MnuPasteClick() {
  std::optional<PastedFile> pasted;
  std::optional<Bitmap> picture;
  std::optional<std::vector<std::string>> files;
  {
    struct CopiesLetGo {
      HWND owner;
      ~CopiesLetGo() { LetClipboardCopiesGo(owner); }
    } const copies{Handle()};  // after the clipboard below is closed
    OpenedClipboard clipboard(Handle());
    const std::vector<UINT> formats = OwnFormatFirst(PasteFormats());
    if (formats.empty()) return;
    for (const UINT format : formats) {
      if (format == CF_HDROP) {
        if (const HANDLE data = GetClipboardData(format)) files = DropPaths(static_cast<HDROP>(data));
        break;
      }
      if (!pasted) pasted.emplace(host_.ProgramPath());
      picture = ReadPasted(format, *pasted);
      if (picture) break;
    }
    if (!picture && !files) throw Error(kInvalidPicture);
  }
  if (picture) {
    host_.AddPastedPhoto(*this, *pasted, picture->Empty() ? nullptr : &*picture);
    return;
  }
  if (!files->empty()) host_.OpenPhotos(*this, *files);
}

// The photo at its own size, as it stands on the desktop: its own alpha, or
// the key colour see-through while the key is on; an animation's frame
// shown now.
void TMainForm::MnuCopyClick() {
  if (Photo.Empty()) return;
  const int width = Photo.Width(), height = Photo.Height();
  UniqueBitmap copy = Photo.Resampled(width, height, TransparentColor(), Photo.KeyColour());
  DIBSECTION section{};
  if (!copy || GetObjectW(copy.get(), sizeof section, &section) != sizeof section || !section.dsBm.bmBits) {
    throw Error(kNoMemoryToCopy);
  }
  auto* pixels = static_cast<std::uint32_t*>(section.dsBm.bmBits);
  const bool alpha = pixel::Unpremultiply(pixels, static_cast<std::size_t>(width) * height);
  const UINT png_format = PngClipboardFormat();
  UniqueGlobal png = png::InMemory(pixels, width, height, alpha);
  UniqueGlobal v5 = DibV5(pixels, width, height);
  UniqueGlobal dib = Dib24OverWhite(pixels, width, height);
  UniqueGlobal drop = DropFilesData({host_.FullPath(PhotoFileName)});
  if (!png || !v5 || !dib || !drop) throw Error(kNoMemoryToCopy);
  copy.reset();
  OpenedClipboard clipboard(Handle());
  clipboard.Empty();
  if (png_format != 0) clipboard.Put(png_format, std::move(png));
  clipboard.Put(CF_DIBV5, std::move(v5));
  clipboard.Put(CF_DIB, std::move(dib));
  clipboard.Put(CF_HDROP, std::move(drop));
}

}  // namespace fenwisp
