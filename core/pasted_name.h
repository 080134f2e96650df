// Where a picture pasted from the clipboard is kept: a PNG file in the
// folder "Pasted" beside the program, named by the local time of the paste.
// No Windows here.
#pragma once

#include <string>

namespace fenwisp {

// The folder beside the program that pasted pictures are saved in.
inline constexpr char kPastedFolder[] = "Pasted";

// A local date and time, as the system clock gives it.
struct PasteTime {
  int year = 0;
  int month = 0;  // 1 .. 12
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The file name of a picture pasted at `time`: "YYYYMMDD-HHMMSS.png", and
// for the `number`th picture of that second (2, 3, ..., when the names
// before it are taken) "YYYYMMDD-HHMMSS-2.png", ... Numbers below 2 give
// the plain name.
std::string PastedFileName(const PasteTime& time, int number);

}  // namespace fenwisp
