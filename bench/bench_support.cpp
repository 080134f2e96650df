/*
 * Gives the benchmarks their timing and memory figures and runs helper programs for them. RunSelf
 * and RunBeside both go through Run, which starts a child process and collects its output through
 * a pipe; PeakMiB builds on RunSelf and parses the number printed. A peak working set never falls,
 * hence a fresh process for each such figure.
 */
#include "bench/bench_support.h"

#include <windows.h>
#include <psapi.h>

#include <cstdlib>

#include "core/path_text.h"

namespace fenwisp::bench {

// Only differences between two calls mean anything: 25,000 ticks apart at 10,000,000 ticks a
// second is 2.5 ms.
double Now() {
  LARGE_INTEGER f, t;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

// GetTempPathA ends its path with a backslash, so the name is appended directly. A folder left
// from an earlier run is reused with its other files still in it.
std::string ProgramFolder(const std::string& name) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string folder = std::string(temp) + name;
  CreateDirectoryA(folder.c_str(), nullptr);
  const unsigned char photo[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0,
                                 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                 0, 0, 0, 0, 0, 0, 0x20, 0x40, 0x60, 0};
  HANDLE file = CreateFileA((folder + "\\Fenwisp.bmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, photo, sizeof photo, &written, nullptr);
  CloseHandle(file);
  return folder;
}

double ResidentKiB(bool peak) {
  PROCESS_MEMORY_COUNTERS pmc{};
  pmc.cb = sizeof pmc;
  GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
  return static_cast<double>(peak ? pmc.PeakWorkingSetSize : pmc.WorkingSetSize) / 1024.0;
}

namespace {

// An exit code is not looked at: a child that starts but fails still returns its text, possibly
// empty.
std::optional<std::string> Run(const std::string& program, const std::string& arguments) {
  std::string command = "\"" + program + "\" " + arguments;
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  CreatePipe(&read, &write, &sa, 0);
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = write;
  si.hStdError = write;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                      &pi)) {
    CloseHandle(read);
    CloseHandle(write);
    return std::nullopt;
  }
  // The child has its own copy of the write end; with this one left open, ReadFile would never see
  // the pipe end.
  CloseHandle(write);
  std::string out;
  char buffer[256];
  DWORD n = 0;
  while (ReadFile(read, buffer, sizeof buffer, &n, nullptr) && n) out.append(buffer, n);
  // Waiting comes after reading, since a child blocked on a full pipe would never exit.
  WaitForSingleObject(pi.hProcess, INFINITE);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  CloseHandle(read);
  return out;
}

std::string Self() {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  return self;
}

}  // namespace

std::optional<std::string> RunSelf(const std::string& arguments) { return Run(Self(), arguments); }

std::optional<std::string> RunBeside(const std::string& name, const std::string& arguments) {
  return Run(ExtractFileDir(Self()) + "\\" + name, arguments);
}

// Output that does not start with a number gives 0, not -1.
double PeakMiB(const char* mode, const std::string& file) {
  const std::optional<std::string> out = RunSelf(std::string("--peak ") + mode + " \"" + file + "\"");
  return out ? std::atof(out->c_str()) : -1;
}

}  // namespace fenwisp::bench
