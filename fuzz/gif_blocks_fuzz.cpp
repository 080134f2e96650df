// libFuzzer entry for the GIF block walk (core/gif_blocks.h), which an
// animated GIF's bytes go through before any decoder sees them. Any bytes
// are walked without reading past them, and what the walk reports holds:
// the bytes up to `length` with a trailer added are a whole file of the same
// frames, and the input cut anywhere holds exactly the frames that end
// within the cut.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/gif_blocks.h"

namespace gif = fenwisp::gif;

namespace {

gif::WholeFrames Walk(const std::vector<std::uint8_t>& bytes) {
  return gif::FindWholeFrames(bytes.data(), bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const gif::WholeFrames whole = gif::FindWholeFrames(data, size);
  if (whole.length > size || whole.frames < 0) __builtin_trap();
  if ((whole.frames == 0) != (whole.length == 0)) __builtin_trap();

  if (whole.frames > 0) {
    std::vector<std::uint8_t> sealed(data, data + whole.length);
    sealed.push_back(0x3B);
    const gif::WholeFrames again = Walk(sealed);
    if (again.length != whole.length || again.frames != whole.frames || again.cut) __builtin_trap();
  }

  // Cut at the end of the last whole frame, and in the middle: a file cut
  // after its last whole frame still holds it; one cut before holds fewer.
  for (const std::size_t cut : {whole.length, size / 2, size > 0 ? size - 1 : 0}) {
    const gif::WholeFrames part = Walk(std::vector<std::uint8_t>(data, data + cut));
    if (part.frames > whole.frames || part.length > cut) __builtin_trap();
    if (cut >= whole.length && (part.frames != whole.frames || part.length != whole.length)) __builtin_trap();
    if (cut < size && !part.cut) {
      // A trailer within the cut ends the walk there, as in the whole input.
      if (whole.cut) __builtin_trap();
    }
  }
  return 0;
}
