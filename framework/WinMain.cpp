// The program's entry point; kept apart so that console programs linking the framework do not get it.
#include <windows.h>

#include "framework/CWinApp.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) { return AfxWinMain(instance); }
