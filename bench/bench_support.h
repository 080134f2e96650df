// What the load benchmarks share: a millisecond clock, this process's
// resident memory, and the peak memory of one load run in a fresh process.
#pragma once

#include <optional>
#include <string>

namespace fenwisp::bench {

// Milliseconds from an arbitrary start.
double Now();

// Resident memory of this process in KiB: now, or the most it has had.
double ResidentKiB(bool peak);

// A folder `name` under the temp folder for a program of the benchmark:
// made, with the program's own photo in it (a 1 x 1 bitmap: with none,
// the start would wait on its error box). Its full path.
std::string ProgramFolder(const std::string& name);

// Runs this program again with `arguments` and returns what it printed,
// or nothing when it could not be run.
std::optional<std::string> RunSelf(const std::string& arguments);
// The same for the program `name` in this program's folder.
std::optional<std::string> RunBeside(const std::string& name, const std::string& arguments);

// Runs this program again as `program --peak <mode> "<file>"`, which loads
// the file once and prints its peak in MiB, and returns that figure (-1
// when it could not be run).
double PeakMiB(const char* mode, const std::string& file);

}  // namespace fenwisp::bench
