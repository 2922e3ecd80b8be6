// Running the program's code on Windows.
#pragma once

// Sets up COM, the common controls, the date and time formats, the system interface, the backend and
// the application object, runs body and takes everything down again; returns body's result.
int RunOnWindows(int (*body)());
