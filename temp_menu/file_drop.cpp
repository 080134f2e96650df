// Files dropped from the shell on any photo join the front of the one temp
// menu list, which keeps its newest entries only.
#include "program/program.h"
#include "win/shell.h"

namespace fenwisp {

// Each path goes to the front in the order the shell reports them, so the
// last one reported ends up newest. Nothing is checked: folders, missing
// paths and repeats are taken as they come. The list is saved at once: a
// program killed after a drop must not lose what the user just dropped.
void TProgram::DropFiles(HDROP drop) {
  for (std::string& path : DroppedFiles(drop)) TempMenuFiles.Insert(0, std::move(path));
  TempMenuFiles.CutTo(kMaxTempMenuEntries);
  ClearTempMenu();
  BuildTempMenu();
  SaveSettings();
}

}  // namespace fenwisp
