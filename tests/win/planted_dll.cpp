// An empty DLL that the tests put beside themselves, where a DLL loaded by
// name alone would be found before the system's.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
