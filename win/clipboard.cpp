/*
 * Builds movable global memory blocks and hands them to the clipboard while an OpenedClipboard
 * holds it open. GlobalCopy and DropFilesData report a failed allocation or lock as an empty
 * handle, which Put turns into the same Error as a refusal by the system.
 */
#include "win/clipboard.h"

#include <shlobj.h>

#include <cstring>

#include "core/error.h"
#include "win/wide.h"

namespace fenwisp {

namespace {

constexpr char kClipboardBusy[] = "クリップボードを開けません。ほかのプログラムが使用中です";
constexpr char kClipboardRefused[] = "クリップボードに書き込めません";

}  // namespace

UINT PngClipboardFormat() { return RegisterClipboardFormatW(L"PNG"); }

// A program that holds the clipboard does so for a moment; one that keeps
// it (a hung program) gets an error box after half a second instead of
// freezing the photo.
OpenedClipboard::OpenedClipboard(HWND owner) {
  for (int attempt = 1;; ++attempt) {
    if (OpenClipboard(owner)) return;
    // The tenth failure throws before sleeping, so at most nine pauses of 50 ms pass: 450 ms.
    if (attempt == kClipboardOpenTries) throw Error(kClipboardBusy);
    Sleep(kClipboardRetryMs);
  }
}

OpenedClipboard::~OpenedClipboard() { CloseClipboard(); }

void LetClipboardCopiesGo(HWND owner) {
  if (OpenClipboard(owner)) CloseClipboard();
}

void OpenedClipboard::Empty() {
  if (!EmptyClipboard()) throw Error(kClipboardRefused);
}

void OpenedClipboard::Put(UINT format, UniqueGlobal data) {
  if (!data || !SetClipboardData(format, data.get())) throw Error(kClipboardRefused);
  // Released only once the system has taken the block; on the throw above, `data` still owns it
  // and frees it.
  data.release();
}

LockedGlobal::LockedGlobal(HGLOBAL memory) : memory_(memory) {
  if (!memory_) return;
  data_ = static_cast<std::uint8_t*>(GlobalLock(memory_));
  size_ = data_ ? GlobalSize(memory_) : 0;
}

LockedGlobal::~LockedGlobal() {
  if (data_) GlobalUnlock(memory_);
}

UniqueGlobal GlobalCopy(const void* bytes, std::size_t size) {
  // A movable block of zero bytes could not be locked, so an empty request gets one byte.
  UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size == 0 ? 1 : size));
  if (!memory) return {};
  {
    // The inner scope unlocks the block before it is returned.
    LockedGlobal to(memory.get());
    if (!to.data()) return {};
    if (bytes) std::memcpy(to.data(), bytes, size);
  }
  return memory;
}

UniqueGlobal DropFilesData(const std::vector<std::string>& paths) {
  std::wstring list;
  for (const std::string& path : paths) {
    list += Wide(path);
    list += L'\0';
  }
  // Paths "a" and "b" give a, NUL, b, NUL, NUL: five characters, ten bytes.
  list += L'\0';
  DROPFILES header{};
  header.pFiles = sizeof header;
  header.fWide = TRUE;
  const std::size_t text = list.size() * sizeof(wchar_t);
  UniqueGlobal memory = GlobalCopy(nullptr, sizeof header + text);
  if (!memory) return {};
  {
    LockedGlobal to(memory.get());
    if (!to.data()) return {};
    std::memcpy(to.data(), &header, sizeof header);
    std::memcpy(to.data() + sizeof header, list.data(), text);
  }
  return memory;
}

}  // namespace fenwisp
