// The system services the program uses, one method per Win32 facility and named after it, by
// concern: time, input, windows and monitors, shell and tray, power, processes, registry, files.
// The program reaches all of them through os(). The win32 backend makes the real calls; the
// headless backend simulates and records them, one unit per concern.
#pragma once

#include "OsFiles.h"
#include "OsInput.h"
#include "OsPower.h"
#include "OsProcesses.h"
#include "OsRegistry.h"
#include "OsShell.h"
#include "OsTime.h"
#include "OsWindows.h"
#include "Win32Numbers.h"

class Os : public OsTime,
           public OsInput,
           public OsWindows,
           public OsShell,
           public OsPower,
           public OsProcesses,
           public OsRegistry,
           public OsFiles {};

// The one system interface of the process, installed by the backend.
Os& os();
void SetOs(Os* instance);
