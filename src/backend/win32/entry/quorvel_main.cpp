// The entry of quorvel.exe.
#include "app/Program.h"
#include "backend/win32/Win32Api.h"
#include "backend/win32/Win32Main.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return RunOnWindows(QuorvelMain); }
