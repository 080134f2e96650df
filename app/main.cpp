// Fenwisp's entry: the application object, the program with its photos and
// the hidden About box, the message loop. The command line names pictures
// to open as new photos.
#include <windows.h>

#include "tray/tray_presence.h"
#include "program/program.h"
#include "settings/setting_rules.h"
#include "win/application.h"
#include "win/com.h"
#include "win/single_instance.h"
#include "win/wide.h"

namespace {

// Error boxes come from here and from the windows' procedures alone. The
// start's later steps ran whatever failed in them: their errors are shown
// and the program runs; one that keeps the program from running goes on.
void StartProgram(fenwisp::TProgram& program, const std::vector<std::string>& opened) {
  try {
    program.Start(opened);
  } catch (const fenwisp::StepErrors&) {
    fenwisp::App().HandleException();
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  using namespace fenwisp;
  const std::vector<std::string> opened = OpenedOnCommandLine();
  // One copy per settings file: a second start brings the running copy's
  // photos forward, or hands it the pictures it was given, and ends here,
  // having written nothing. Pictures wait longer for a copy that is still
  // starting: they would be lost otherwise.
  SingleInstance instance(SettingsFilePath(ProgramPath()));
  if (!instance.Claim(opened, opened.empty() ? 1500 : 15000)) return 0;
  try {
    App().SetTitle(kApplicationTitle);
    App().Initialize();
    TProgram program(ProgramPath(), &instance);
    try {
      StartProgram(program, opened);
      App().ShowOwnWindow(SW_HIDE);
      App().Run();
    } catch (...) {
      App().HandleException();
      App().DestroyForms();
    }
    program.End();
  } catch (...) {
    App().HandleException();
    App().DestroyForms();
  }
  // Every window, and with them every COM object, is gone by now.
  ReleaseCom();
  return 0;
}
