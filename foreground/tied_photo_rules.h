// A photo tied to a program: shown while a window of that program is in
// front, hidden while another program's is; and the programs its menu
// offers. No Windows here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fenwisp {

// The window in front, as one photo sees it.
enum class FrontKind {
  kNothing,         // no window in front (the moment between two)
  kFenwisp,         // a photo, its menu, a box or the icon's menu: Fenwisp's own
  kItsProgram,      // a window of the program the photo is tied to
  kAnotherProgram,  // any other program's window
  kDesktop,         // the shell's desktop or taskbar
};

// What the rules know of one photo when the window in front is looked at.
struct TiedPhotoFacts {
  bool tied = false;          // tied to a program (SHOWWITH)
  FrontKind front = FrontKind::kNothing;
  bool shown_by_hand = false;  // shown by the user since this window came to the front
  bool full_screen = false;    // a full-screen program covers its monitor, giving way on
  bool tie_hid = false;        // what the tie said at the last look
};

struct TiedPhotoVerdict {
  bool tie_hides = false;  // the tie's say, kept for the next look
  bool hidden = false;     // the photo is hidden now by a rule
};

// A tied photo is hidden while another program's window or the desktop is
// in front and shown while its own program's is; Fenwisp's own window, or
// none, in front leaves the tie's say as it was. An untied photo has no
// tie. Giving way to a full-screen program hides it too; shown by hand, no
// rule hides it.
TiedPhotoVerdict DecideTiedPhoto(const TiedPhotoFacts& facts);

// Program file names compare as Windows compares file names: without
// regard to case (of the Latin letters; other letters as they are).
bool SameProgramName(std::string_view a, std::string_view b);

// The programs the menu lists: `tied`, when it is not empty, as it was
// listed, and each name of `running` that differs from every one before it
// in more than case, in order of name without regard to case.
std::vector<std::string> ProgramMenuNames(const std::vector<std::string>& running, const std::string& tied);

}  // namespace fenwisp
