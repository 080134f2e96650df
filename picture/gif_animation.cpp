#include "picture/gif_animation.h"

#include <wincodec.h>

#include <algorithm>

#include "core/bmp_reader.h"
#include "core/gif_blocks.h"
#include "core/picture_limits.h"
#include "win/com.h"
#include "win/dib.h"

namespace fenwisp {

struct GifAnimation::Wic {
  ComPtr<IWICImagingFactory> factory;
  // The file's bytes, which the stream reads, held until the stream and
  // the decoder are gone; or the whole frames of a file cut off in a
  // frame, with its trailer put back.
  std::shared_ptr<const std::uint8_t> file;
  std::vector<std::uint8_t> whole_frames;
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICPalette> palette;

  // A decoder for a GIF of at least `least` frames in `size` bytes at
  // `bytes`, read in place (a read-only stream does not write to them).
  bool OpenDecoder(const std::uint8_t* bytes, std::size_t size, UINT& frames, UINT least) {
    GUID container{};
    return size <= 0xFFFFFFFFu && SUCCEEDED(factory->CreateStream(stream.out())) &&
           SUCCEEDED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes), static_cast<DWORD>(size))) &&
           SUCCEEDED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                                      decoder.out())) &&
           SUCCEEDED(decoder->GetContainerFormat(&container)) && container == GUID_ContainerFormatGif &&
           SUCCEEDED(decoder->GetFrameCount(&frames)) && frames >= least;
  }
};

namespace {

// A metadata item read as an unsigned number; `otherwise` when the decoder
// has no such item or it is not a number.
unsigned ReadNumber(IWICMetadataQueryReader* query, const wchar_t* name, unsigned otherwise) {
  if (!query) return otherwise;
  PROPVARIANT value;
  PropVariantInit(&value);
  unsigned number = otherwise;
  if (SUCCEEDED(query->GetMetadataByName(name, &value))) {
    switch (value.vt) {
      case VT_UI1: number = value.bVal; break;
      case VT_UI2: number = value.uiVal; break;
      case VT_UI4: number = value.ulVal; break;
      case VT_BOOL: number = value.boolVal != VARIANT_FALSE; break;
      default: break;
    }
  }
  ClearPropVariant(&value);
  return number;
}

// A metadata item that is a run of bytes (VT_UI1 | VT_VECTOR).
std::vector<std::uint8_t> ReadBytes(IWICMetadataQueryReader* query, const wchar_t* name) {
  std::vector<std::uint8_t> bytes;
  if (!query) return bytes;
  PROPVARIANT value;
  PropVariantInit(&value);
  if (SUCCEEDED(query->GetMetadataByName(name, &value)) && value.vt == (VT_UI1 | VT_VECTOR)) {
    bytes.assign(value.caub.pElems, value.caub.pElems + value.caub.cElems);
  }
  ClearPropVariant(&value);
  return bytes;
}

// The whole frames of a GIF file that is cut off in a frame, with the
// trailer put back: what the imaging component is then given. Empty when the
// file is whole, or not even its first frame is.
std::vector<std::uint8_t> WholeFramesOf(const std::uint8_t* bytes, const gif::WholeFrames& whole) {
  if (!bytes || !whole.cut || whole.frames < 1) return {};
  std::vector<std::uint8_t> repaired(bytes, bytes + whole.length);
  repaired.push_back(0x3B);
  return repaired;
}

// The loop count of the NETSCAPE2.0 application extension (or its twin
// ANIMEXTS1.0): its data sub-block is 3 bytes, an identifier 1 and the
// count, little-endian. The decoder reports the sub-block with its size
// byte in front; one that leaves it out is read too.
int ReadLoopCount(IWICMetadataQueryReader* query) {
  const std::vector<std::uint8_t> id = ReadBytes(query, L"/appext/Application");
  const std::string name(id.begin(), id.end());
  if (name != "NETSCAPE2.0" && name != "ANIMEXTS1.0") return gif::kNoLoopCount;
  const std::vector<std::uint8_t> data = ReadBytes(query, L"/appext/Data");
  std::size_t at = data.size() >= 4 && data[0] == 3 ? 1 : 0;
  if (data.size() < at + 3 || data[at] != 1) return gif::kNoLoopCount;
  return data[at + 1] | (data[at + 2] << 8);
}

}  // namespace

GifAnimation::~GifAnimation() = default;

// The imaging component's decoder for the GIF whose `size` bytes are
// `bytes`, whose whole frames are `whole`: `frames` it holds, and `cut`
// when it is the file's whole frames alone. Null when it is not a GIF of
// more than one frame, nor one cut off with at least one whole frame.
std::unique_ptr<GifAnimation::Wic> GifAnimation::OpenDecoder(std::shared_ptr<const std::uint8_t> bytes,
                                                             std::size_t size, const gif::WholeFrames& whole,
                                                             UINT& frames, bool& cut) {
  auto wic = std::make_unique<Wic>();
  if (FAILED(CreateComInstance(CLSID_WICImagingFactory, IID_IWICImagingFactory, wic->factory.put())) ||
      FAILED(wic->factory->CreatePalette(wic->palette.out()))) {
    return nullptr;
  }
  cut = false;
  if (wic->OpenDecoder(bytes.get(), size, frames, 2)) {
    wic->file = std::move(bytes);
    return wic;
  }
  // A file cut off in a frame (a download that stopped) may be refused
  // whole; Wine's decoder, which reads every frame at once, does. Its whole
  // frames play, one alone included, and the one that was cut ends the
  // animation, as a frame that fails to decode does where frames are
  // decoded one by one.
  wic->whole_frames = WholeFramesOf(bytes.get(), whole);
  if (wic->whole_frames.empty() ||
      !wic->OpenDecoder(wic->whole_frames.data(), wic->whole_frames.size(), frames, 1)) {
    return nullptr;
  }
  cut = true;
  return wic;
}

std::unique_ptr<GifAnimation> GifAnimation::Open(std::shared_ptr<const std::uint8_t> bytes, std::size_t size) {
  if (!bytes || !EnsureCom()) return nullptr;
  const gif::WholeFrames whole = gif::FindWholeFrames(bytes.get(), size);
  UINT frames = 0;
  bool cut = false;
  std::unique_ptr<Wic> wic = OpenDecoder(std::move(bytes), size, whole, frames, cut);
  if (!wic) return nullptr;
  std::unique_ptr<GifAnimation> animation(new GifAnimation);
  animation->wic_ = std::move(wic);
  // The frame that was cut counts: reaching it ends the animation.
  animation->frame_count_ = static_cast<int>(frames) + (cut ? 1 : 0);

  ComPtr<IWICMetadataQueryReader> query;
  animation->wic_->decoder->GetMetadataQueryReader(query.out());
  const unsigned width = ReadNumber(query.get(), L"/logscrdesc/Width", 0);
  const unsigned height = ReadNumber(query.get(), L"/logscrdesc/Height", 0);
  animation->loop_count_ = ReadLoopCount(query.get());

  // The first frame is read before the canvas is made: a logical screen of
  // no size (some encoders write one) takes the first frame's extent.
  gif::Frame first;
  if (!animation->Decode(0, first) || !animation->MakeCanvas(first, width, height)) return nullptr;
  // Without a transparent colour in any frame, and with the first frame
  // covering the whole canvas, the animation has no transparency of its
  // own: it is keyed on its first frame's corner, as a still picture is.
  const std::size_t count = static_cast<std::size_t>(animation->width_) * animation->height_;
  animation->own_transparency_ =
      whole.transparent_colour ||
      std::any_of(animation->pixels_, animation->pixels_ + count, [](std::uint32_t p) { return p >> 24 != 0xFF; });
  animation->key_pixel_ = animation->pixels_[0] & 0xFFFFFF;
  return animation;
}

// The canvas, `width` x `height` as the logical screen says (the first
// frame's extent when it says no size), with the first frame composed on
// it. False when it is of no size, past the readers' limits, or there is
// no memory for it.
bool GifAnimation::MakeCanvas(const gif::Frame& first, unsigned width, unsigned height) {
  if (width == 0 || height == 0) {
    width = static_cast<unsigned>(first.left + first.width);
    height = static_cast<unsigned>(first.top + first.height);
  }
  if (width == 0 || height == 0 || width > bmp::kMaxSide || height > bmp::kMaxSide ||
      std::uint64_t{width} * height > bmp::kMaxPixels) {
    return false;
  }
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
  canvas_ = MakeDib32Section(width_, height_, pixels_);
  if (!canvas_ || !pixels_) return false;
  composer_ = std::make_unique<gif::Composer>(pixels_, width_, height_);
  changed_ = composer_->Draw(first, true);
  frame_ = 0;
  return true;
}

// Reads frame `index` into the frame buffers, its place and disposal from
// its descriptor and graphic control extension. Touches nothing of the
// canvas, so a frame that fails halfway leaves the last good one showing.
bool GifAnimation::Decode(int index, gif::Frame& frame) {
  ComPtr<IWICBitmapFrameDecode> source;
  UINT width = 0, height = 0;
  WICPixelFormatGUID format{};
  if (FAILED(wic_->decoder->GetFrame(static_cast<UINT>(index), source.out())) ||
      FAILED(source->GetSize(&width, &height)) || FAILED(source->GetPixelFormat(&format)) ||
      format != GUID_WICPixelFormat8bppIndexed || width == 0 || height == 0 ||
      std::uint64_t{width} * height > bmp::kMaxPixels) {
    return false;
  }
  UINT colours = 0;
  palette_.assign(256, 0);
  if (FAILED(source->CopyPalette(wic_->palette.get())) ||
      FAILED(wic_->palette->GetColors(256, palette_.data(), &colours))) {
    return false;
  }
  indices_.resize(static_cast<std::size_t>(width) * height);
  if (FAILED(source->CopyPixels(nullptr, width, static_cast<UINT>(indices_.size()), indices_.data()))) {
    return false;
  }
  facts_.resize(std::max<std::size_t>(facts_.size(), static_cast<std::size_t>(index) + 1));
  FrameFacts& facts = facts_[static_cast<std::size_t>(index)];
  if (!facts.read) {
    ComPtr<IWICMetadataQueryReader> query;
    source->GetMetadataQueryReader(query.out());
    facts.left = static_cast<int>(ReadNumber(query.get(), L"/imgdesc/Left", 0));
    facts.top = static_cast<int>(ReadNumber(query.get(), L"/imgdesc/Top", 0));
    facts.disposal = gif::DisposalFromField(static_cast<int>(ReadNumber(query.get(), L"/grctlext/Disposal", 0)));
    facts.transparent_index =
        ReadNumber(query.get(), L"/grctlext/TransparencyFlag", 0)
            ? static_cast<int>(ReadNumber(query.get(), L"/grctlext/TransparentColorIndex", 0))
            : -1;
    facts.delay = static_cast<int>(ReadNumber(query.get(), L"/grctlext/Delay", 0));
    facts.read = true;
  }
  frame.left = facts.left;
  frame.top = facts.top;
  frame.width = static_cast<int>(width);
  frame.height = static_cast<int>(height);
  frame.disposal = facts.disposal;
  frame.transparent_index = facts.transparent_index;
  frame.indices = indices_.data();
  frame.stride = static_cast<int>(width);
  frame.palette = palette_.data();
  frame.palette_size = static_cast<int>(std::min<UINT>(colours, 256));
  delay_ = facts.delay;
  return true;
}

bool GifAnimation::DrawFrame(int index) {
  gif::Frame frame;
  if (index < 0 || index >= frame_count_ || !Decode(index, frame)) return false;
  // What the frame changed, as it may be shown: a loop's first frame, which
  // clears the canvas and most often draws it all again, counts only where
  // it differs from the loop's last.
  composer_->Draw(frame, index == 0, changed_);
  frame_ = index;
  if (turned_ && !changed_.Empty()) {
    // The part the frame changed, turned into the canvas as shown.
    const PixelRect part{changed_.left, changed_.top, changed_.right, changed_.bottom};
    TurnPixels(orientation_, pixels_ + static_cast<std::size_t>(part.top) * static_cast<std::size_t>(width_), width_,
               height_, part, turned_pixels_);
    const PixelRect shown = TurnedPart(orientation_, width_, height_, part);
    changed_ = {shown.left, shown.top, shown.right, shown.bottom};
  }
  return true;
}

bool GifAnimation::SetOrientation(Orientation orientation) {
  UniqueBitmap turned;
  std::uint32_t* bits = nullptr;
  if (!orientation.Upright()) {
    turned = orientation.SwapsSides() ? MakeDib32Section(height_, width_, bits) : MakeDib32Section(width_, height_, bits);
    if (!turned || !bits) return false;
    GdiFlush();
    TurnPixels(orientation, pixels_, width_, height_, {0, 0, width_, height_}, bits);
  }
  turned_ = std::move(turned);
  turned_pixels_ = bits;
  orientation_ = orientation;
  changed_ = {0, 0, Width(), Height()};
  return true;
}

}  // namespace fenwisp
