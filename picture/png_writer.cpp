/*
 * Encodes packed pixels as PNG through the imaging component, into a file or global memory. An
 * Encoder takes Start, then rows from top to bottom, then Finish. FileTarget lends it a file
 * stream and, after Finish, Close puts the file on the disk; InMemory runs the same Encoder over a
 * stream on a memory block and hands that block to the caller.
 */
#include "picture/png_writer.h"

#include <algorithm>

#include "core/band.h"
#include "win/system_library.h"
#include "win/wide.h"

namespace fenwisp::png {

namespace {

bool MakeFactory(ComPtr<IWICImagingFactory>& factory) {
  return EnsureCom() &&
         SUCCEEDED(CreateComInstance(CLSID_WICImagingFactory, IID_IWICImagingFactory, factory.put()));
}

}  // namespace

Status Encoder::Start(IStream* stream, int width, int height, bool alpha) {
  // Tested before the stream: a FileTarget without the component gives a null stream too, and this
  // order reports the missing component rather than a failed write.
  if (!MakeFactory(factory_)) return Status::kNoImagingComponent;
  if (!stream) return Status::kWriteFailed;
  ComPtr<IPropertyBag2> options;
  // SetPixelFormat writes the format it settled on back into this variable, hence the comparison
  // with a fresh value below.
  WICPixelFormatGUID format = alpha ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR;
  if (FAILED(factory_->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder_.out()))) {
    return Status::kNoImagingComponent;
  }
  if (FAILED(encoder_->Initialize(stream, WICBitmapEncoderNoCache)) ||
      FAILED(encoder_->CreateNewFrame(frame_.out(), options.out())) ||
      FAILED(frame_->Initialize(options.get())) ||
      FAILED(frame_->SetSize(static_cast<UINT>(width), static_cast<UINT>(height))) ||
      FAILED(frame_->SetPixelFormat(&format))) {
    return Status::kWriteFailed;
  }
  // The encoder offers the nearest format it writes; both asked for are
  // PNG's own.
  const WICPixelFormatGUID wanted = alpha ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR;
  if (format != wanted) return Status::kWriteFailed;
  width_ = width;
  alpha_ = alpha;
  if (!alpha) row_.assign(static_cast<std::size_t>(width) * 3, '\0');
  return Status::kOk;
}

bool Encoder::Write(const std::uint32_t* rows, int count) {
  // There is no frame before Start or after a successful Finish, so rows are refused then.
  if (!frame_) return false;
  if (alpha_) {
    const UINT stride = static_cast<UINT>(width_) * 4;
    return SUCCEEDED(frame_->WritePixels(static_cast<UINT>(count), stride, stride * static_cast<UINT>(count),
                                         reinterpret_cast<BYTE*>(const_cast<std::uint32_t*>(rows))));
  }
  for (int r = 0; r < count; ++r) {
    const std::uint32_t* in = rows + static_cast<std::size_t>(r) * width_;
    for (int x = 0; x < width_; ++x) {
      // Blue comes first, then green and red: 0xFF112233 becomes the bytes 33 22 11, and the top
      // byte is dropped.
      row_[3 * x] = static_cast<char>(in[x]);
      row_[3 * x + 1] = static_cast<char>(in[x] >> 8);
      row_[3 * x + 2] = static_cast<char>(in[x] >> 16);
    }
    if (!WriteRgb(reinterpret_cast<const std::uint8_t*>(row_.data()))) return false;
  }
  return true;
}

// The encoder only reads the row; its parameter is not const.
bool Encoder::WriteRgb(const std::uint8_t* row) {
  // Rows are packed without padding, so the stride is also the buffer's size: 5 pixels make 15
  // bytes.
  const auto size = static_cast<UINT>(width_) * 3;
  return frame_ && SUCCEEDED(frame_->WritePixels(1, size, size, const_cast<BYTE*>(row)));
}

Status Encoder::Finish() {
  // The frame has to be committed before the encoder that holds it.
  if (!frame_ || FAILED(frame_->Commit()) || FAILED(encoder_->Commit())) return Status::kWriteFailed;
  // Dropping both lets go of the target stream, which FileTarget::Close needs before it can open
  // the file again.
  frame_.reset();
  encoder_.reset();
  return Status::kOk;
}

FileTarget::FileTarget(const std::string& path) : path_(Wide(path)) {}

IStream* FileTarget::Open() {
  if (!MakeFactory(factory_) || FAILED(factory_->CreateStream(stream_.out())) ||
      FAILED(stream_->InitializeFromFilename(path_.c_str(), GENERIC_WRITE))) {
    stream_.reset();
    return nullptr;
  }
  // The stream stays owned by the target; the pointer is good until Close.
  return stream_.get();
}

// The imaging component's stream does not flush: the file is opened again
// for that once the stream has let it go.
bool FileTarget::Close() {
  // The open below shares the file with nobody, so it would fail while the stream still held it.
  stream_.reset();
  UniqueFile file(CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  return file && FlushFileBuffers(file.get());
}

UniqueGlobal InMemory(const std::uint32_t* pixels, int width, int height, bool alpha) {
  if (!EnsureCom()) return {};
  ComPtr<IStream> stream;
  if (FAILED(ole32::CreateStreamOnHGlobal(nullptr, FALSE, stream.out()))) return {};
  HGLOBAL memory = nullptr;
  if (FAILED(ole32::GetHGlobalFromStream(stream.get(), &memory))) return {};
  UniqueGlobal owned(memory);  // the stream does not free it
  Encoder encoder;
  if (encoder.Start(stream.get(), width, height, alpha) != Status::kOk) return {};
  // The last band may be shorter: if a band were 64 rows, a height of 150 would go as 64, 64 and
  // 22.
  for (int top = 0; top < height; top += kBandRows) {
    const int count = std::min(kBandRows, height - top);
    if (!encoder.Write(pixels + static_cast<std::size_t>(top) * width, count)) return {};
  }
  if (encoder.Finish() != Status::kOk) return {};
  // The memory grows in steps: cut to the PNG's own size, as a reader
  // that takes the block's size for the file's expects.
  ULARGE_INTEGER end{};
  if (FAILED(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_END, &end))) return {};
  // The stream refers to the block by its handle, which the reallocation may change, so it goes
  // first.
  stream.reset();
  if (end.QuadPart < GlobalSize(owned.get())) {
    if (HGLOBAL smaller = GlobalReAlloc(owned.get(), static_cast<SIZE_T>(end.QuadPart), GMEM_MOVEABLE)) {
      // On success the old handle is no longer ours to free, so it is given up before the new one
      // is taken. On failure the old block is still valid and is returned at its larger size.
      owned.release();
      owned.reset(smaller);
    }
  }
  return owned;
}

}  // namespace fenwisp::png
