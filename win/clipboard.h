// The system clipboard: opened for a scope and closed on every path, the
// formats a picture travels in, and global memory locked while it is read
// or written.
// Another program may hold the clipboard for a moment (one that is
// writing to it, a clipboard manager reading what changed): opening it is
// tried again for a short while, never waited on for long.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "win/handles.h"

namespace fenwisp {

// The registered "PNG" format that image editors and browsers put a
// picture in, with its alpha; 0 when it cannot be registered.
UINT PngClipboardFormat();

// The clipboard, open while this lives.
class OpenedClipboard {
 public:
  // Opens it for `owner`, trying again for about half a second while
  // another program holds it; throws Error "クリップボードを開けません"
  // when it stays held.
  explicit OpenedClipboard(HWND owner);
  ~OpenedClipboard();
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;

  // Empties it, so what Put gives next is all it holds; the owner given
  // above becomes its owner. Throws Error when it cannot be emptied.
  void Empty();
  // Hands `data` to it in `format`: the clipboard owns it from then on.
  // Throws Error when it is not taken (and `data` is freed).
  void Put(UINT format, UniqueGlobal data);
};

// Opens the clipboard once more, without waiting while another program
// holds it, and closes it, changing nothing on it. The system may keep in
// the process its copy of each format read (a pasted picture's, as large
// as the picture) until the clipboard is next opened or changes: Wine 8
// lets its copies go at that opening. Called once a paste's own opening is
// over and it has taken what it needed.
void LetClipboardCopiesGo(HWND owner);

// How often OpenedClipboard tries, and the pause between tries.
inline constexpr int kClipboardOpenTries = 10;
inline constexpr DWORD kClipboardRetryMs = 50;

// A block of global memory locked while this lives, to read its bytes (a
// clipboard format's) or to write them (one being made for it); unlocked
// when it ends. Empty (null data) when it cannot be locked. A const one
// gives its bytes to read only.
class LockedGlobal {
 public:
  explicit LockedGlobal(HGLOBAL memory);
  ~LockedGlobal();
  LockedGlobal(const LockedGlobal&) = delete;
  LockedGlobal& operator=(const LockedGlobal&) = delete;
  const std::uint8_t* data() const { return data_; }
  std::uint8_t* data() { return data_; }
  std::size_t size() const { return size_; }

 private:
  HGLOBAL memory_;
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

// Movable global memory of `size` bytes holding `bytes` (zeros when null);
// empty when there is no memory for it.
UniqueGlobal GlobalCopy(const void* bytes, std::size_t size);

// CF_HDROP's data for `paths` (UTF-8): a DROPFILES header and the paths in
// UTF-16, each NUL-ended, with one more NUL after the last.
UniqueGlobal DropFilesData(const std::vector<std::string>& paths);

}  // namespace fenwisp
