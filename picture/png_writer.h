// Writing PNG pictures through the Windows Imaging Component's encoder: to
// a new file beside the program (a picture pasted from the clipboard) or
// to memory (a photo copied to the clipboard). Rows go to the encoder as
// they come, a band at a time, so the writer holds no picture of its own.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <wincodec.h>

#include <cstdint>
#include <string>

#include "win/com.h"
#include "win/handles.h"

namespace fenwisp::png {

enum class Status {
  kOk,
  kWriteFailed,         // the file or stream could not be written
  kNoImagingComponent,  // the system cannot encode pictures here
};

// One PNG being written.
class Encoder {
 public:
  // Starts a PNG of width x height pixels in `stream`: with `alpha` 32-bit
  // BGRA with its alpha, otherwise 24-bit BGR (the rows' fourth byte left
  // out).
  Status Start(IStream* stream, int width, int height, bool alpha);
  // The next `count` rows, top to bottom, `width` pixels each, packed:
  // 0xAARRGGBB, the colours not premultiplied by alpha. False when the
  // encoder refuses them.
  bool Write(const std::uint32_t* rows, int count);
  // The next row of a PNG started without alpha, as 24-bit pixels: blue,
  // green, red, `width` of them. False when the encoder refuses it.
  bool WriteRgb(const std::uint8_t* row);
  // Ends the picture once every row is written.
  Status Finish();

 private:
  ComPtr<IWICImagingFactory> factory_;
  ComPtr<IWICBitmapEncoder> encoder_;
  ComPtr<IWICBitmapFrameEncode> frame_;
  int width_ = 0;
  bool alpha_ = false;
  std::string row_;  // a row of 24-bit pixels
};

// A file written by an Encoder: `path` made anew (one there is replaced),
// written through the imaging component's file stream, and flushed to the
// disk by Close, so it can be moved to its name and be whole.
class FileTarget {
 public:
  // `path` in UTF-8, made UTF-16 here once for both opens.
  explicit FileTarget(const std::string& path);
  // The stream to start an Encoder in; null when the file cannot be made.
  IStream* Open();
  // After the Encoder finished: releases the stream and flushes the file.
  bool Close();

 private:
  std::wstring path_;
  ComPtr<IWICImagingFactory> factory_;
  ComPtr<IWICStream> stream_;
};

// A whole picture of width x height packed rows (as Encoder::Write takes
// them) as PNG bytes in movable global memory, the size of the PNG
// exactly, for the clipboard. Empty when it cannot be made.
UniqueGlobal InMemory(const std::uint32_t* pixels, int width, int height, bool alpha);

}  // namespace fenwisp::png
