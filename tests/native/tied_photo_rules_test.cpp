// A photo tied to a program: the whole table of what is in front, shown by
// hand and a full-screen program, for a tied and an untied photo; and the
// programs its menu lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foreground/tied_photo_rules.h"

namespace fenwisp {
namespace {

// With no default label, a compiler that warns about unhandled enumerators can point out a kind
// added later. The "?" is reached only by a value that none of the cases names.
const char* NameOf(FrontKind front) {
  switch (front) {
    case FrontKind::kNothing: return "nothing";
    case FrontKind::kFenwisp: return "Fenwisp's window";
    case FrontKind::kItsProgram: return "its program's window";
    case FrontKind::kAnotherProgram: return "another program's window";
    case FrontKind::kDesktop: return "the desktop";
  }
  return "?";
}

// Every combination, each once: what the tie says (for a tied photo, with
// what it said before where the window in front leaves it as it was) and
// whether the photo is hidden.
TEST(DecideTiedPhoto, EveryFrontWindowByHandAndFullScreenForATiedAndAnUntiedPhoto) {
  // Listed by hand: a kind added to FrontKind must be added here too, or the loops below pass over
  // it and the test still succeeds.
  const FrontKind fronts[] = {FrontKind::kNothing, FrontKind::kFenwisp, FrontKind::kItsProgram,
                              FrontKind::kAnotherProgram, FrontKind::kDesktop};
  for (const bool tied : {false, true}) {
    for (const FrontKind front : fronts) {
      for (const bool by_hand : {false, true}) {
        for (const bool full_screen : {false, true}) {
          for (const bool tie_hid : {false, true}) {
            // Set in the innermost loop, so a failure names the one combination out of 80 (2 * 5 *
            // 2 * 2 * 2) that gave it. The leading std::string makes each + join text instead of
            // adding pointers.
            SCOPED_TRACE(std::string(tied ? "tied" : "untied") + ", " + NameOf(front) + " in front" +
                         (by_hand ? ", shown by hand" : "") + (full_screen ? ", a full-screen program" : "") +
                         (tie_hid ? ", the tie hid it before" : ""));
            // Stays false for an untied photo even when tie_hid is true: what an earlier tie said
            // must not outlive the tie.
            bool tie_hides = false;
            if (tied) {
              // Another program or the desktop hides the photo outright, and its own program shows
              // it whatever came before. Nothing or Fenwisp in front carries tie_hid over: with
              // Fenwisp in front, a photo the tie had hidden stays hidden and a shown one stays
              // shown.
              tie_hides = front == FrontKind::kAnotherProgram || front == FrontKind::kDesktop ||
                          ((front == FrontKind::kNothing || front == FrontKind::kFenwisp) && tie_hid);
            }
            // The facts are filled in by position and the last three are all bool, so swapping two
            // of them, here or in the struct, would still compile.
            const TiedPhotoVerdict got = DecideTiedPhoto({tied, front, by_hand, full_screen, tie_hid});
            // Checked apart from hidden because the two can differ: tied, another program in front
            // and shown by hand gives tie_hides true but hidden false. The tie's answer is thus
            // kept while the hand overrides it.
            EXPECT_EQ(got.tie_hides, tie_hides);
            EXPECT_EQ(got.hidden, !by_hand && (tie_hides || full_screen));
          }
        }
      }
    }
  }
}

// The rows a user meets, spelled out.
TEST(DecideTiedPhoto, TheCasesAUserMeets) {
  // Facts left off the end of a row take their defaults, and the expected results count on those
  // being false: the first row would be hidden if full_screen were true.
  const struct {
    const char* what;
    TiedPhotoFacts facts;
    bool hidden;
  } cases[] = {
      {"tied, its program in front", {true, FrontKind::kItsProgram}, false},
      {"tied, another program in front", {true, FrontKind::kAnotherProgram}, true},
      {"tied, the desktop in front", {true, FrontKind::kDesktop}, true},
      {"tied and hidden, its menu in front: stays hidden", {true, FrontKind::kFenwisp, false, false, true}, true},
      {"tied and shown, right-clicked: stays shown", {true, FrontKind::kFenwisp, false, false, false}, false},
      {"tied, another program in front, shown by hand", {true, FrontKind::kAnotherProgram, true}, false},
      {"tied, its program full screen", {true, FrontKind::kItsProgram, false, true}, true},
      {"untied, another program in front", {false, FrontKind::kAnotherProgram}, false},
      {"untied, a full-screen program", {false, FrontKind::kAnotherProgram, false, true}, true},
      {"untied, a full-screen program, shown by hand", {false, FrontKind::kAnotherProgram, true, true}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DecideTiedPhoto(c.facts).hidden, c.hidden);
  }
}

// "notepad.ex" is the start of "notepad.exe", so a comparison that stops at the end of the shorter
// name fails here. The Japanese row varies only the case of its ASCII letters; the other
// characters must match as they are.
TEST(SameProgramName, WithoutRegardToCase) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"notepad.exe", "NOTEPAD.EXE", true}, {"Notepad.exe", "notepad.exe", true},
      {"notepad.exe", "notepad.ex", false}, {"notepad.exe", "wordpad.exe", false},
      {"写真.exe", "写真.EXE", true},       {"", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(SameProgramName(c.a, c.b), c.same);
  }
}

TEST(ProgramMenuNames, EachOnceSortedWithoutCaseTheTiedOneAlways) {
  using Names = std::vector<std::string>;
  // An empty tied name stands for no tied program and must add no entry, as the first row shows. A
  // plain byte order would put "Explorer.exe" before "calc.exe", since capitals come before small
  // letters in ASCII. Among running programs the first spelling is kept, but the tied name's own
  // spelling wins over a running one: "GAME.EXE" with "game.exe" tied lists "game.exe".
  const struct {
    const char* what;
    Names running;
    std::string tied;
    Names listed;
  } cases[] = {
      {"none", {}, "", {}},
      {"sorted without regard to case", {"notepad.exe", "Explorer.exe", "calc.exe"}, "",
       {"calc.exe", "Explorer.exe", "notepad.exe"}},
      {"several windows of one program: once", {"paint.exe", "game.exe", "paint.exe"}, "",
       {"game.exe", "paint.exe"}},
      {"the same name in another case: once, the first", {"Paint.exe", "PAINT.EXE"}, "", {"Paint.exe"}},
      {"the tied program not running", {"notepad.exe"}, "game.exe", {"game.exe", "notepad.exe"}},
      {"the tied program running: once, as it was listed", {"GAME.EXE", "notepad.exe"}, "game.exe",
       {"game.exe", "notepad.exe"}},
      {"a shorter name first", {"paint2.exe", "paint.exe"}, "", {"paint.exe", "paint2.exe"}},
      {"no empty name", {"", "a.exe"}, "", {"a.exe"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Compares whole vectors, so order, spelling and the number of entries must all match.
    EXPECT_EQ(ProgramMenuNames(c.running, c.tied), c.listed);
  }
}

}  // namespace
}  // namespace fenwisp
