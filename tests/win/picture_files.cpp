#include "picture_files.h"

#include "gif_files.h"

#include <objbase.h>
#include <wincodec.h>

#include <cstring>
#include <stdexcept>

#include "win/com.h"

namespace fenwisp::test {

namespace {

void PutLe(std::string& s, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void PutBe(std::string& s, std::uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void Check(HRESULT result, const char* what) {
  if (FAILED(result)) throw std::runtime_error(std::string("encoding failed at ") + what);
}

// One frame through the system's encoder for `container`, handed the pixels
// as 32-bit BGRA or 24-bit BGR.
std::string Encode(REFGUID container, const Pixels& pixels, bool with_alpha) {
  if (!EnsureCom()) throw std::runtime_error("no COM");
  ComPtr<IWICImagingFactory> factory;
  Check(CreateComInstance(CLSID_WICImagingFactory, IID_IWICImagingFactory, factory.put()), "factory");
  ComPtr<IStream> stream;
  Check(CreateStreamOnHGlobal(nullptr, TRUE, stream.out()), "stream");
  ComPtr<IWICBitmapEncoder> encoder;
  Check(factory->CreateEncoder(container, nullptr, encoder.out()), "encoder");
  Check(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache), "initialize");
  ComPtr<IWICBitmapFrameEncode> frame;
  ComPtr<IPropertyBag2> options;
  Check(encoder->CreateNewFrame(frame.out(), options.out()), "frame");
  Check(frame->Initialize(options.get()), "frame options");
  Check(frame->SetSize(static_cast<UINT>(pixels.width), static_cast<UINT>(pixels.height)), "size");
  WICPixelFormatGUID format = with_alpha ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR;
  Check(frame->SetPixelFormat(&format), "format");
  const int bytes_pp = with_alpha ? 4 : 3;
  const int stride = (pixels.width * bytes_pp + 3) & ~3;
  std::string rows;
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) PutLe(rows, pixels.At(x, y), bytes_pp);
    rows.append(static_cast<std::size_t>(stride - pixels.width * bytes_pp), '\0');
  }
  Check(frame->WritePixels(static_cast<UINT>(pixels.height), static_cast<UINT>(stride),
                           static_cast<UINT>(rows.size()), reinterpret_cast<BYTE*>(rows.data())),
        "pixels");
  Check(frame->Commit(), "frame commit");
  Check(encoder->Commit(), "commit");
  HGLOBAL memory = nullptr;
  Check(GetHGlobalFromStream(stream.get(), &memory), "memory");
  STATSTG stat{};
  Check(stream->Stat(&stat, STATFLAG_NONAME), "stat");
  const char* bytes = static_cast<const char*>(GlobalLock(memory));
  std::string out(bytes, static_cast<std::size_t>(stat.cbSize.QuadPart));
  GlobalUnlock(memory);
  return out;
}

std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= static_cast<std::uint8_t>(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

}  // namespace

Pixels MakePixels(int width, int height, std::uint32_t (*pixel)(int x, int y)) {
  Pixels p{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) p.argb.push_back(pixel(x, y));
  }
  return p;
}

std::string EncodePng(const Pixels& pixels, bool with_alpha) {
  return Encode(GUID_ContainerFormatPng, pixels, with_alpha);
}

std::string EncodeJpeg(const Pixels& pixels) { return Encode(GUID_ContainerFormatJpeg, pixels, false); }

// The chunk goes right after IHDR (8 bytes of signature, then 25 of IHDR),
// before the image data, where the format wants it.
std::string WithTransparentColour(const std::string& png, std::uint32_t rgb) {
  std::string body = "tRNS";
  PutBe(body, (rgb >> 16) & 0xFF, 2);
  PutBe(body, (rgb >> 8) & 0xFF, 2);
  PutBe(body, rgb & 0xFF, 2);
  std::string chunk;
  PutBe(chunk, static_cast<std::uint32_t>(body.size() - 4), 4);
  chunk += body;
  PutBe(chunk, Crc32(body), 4);
  return png.substr(0, 33) + chunk + png.substr(33);
}

// An APP1 "Exif" block right after the start-of-image marker: a
// little-endian TIFF header and one directory holding the one tag.
std::string WithExifOrientation(const std::string& jpeg, int orientation) {
  std::string tiff = "II";
  PutLe(tiff, 42, 2);
  PutLe(tiff, 8, 4);  // the directory follows the header
  PutLe(tiff, 1, 2);  // one entry:
  PutLe(tiff, 274, 2);
  PutLe(tiff, 3, 2);  // SHORT
  PutLe(tiff, 1, 4);
  PutLe(tiff, static_cast<std::uint32_t>(orientation), 4);
  PutLe(tiff, 0, 4);  // no next directory
  std::string app1 = "\xFF\xE1";
  const std::string body = std::string("Exif\0\0", 6) + tiff;
  PutBe(app1, static_cast<std::uint32_t>(body.size() + 2), 2);
  return jpeg.substr(0, 2) + app1 + body + jpeg.substr(2);
}

// The image data is LZW with 2-bit roots, written so that the code table
// never grows past 3-bit codes: a clear code before every two pixels.
std::string MakeGif(int width, int height, const std::vector<std::uint32_t>& palette,
                    const std::vector<int>& indices, int transparent_index) {
  std::string s = "GIF89a";
  PutLe(s, static_cast<std::uint32_t>(width), 2);
  PutLe(s, static_cast<std::uint32_t>(height), 2);
  s += '\x91';  // a global table of 4 colours
  s += '\0';    // background index
  s += '\0';    // aspect
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t c = i < static_cast<int>(palette.size()) ? palette[i] : 0;
    PutBe(s, c, 3);
  }
  if (transparent_index >= 0) {  // graphic control extension
    s += "\x21\xF9\x04";
    s += '\x01';  // transparent index given
    PutLe(s, 0, 2);
    s += static_cast<char>(transparent_index);
    s += '\0';
  }
  s += '\x2C';
  PutLe(s, 0, 2);
  PutLe(s, 0, 2);
  PutLe(s, static_cast<std::uint32_t>(width), 2);
  PutLe(s, static_cast<std::uint32_t>(height), 2);
  s += '\0';
  s += '\x02';  // minimum code size

  s += GifImageData(indices, 3, 2);
  s += '\x3B';
  return s;
}

std::string MakeTiff(const Pixels& pixels, int orientation) {
  const auto w = static_cast<std::uint32_t>(pixels.width);
  const auto h = static_cast<std::uint32_t>(pixels.height);
  constexpr std::uint32_t kEntries = 10;
  constexpr std::uint32_t kBitsAt = 8 + 2 + kEntries * 12 + 4;  // after the directory
  constexpr std::uint32_t kDataAt = kBitsAt + 6;
  std::string s = "II";
  PutLe(s, 42, 2);
  PutLe(s, 8, 4);
  PutLe(s, kEntries, 2);
  const auto entry = [&s](std::uint32_t tag, std::uint32_t type, std::uint32_t count, std::uint32_t value) {
    PutLe(s, tag, 2);
    PutLe(s, type, 2);
    PutLe(s, count, 4);
    PutLe(s, value, 4);
  };
  constexpr std::uint32_t kShort = 3, kLong = 4;
  entry(256, kLong, 1, w);                 // width
  entry(257, kLong, 1, h);                 // height
  entry(258, kShort, 3, kBitsAt);          // 8 bits for each of 3 samples
  entry(259, kShort, 1, 1);                // not compressed
  entry(262, kShort, 1, 2);                // RGB
  entry(273, kLong, 1, kDataAt);           // the one strip
  entry(274, kShort, 1, static_cast<std::uint32_t>(orientation));
  entry(277, kShort, 1, 3);                // samples per pixel
  entry(278, kLong, 1, h);                 // rows per strip
  entry(279, kLong, 1, w * h * 3);         // strip bytes
  PutLe(s, 0, 4);                          // no next directory
  for (int i = 0; i < 3; ++i) PutLe(s, 8, 2);
  for (const std::uint32_t p : pixels.argb) PutBe(s, p & 0xFFFFFF, 3);
  return s;
}

std::uint32_t DibPixel(HBITMAP dib_section, int x, int y) {
  DIBSECTION dib{};
  if (GetObjectW(dib_section, sizeof dib, &dib) != sizeof dib || !dib.dsBm.bmBits) return 0xDEADBEEF;
  const auto* row = static_cast<const std::uint8_t*>(dib.dsBm.bmBits) +
                    static_cast<std::size_t>(y) * static_cast<std::size_t>(dib.dsBm.bmWidthBytes);
  std::uint32_t v;
  std::memcpy(&v, row + x * 4, 4);
  return v;
}

}  // namespace fenwisp::test
