// Fenwisp's entry: the application object, the photo window, the hidden
// About box, the message loop. The command line is not read.
#include <windows.h>

#include "about/about_dialog.h"
#include "photo_window/constants.h"
#include "photo_window/main_form.h"
#include "win/ansi.h"
#include "win/application.h"
#include "win/com.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  using namespace fenwisp;
  try {
    App().SetTitle(kApplicationTitle);
    App().Initialize();
    TMainForm* photo = App().CreateForm<TMainForm>(ProgramPath());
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
