/*
 * Appends the bytes of a GIF to a string in the order a decoder reads them: screen size, palette,
 * optional loop extension, then each frame's control block, position and pixels. MakeAnimatedGif
 * drives this and passes each frame's indices to GifImageData, which packs them into codes.
 * SolidFrame fills a plan for it. A plan needs width times height indices, since they are encoded
 * as given.
 */
#include "gif_files.h"

namespace fenwisp::test {

namespace {

void PutLe16(std::string& s, int value) {
  s += static_cast<char>(value & 0xFF);
  s += static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

std::string GifImageData(const std::vector<int>& indices, int code_bits, std::size_t clear_every) {
  const int clear = 1 << (code_bits - 1);
  std::string codes;
  std::uint32_t bits = 0;
  int filled = 0;
  const auto put = [&](int code) {
    bits |= static_cast<std::uint32_t>(code) << filled;
    filled += code_bits;
    // Codes go in low bits first. At most 7 bits wait between calls, so a 9-bit code makes 16 at
    // most, well within the 32-bit buffer.
    while (filled >= 8) {
      codes += static_cast<char>(bits & 0xFF);
      bits >>= 8;
      filled -= 8;
    }
  };
  for (std::size_t i = 0; i < indices.size(); ++i) {
    // True at index 0 too, so data starts with a clear. At 200 nine-bit codes per clear, the
    // decoder's table stays under 512 entries (258 + 199 = 457).
    if (i % clear_every == 0) put(clear);
    put(indices[i]);
  }
  put(clear + 1);  // end of information
  if (filled > 0) codes += static_cast<char>(bits & 0xFF);
  std::string data;
  // 600 bytes become blocks of 255, 255 and 90.
  for (std::size_t at = 0; at < codes.size(); at += 255) {
    const std::string block = codes.substr(at, 255);
    data += static_cast<char>(block.size());
    data += block;
  }
  data += '\0';
  return data;
}

std::string MakeAnimatedGif(int width, int height, const std::vector<std::uint32_t>& palette,
                            const std::vector<GifFramePlan>& frames, int loop_count) {
  std::string s = "GIF89a";
  PutLe16(s, width);
  PutLe16(s, height);
  s += '\xF7';  // a global table of 256 colours, 8 bits each
  s += '\0';    // background index
  s += '\0';    // aspect
  for (int i = 0; i < 256; ++i) {
    const std::uint32_t c = i < static_cast<int>(palette.size()) ? palette[i] : 0;
    s += static_cast<char>((c >> 16) & 0xFF);
    s += static_cast<char>((c >> 8) & 0xFF);
    s += static_cast<char>(c & 0xFF);
  }
  if (loop_count >= 0) {
    // This literal must hold no zero byte, as += would stop there; zeros are appended as chars.
    s += "\x21\xFF\x0B" "NETSCAPE2.0" "\x03\x01";
    PutLe16(s, loop_count);
    s += '\0';
  }
  for (const GifFramePlan& f : frames) {
    s += "\x21\xF9\x04";
    // Disposal 2 with a transparent index gives (2 << 2) | 1 = 9.
    s += static_cast<char>((f.disposal << 2) | (f.transparent >= 0 ? 1 : 0));
    PutLe16(s, f.delay);
    s += static_cast<char>(f.transparent >= 0 ? f.transparent : 0);
    s += '\0';
    s += '\x2C';
    PutLe16(s, f.left);
    PutLe16(s, f.top);
    PutLe16(s, f.width);
    PutLe16(s, f.height);
    s += '\0';  // no local table, not interlaced
    s += '\x08';
    // Every pixel its own 9-bit code (minimum code size 8); a clear code
    // before the table would need 10 bits.
    s += GifImageData(std::vector<int>(f.indices.begin(), f.indices.end()), 9, 200);
  }
  s += '\x3B';
  return s;
}

GifFramePlan SolidFrame(int left, int top, int width, int height, std::uint8_t index, int delay) {
  GifFramePlan f;
  f.left = left;
  f.top = top;
  f.width = width;
  f.height = height;
  f.delay = delay;
  f.indices.assign(static_cast<std::size_t>(width) * height, index);
  return f;
}

}  // namespace fenwisp::test
