/*
 * Pads the time's fields with zeros into a file name without looking at the disk; finding a free
 * `number` is the caller's part.
 */
#include "core/pasted_name.h"

#include <cstdio>

namespace fenwisp {

std::string PastedFileName(const PasteTime& time, int number) {
  char name[64];
  // An ordinary time takes 15 characters; wider out-of-range fields are cut at the buffer's end.
  std::snprintf(name, sizeof name, "%04d%02d%02d-%02d%02d%02d", time.year, time.month, time.day, time.hour,
                time.minute, time.second);
  std::string text = name;
  if (number >= 2) text += "-" + std::to_string(number);
  return text + ".png";
}

}  // namespace fenwisp
