// Stands in for the program a file type opens with, for the Windows-side
// tests: open_recorder.exe LOG PATH appends PATH, in UTF-8, as one line to
// LOG. The command line is read in UTF-16, so any name arrives whole.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "win/wide.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args || count < 3) return 1;
  const std::string line = fenwisp::Utf8(args[2]) + "\n";
  // A test reading the log at that moment may hold it shared for reading
  // only: the line waits for it rather than being lost.
  HANDLE log = INVALID_HANDLE_VALUE;
  for (int tries = 0; tries < 200; ++tries) {
    log = CreateFileW(args[1], FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION) break;
    Sleep(50);
  }
  LocalFree(args);
  if (log == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(log);
  return 0;
}
