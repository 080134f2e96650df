// Fenwisp's entry: the application object, the photo window, the hidden
// About box, the message loop. The command line is not read.
#include <windows.h>

#include "about/about_dialog.h"
#include "photo_window/constants.h"
#include "photo_window/main_form.h"
#include "win/application.h"
#include "win/com.h"
#include "settings/setting_rules.h"
#include "win/single_instance.h"
#include "win/wide.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  using namespace fenwisp;
  // One copy per settings file: a second start brings the running copy's
  // photo forward and ends here, having written nothing.
  SingleInstance instance(SettingsFilePath(ProgramPath()));
  if (!instance.Claim()) return 0;
  try {
    App().SetTitle(kApplicationTitle);
    App().Initialize();
    TMainForm* photo = App().CreateForm<TMainForm>(ProgramPath(), &instance);
    photo->AboutBox = App().CreateForm<TAboutDialog>(ProgramPath());
    App().ShowOwnWindow(SW_HIDE);
    App().Run();
  } catch (...) {
    App().HandleException();
    App().DestroyForms();
  }
  // Every window, and with them every COM object, is gone by now.
  ReleaseCom();
  return 0;
}
