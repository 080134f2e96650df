#include "win/shell.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <cstring>
#include <optional>

#include "core/path_text.h"
#include "win/com.h"
#include "win/system_library.h"
#include "win/wide.h"

namespace fenwisp {

namespace {

bool IsShortcutPath(const std::string& path) {
  return LowerFileExt(path) == ".lnk";
}

// The target path stored in one shortcut file, or nothing when no
// shell-link object can be made, the file does not load, or it holds no
// path.
std::optional<std::string> ReadShortcutTarget(const std::string& path) {
  if (!EnsureCom()) return std::nullopt;
  ComPtr<IShellLinkW> link;
  if (FAILED(CreateComInstance(CLSID_ShellLink, IID_IShellLinkW, link.put()))) {
    return std::nullopt;
  }
  ComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, file.put()))) return std::nullopt;

  if (FAILED(file->Load(Wide(path).c_str(), STGM_READ))) return std::nullopt;

  // The item list first: it holds the target's names as they are. The
  // path that GetPath gives may come from the link's location block, which
  // keeps it in the ANSI code page of the system that made the link (Wine
  // fills it with "?" and best fits, é as e), so it is the fallback.
  WCHAR target[MAX_PATH] = {};
  PIDLIST_ABSOLUTE items = nullptr;
  if (SUCCEEDED(link->GetIDList(&items)) && items) {
    const BOOL found = SHGetPathFromIDListW(items, target);
    ILFree(items);
    if (found && target[0] != L'\0') return Utf8(target);
  }
  if (FAILED(link->GetPath(target, MAX_PATH, nullptr, SLGP_UNCPRIORITY))) return std::nullopt;
  target[MAX_PATH - 1] = L'\0';
  if (target[0] == L'\0') return std::nullopt;  // a shortcut to no file (S_FALSE)
  return Utf8(target);
}

void FreeProcessHeapBlock(void* block) { HeapFree(GetProcessHeap(), 0, block); }
using ProcessHeapBlock = Unique<void*, &FreeProcessHeapBlock>;

void FinishDrop(HDROP drop) { DragFinish(drop); }
using DropOwner = Unique<HDROP, &FinishDrop>;

}  // namespace

void OpenItem(const std::string& text) {
  // Without COM the shell still opens most things; the result is not
  // looked at either way.
  EnsureCom();
  const std::wstring item = Wide(ShellOpenText(Utf8(ShellOpenablePath(Wide(text)))));
  ShellExecuteW(nullptr, nullptr, item.c_str(), nullptr, nullptr, SW_SHOW);
}

std::wstring ShellOpenablePath(const std::wstring& path) {
  if (path.size() < MAX_PATH) return path;
  if (path.compare(0, 4, L"\\\\?\\") == 0) return path;  // the long form already
  const std::size_t separator = FolderEnd(std::wstring_view(path));
  if (separator == std::wstring::npos) return path;
  // The long form lifts the length limit of the path functions; a share is
  // written "\\?\UNC\server\share\...".
  const bool share = path.compare(0, 2, L"\\\\") == 0;
  const std::wstring prefix = share ? L"\\\\?\\UNC\\" : L"\\\\?\\";
  const auto short_form = [&](const std::wstring& long_path) -> std::wstring {
    const std::wstring long_form = prefix + (share ? long_path.substr(2) : long_path);
    std::wstring result = GrowingBuffer([&](wchar_t* buffer, DWORD size) {
      const DWORD n = GetShortPathNameW(long_form.c_str(), buffer, size);
      return n >= size ? size : n;
    });
    // Nothing there, or not a path (an address).
    if (result.empty()) return {};
    if (result.compare(0, prefix.size(), prefix) != 0) return result;
    return (share ? L"\\\\" : L"") + result.substr(prefix.size());
  };
  // The folders' short names and the file's own name: the shell picks the
  // program by the name's extension, which a short name cuts to three
  // letters (".docx" would become ".DOC", ".fwshelltest" ".FWS").
  const std::wstring folder = short_form(path.substr(0, separator));
  if (!folder.empty() && folder.size() + path.size() - separator < MAX_PATH) {
    return folder + path.substr(separator);
  }
  // Then the whole short form; a volume that keeps no short names gives the
  // long path back, and the shell is given it as it is.
  const std::wstring whole = short_form(path);
  return !whole.empty() && whole.size() < MAX_PATH ? whole : path;
}

UniqueIcon GetSmallShellIcon(const std::string& path) {
  // An empty path (a shortcut chain that led nowhere) names nothing.
  if (path.empty()) return UniqueIcon();
  EnsureCom();
  SHFILEINFOW info;
  std::memset(&info, 0, sizeof info);
  const DWORD_PTR found =
      SHGetFileInfoW(Wide(path).c_str(), 0, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON);
  UniqueIcon icon(info.hIcon);
  // Wine fills hIcon even when the call fails; the owner destroys it then.
  if (!found) return UniqueIcon();
  return icon;
}

std::string ResolveShortcut(const std::string& path) {
  std::string current = path;
  for (int hops = 0;; ++hops) {
    if (!IsShortcutPath(current)) return current;
    if (hops == kMaxShortcutHops) return {};  // a cycle, or a chain too long to be real
    if (!FileExists(current)) return {};
    std::optional<std::string> target = ReadShortcutTarget(current);
    if (!target) return {};
    current = std::move(*target);
  }
}

void AcceptDroppedFiles(HWND window) { DragAcceptFiles(window, TRUE); }

std::vector<std::string> DroppedFiles(HDROP drop) {
  DropOwner owner(drop);
  return DropPaths(drop);
}

std::vector<std::string> DropPaths(HDROP drop) {
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  std::vector<std::string> files;
  files.reserve(count);
  for (UINT i = 0; i < count; ++i) {
    // Each path in a buffer of the length the shell reports for it: a
    // fixed MAX_PATH buffer would cut longer paths and later open the
    // wrong file, or none.
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    std::wstring path(length + 1, L'\0');
    const UINT copied = DragQueryFileW(drop, i, path.data(), length + 1);
    path.resize(copied < length ? copied : length);
    files.push_back(Utf8(path));
  }
  return files;
}

std::string ReadVersionValue(const std::string& path, std::string_view value_path) {
  const std::wstring file = Wide(path);
  DWORD zero = 0;
  const DWORD size = version::GetFileVersionInfoSizeW(file.c_str(), &zero);
  if (size == 0) return {};
  ProcessHeapBlock block(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size));
  if (!block) return {};
  if (!version::GetFileVersionInfoW(file.c_str(), 0, size, block.get())) return {};

  const std::wstring query = Wide(value_path);
  void* value = nullptr;
  UINT length = 0;
  if (!version::VerQueryValueW(block.get(), query.c_str(), &value, &length) || value == nullptr) {
    return {};
  }
  // The length counts characters, with or without the closing NUL
  // depending on how the resource was written.
  const auto* text = static_cast<const wchar_t*>(value);
  return Utf8(std::wstring_view(text, wcsnlen(text, length)));
}

}  // namespace fenwisp
