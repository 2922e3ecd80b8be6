#include "Program.h"

#include "about/uniAboutQV.h"
#include "settings/uniSetup.h"
#include "unitFrmMain.h"

namespace {

// Held by a start from its look for a running instance until its main window exists, so that of two
// starts at the same moment the second finds the first one's window.
constexpr const char* StartMutexName = "Local\\Quorvel.Start";
// Longer than any start takes to make its main window; a start that hangs holds nobody up for ever.
constexpr uint32_t StartMutexWaitMs = 15000;

// The main window of an instance that runs already, or 0.
WindowHandle RunningInstance() {
    const std::string mainClass = "VUV080808_1";
    return os().FindWindow(&mainClass, nullptr);
}

}  // namespace

bool CreateProgramWindows() {
    const uintptr_t startMutex = os().CreateMutex(StartMutexName);
    const uint32_t wait = startMutex ? os().WaitForSingleObject(startMutex, StartMutexWaitMs) : WAIT_TIMEOUT;
    const WindowHandle running = RunningInstance();
    if (running)
        os().PostMessage(running, wm::SecondInstance, 0, 0);
    else
        Application->CreateForm(frmMain);
    if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED) os().ReleaseMutex(startMutex);
    if (startMutex) os().CloseHandle(startMutex);
    if (running) return false;
    Application->CreateForm(frmAboutHelp);
    Application->CreateForm(frmSetup);
    // An update that closes the program through the Restart Manager brings it back; a crash, a hang
    // or a restart of the system does not (the autostart value starts it at the next log-on). When
    // the system refuses, the program starts at the next log-on all the same.
    os().RegisterApplicationRestart("", RESTART_NO_CRASH | RESTART_NO_HANG | RESTART_NO_REBOOT);
    return true;
}

void EndProgram() {
    Application->DestroyForms();
    if (RestartRequested) os().ShellExecute(0, "OPEN", os().GetModuleFileName(), "", "", SW_SHOWNORMAL);
}

int QuorvelMain() {
    if (!CreateProgramWindows()) return 0;
    Application->Run();
    EndProgram();
    return 0;
}
