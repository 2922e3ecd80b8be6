// Running the program's code on Windows.
#pragma once

// Sets up the date and time formats, the system interface, the backend and the application object,
// runs body and takes everything down again (COM too, when it was started); returns body's result.
int RunOnWindows(int (*body)());
