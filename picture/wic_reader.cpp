#include "picture/wic_reader.h"

#include <wincodec.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>

#include "core/bmp_reader.h"
#include "win/com.h"
#include "core/decoded_rows.h"
#include "core/band.h"
#include "win/dib.h"

namespace fenwisp::wic {

namespace {

// Where decoders report the orientation tag: in a JPEG's Exif block, in a
// TIFF's first directory, and the system's own name for it (which newer
// decoders answer whatever the container).
constexpr const wchar_t* kOrientationQueries[] = {
    L"/app1/ifd/{ushort=274}",
    L"/ifd/{ushort=274}",
    L"System.Photo.Orientation",
};

// The orientation tag of the frame, or 1 (upright) when the decoder reports
// none.
int ReadOrientation(IWICBitmapFrameDecode* frame) {
  ComPtr<IWICMetadataQueryReader> query;
  if (FAILED(frame->GetMetadataQueryReader(query.out()))) {
    return 1;
  }
  for (const wchar_t* name : kOrientationQueries) {
    PROPVARIANT value;
    PropVariantInit(&value);
    const HRESULT found = query->GetMetadataByName(name, &value);
    const int tag = SUCCEEDED(found) && value.vt == VT_UI2 ? value.uiVal : 0;
    ClearPropVariant(&value);
    if (tag != 0) return rows::NormalOrientation(tag);
  }
  return 1;
}

// The decoder's first frame of the file behind a converter to premultiplied
// BGRA; `open` points the stream at the file or at its bytes.
Status OpenConverted(const std::function<HRESULT(IWICStream&)>& open, ComPtr<IWICFormatConverter>& converter,
                     ComPtr<IWICBitmapFrameDecode>& frame) {
  ComPtr<IWICImagingFactory> factory;
  if (!EnsureCom() ||
      FAILED(CreateComInstance(CLSID_WICImagingFactory, IID_IWICImagingFactory, factory.put()))) {
    return Status::kNoImagingComponent;
  }
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  if (FAILED(factory->CreateStream(stream.out())) ||
      FAILED(open(*stream.get())) ||
      FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                              decoder.out())) ||
      FAILED(decoder->GetFrame(0, frame.out())) ||
      FAILED(factory->CreateFormatConverter(converter.out())) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone,
                                   nullptr, 0.0, WICBitmapPaletteTypeMedianCut))) {
    return Status::kUnreadable;
  }
  return Status::kOk;
}

// The converted frame's size, within the same limits as for bitmaps: what
// a 32-bit process can still hold.
Status ReadSize(IWICFormatConverter* converter, int& width, int& height) {
  UINT frame_width = 0, frame_height = 0;
  if (FAILED(converter->GetSize(&frame_width, &frame_height))) return Status::kUnreadable;
  if (frame_width == 0 || frame_height == 0) return Status::kUnreadable;
  if (frame_width > bmp::kMaxSide || frame_height > bmp::kMaxSide ||
      std::uint64_t{frame_width} * frame_height > bmp::kMaxPixels) {
    return Status::kOutOfResources;
  }
  width = static_cast<int>(frame_width);
  height = static_cast<int>(frame_height);
  return Status::kOk;
}

// The converter's rows into `pixels` (the picture turned by `orientation`),
// a band at a time, through `band` when the picture is turned; `transparent`
// is whether any pixel is.
Status CopyRows(IWICFormatConverter* converter, int width, int height, int orientation, std::uint32_t* band,
                std::uint32_t* pixels, bool& transparent) {
  transparent = false;
  const UINT stride = static_cast<UINT>(width) * 4;
  for (int top = 0; top < height; top += kBandRows) {
    const int count = std::min(kBandRows, height - top);
    std::uint32_t* rows = band ? band : pixels + static_cast<std::size_t>(top) * width;
    const WICRect rect{0, top, width, count};
    if (FAILED(converter->CopyPixels(&rect, stride, stride * static_cast<UINT>(count),
                                     reinterpret_cast<BYTE*>(rows)))) {
      return Status::kUnreadable;
    }
    if (!transparent) {
      transparent = rows::AnyTransparent(rows, static_cast<std::size_t>(width) * count);
    }
    if (band) rows::PlaceRows(orientation, rows, width, height, top, count, pixels);
  }
  return Status::kOk;
}

}  // namespace

namespace {

Status ReadFrom(const std::function<HRESULT(IWICStream&)>& open, Picture& out) {
  ComPtr<IWICFormatConverter> converter;
  ComPtr<IWICBitmapFrameDecode> frame;
  if (const Status s = OpenConverted(open, converter, frame); s != Status::kOk) return s;
  int width = 0, height = 0;
  if (const Status s = ReadSize(converter.get(), width, height); s != Status::kOk) return s;
  const int orientation = ReadOrientation(frame.get());
  const bool swapped = rows::SwapsSides(orientation);

  std::uint32_t* pixels = nullptr;
  UniqueBitmap dib = MakeDib32Section(swapped ? height : width, swapped ? width : height, pixels);
  if (!dib || !pixels) return Status::kOutOfResources;
  std::unique_ptr<std::uint32_t[]> band;
  if (orientation != 1) {
    band.reset(new (std::nothrow) std::uint32_t[static_cast<std::size_t>(width) * kBandRows]);
    if (!band) return Status::kOutOfResources;
  }
  bool transparent = false;
  if (const Status s = CopyRows(converter.get(), width, height, orientation, band.get(), pixels, transparent);
      s != Status::kOk) {
    return s;
  }
  out.dib = std::move(dib);
  out.width = swapped ? height : width;
  out.height = swapped ? width : height;
  out.transparent = transparent;
  return Status::kOk;
}

}  // namespace

// The file is read through the component's own stream, not mapped here:
// that way its bytes are the decoder's business, read as it needs them.
// The decoder's rows go through a converter to premultiplied BGRA and from
// there straight into the DIB section, a band at a time; only a turned
// picture passes through a band buffer on its way. So beyond what the
// decoder holds itself, the load takes the picture once, and one band.
Status Read(const std::wstring& path, Picture& out) {
  return ReadFrom([&path](IWICStream& stream) { return stream.InitializeFromFilename(path.c_str(), GENERIC_READ); },
                  out);
}

// A read-only stream never writes to the memory it is given.
Status Read(const std::uint8_t* bytes, std::size_t size, Picture& out) {
  if (!bytes || size > 0xFFFFFFFFu) return Status::kUnreadable;
  return ReadFrom(
      [bytes, size](IWICStream& stream) {
        return stream.InitializeFromMemory(const_cast<BYTE*>(bytes), static_cast<DWORD>(size));
      },
      out);
}

Status Premultiply(std::uint32_t* pixels, int width, int height) {
  ComPtr<IWICImagingFactory> factory;
  if (!EnsureCom() ||
      FAILED(CreateComInstance(CLSID_WICImagingFactory, IID_IWICImagingFactory, factory.put()))) {
    return Status::kNoImagingComponent;
  }
  const UINT stride = static_cast<UINT>(width) * 4;
  for (int top = 0; top < height; top += kBandRows) {
    const int count = std::min(kBandRows, height - top);
    auto* rows = reinterpret_cast<BYTE*>(pixels + static_cast<std::size_t>(top) * width);
    const UINT size = stride * static_cast<UINT>(count);
    // The band is copied into the bitmap, so the converter may write its
    // rows back where they came from.
    ComPtr<IWICBitmap> band;
    ComPtr<IWICFormatConverter> converter;
    if (FAILED(factory->CreateBitmapFromMemory(static_cast<UINT>(width), static_cast<UINT>(count),
                                               GUID_WICPixelFormat32bppBGRA, stride, size, rows, band.out())) ||
        FAILED(factory->CreateFormatConverter(converter.out())) ||
        FAILED(converter->Initialize(band.get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr,
                                     0.0, WICBitmapPaletteTypeMedianCut)) ||
        FAILED(converter->CopyPixels(nullptr, stride, size, rows))) {
      return Status::kOutOfResources;
    }
  }
  return Status::kOk;
}

}  // namespace fenwisp::wic
