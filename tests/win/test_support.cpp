#include "test_support.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/application.h"

namespace fenwisp::test {

TempDir::TempDir() {
  char base[MAX_PATH];
  GetTempPathA(MAX_PATH, base);
  static int counter = 0;
  path_ = std::string(base) + "fenwisp-test-" + std::to_string(GetCurrentProcessId()) + "-" +
          std::to_string(++counter);
  CreateDirectoryA(path_.c_str(), nullptr);
}

namespace {
void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = data.cFileName;
      if (name == "." || name == "..") continue;
      const std::string full = folder + "\\" + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(full);
      } else {
        SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(full.c_str());
      }
    } while (FindNextFileA(find, &data));
    FindClose(find);
  }
  RemoveDirectoryA(folder.c_str());
}
}  // namespace

TempDir::~TempDir() { RemoveTree(path_); }

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {
void Put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, unsigned v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}
}  // namespace

std::string MakeBmp(int bits, bool top_down, int width, int height, unsigned (*pixel)(int x, int y)) {
  const int bytes = bits / 8;
  const int stride = (width * bytes + 3) & ~3;
  std::string s = "BM";
  Put32(s, static_cast<unsigned>(54 + stride * height));
  Put32(s, 0);
  Put32(s, 54);
  Put32(s, 40);
  Put32(s, static_cast<unsigned>(width));
  Put32(s, static_cast<unsigned>(top_down ? -height : height));
  Put16(s, 1);
  Put16(s, static_cast<unsigned>(bits));
  for (int i = 0; i < 6; ++i) Put32(s, 0);
  for (int row = 0; row < height; ++row) {
    const int y = top_down ? row : height - 1 - row;
    for (int x = 0; x < width; ++x) {
      const unsigned p = pixel(x, y);
      s += static_cast<char>(p & 0xFF);
      s += static_cast<char>((p >> 8) & 0xFF);
      s += static_cast<char>((p >> 16) & 0xFF);
      if (bytes == 4) s += '\x7F';  // a fourth byte that means nothing
    }
    s.append(static_cast<std::size_t>(stride - width * bytes), '\0');
  }
  return s;
}

std::string MakeBmp24(int width, int height, unsigned (*pixel)(int x, int y)) {
  return MakeBmp(24, false, width, height, pixel);
}

std::vector<std::string>& CollectedErrors() {
  static std::vector<std::string> errors;
  static const bool initialised = [] {
    App().SetTitle("Fenwisp");
    App().Initialize();
    App().on_exception = [](const std::string& message) { errors.push_back(message); };
    return true;
  }();
  (void)initialised;
  return errors;
}

HDROP MakeDrop(const std::vector<std::string>& paths) {
  std::string list;
  for (const auto& path : paths) list += path + '\0';
  list += '\0';
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + list.size());
  auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
  header->pFiles = sizeof(DROPFILES);
  header->fWide = FALSE;
  std::copy(list.begin(), list.end(), reinterpret_cast<char*>(header + 1));
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace fenwisp::test
