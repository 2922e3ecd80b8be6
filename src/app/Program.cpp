#include "Program.h"

#include "about/uniAboutQV.h"
#include "settings/uniSetup.h"
#include "unitFrmMain.h"

bool CreateProgramWindows() {
    const std::string mainClass = "VUV080808_1";
    if (const WindowHandle running = os().FindWindow(&mainClass, nullptr)) {
        os().PostMessage(running, wm::SecondInstance, 0, 0);
        return false;
    }
    Application->CreateForm(frmMain);
    Application->CreateForm(frmAboutHelp);
    Application->CreateForm(frmSetup);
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
