#include "win/single_instance.h"

#include "core/handed_paths.h"
#include "core/instance_name.h"
#include "core/path_text.h"
#include "win/wide.h"

namespace fenwisp {

namespace {

// What the running copy publishes. Window handles are 32-bit values in
// every process, 32-bit or 64-bit alike, so both builds read one layout.
struct Published {
  volatile LONG process_id;
  volatile LONG window;
};

std::wstring ObjectName(const std::string& key, const char* purpose) {
  return Wide(InstanceObjectName(key, purpose));
}

// The folder's path as the system resolves it (links, short names, a
// drive mapped to a share), or nothing when it cannot be opened.
std::wstring FinalFolderPath(const std::wstring& folder) {
  const UniqueFile opened(CreateFileW((folder + L"\\").c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!opened) return {};
  std::wstring final_path = GrowingBuffer([&](wchar_t* buffer, DWORD size) {
    const DWORD n = GetFinalPathNameByHandleW(opened.get(), buffer, size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    // Too small a buffer is answered with the size needed, NUL included.
    return n >= size ? size : n;
  });
  if (!final_path.empty() && final_path.back() == L'\\') final_path.pop_back();  // a drive's root
  return final_path;
}

}  // namespace

UINT BringForwardMessage() {
  static const UINT message = RegisterWindowMessageW(L"Fenwisp.BringForward");
  return message;
}

std::string NormalisedPath(const std::string& path) {
  const std::wstring wide = Wide(path);
  std::wstring full = GrowingBuffer([&](wchar_t* buffer, DWORD size) {
    const DWORD n = GetFullPathNameW(wide.c_str(), size, buffer, nullptr);
    return n >= size ? size : n;
  });
  if (full.empty()) full = wide;
  // The file's own short name, where it has one and is there, as its long one.
  const std::wstring long_name = GrowingBuffer([&](wchar_t* buffer, DWORD size) {
    const DWORD n = GetLongPathNameW(full.c_str(), buffer, size);
    return n >= size ? size : n;
  });
  if (!long_name.empty()) full = long_name;
  const std::size_t separator = FolderEnd(std::wstring_view(full));
  if (separator != std::wstring::npos) {
    const std::wstring folder = FinalFolderPath(full.substr(0, separator));
    if (!folder.empty()) full = folder + full.substr(separator);
  }
  // Names compare without regard to case, as the file system compares
  // them: each UTF-16 unit upper-cased on its own, the way the file
  // system's table of capitals maps them (a surrogate stays as it is).
  CharUpperBuffW(full.data(), static_cast<DWORD>(full.size()));
  return Utf8(full);
}

SingleInstance::SingleInstance(const std::string& settings_path)
    : key_(NormalisedPath(settings_path)) {}

bool SingleInstance::Claim(const std::vector<std::string>& paths, DWORD wait_ms) {
  mutex_.reset(CreateMutexW(nullptr, FALSE, ObjectName(key_, "lock").c_str()));
  if (!mutex_) return true;
  const DWORD start = GetTickCount();
  for (;;) {
    if (TakeMutex()) return true;
    if (AskRunningCopy(paths)) return false;
    // Still starting (no window yet), or just ending: look again shortly.
    if (GetTickCount() - start >= wait_ms) return false;
    Sleep(50);
  }
}

// The mutex is free, or its holder ended without letting it go (abandoned):
// this copy holds it now, and publishes itself.
bool SingleInstance::TakeMutex() {
  const DWORD taken = WaitForSingleObject(mutex_.get(), 0);
  if (taken != WAIT_OBJECT_0 && taken != WAIT_ABANDONED) return false;
  held_.reset(mutex_.get());
  mapping_.reset(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(Published),
                                    ObjectName(key_, "window").c_str()));
  if (mapping_) view_.reset(MapViewOfFile(mapping_.get(), FILE_MAP_WRITE, 0, 0, sizeof(Published)));
  if (view_) {
    auto* published = static_cast<Published*>(view_.get());
    InterlockedExchange(&published->window, 0);
    InterlockedExchange(&published->process_id, static_cast<LONG>(GetCurrentProcessId()));
  }
  return true;
}

void SingleInstance::Publish(HWND window) {
  if (view_) InterlockedExchange(&static_cast<Published*>(view_.get())->window, HandleToLong(window));
}

// Asks the running copy's window to come forward, or hands it the paths,
// once the system confirms that the published window is that copy's. False
// when there is none yet.
bool SingleInstance::AskRunningCopy(const std::vector<std::string>& paths) {
  const UniqueHandle mapping(OpenFileMappingW(FILE_MAP_READ, FALSE, ObjectName(key_, "window").c_str()));
  if (!mapping) return false;
  const UniqueView view(MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, sizeof(Published)));
  if (!view) return false;
  const auto* published = static_cast<const Published*>(view.get());
  const auto process_id = static_cast<DWORD>(published->process_id);
  const HWND window = static_cast<HWND>(LongToHandle(published->window));
  if (process_id == 0 || window == nullptr) return false;
  DWORD owner = 0;
  if (!GetWindowThreadProcessId(window, &owner) || owner != process_id) return false;
  // This copy was just started by the user, so it may hand the right to
  // take the foreground on to the running copy.
  AllowSetForegroundWindow(process_id);
  if (!paths.empty()) {
    // A block of data must be sent. The running copy only copies the paths
    // and answers; it opens them afterwards. A copy that does not answer
    // within the time (hung, or ending) is asked again, as one that has no
    // window yet is.
    const std::string block = HandedPathsBlock(paths);
    COPYDATASTRUCT data{kHandedPathsTag, static_cast<DWORD>(block.size()),
                        const_cast<char*>(block.data())};
    DWORD_PTR taken = FALSE;
    return SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                               SMTO_NORMAL | SMTO_ABORTIFHUNG, 5000, &taken) != 0 &&
           taken == TRUE;
  }
  // Posted, not sent: the running copy may be busy for a while (hiding a
  // window can take seconds), and the request must still reach it then.
  PostMessageW(window, BringForwardMessage(), 0, 0);
  return true;
}

}  // namespace fenwisp
