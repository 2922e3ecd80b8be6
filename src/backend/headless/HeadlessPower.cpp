// Power and the screen saver switch. "SetSystemPowerState function (winbase.h)" needs the
// shut-down privilege, which "AdjustTokenPrivileges function (securitybaseapi.h)" enables in the
// process's token; both answer what a test arranged. The system announces a suspension and a
// resume to every top-level window ("WM_POWERBROADCAST message"); a window refuses a suspension
// asked for by answering BROADCAST_QUERY_DENY. The screen saver switch is the one of
// "SystemParametersInfoW function (winuser.h)" (SPI_GETSCREENSAVEACTIVE, SPI_SETSCREENSAVEACTIVE).
// The end of a session asks every top-level window first and then tells each that it ends.
#include "Headless.h"

bool HeadlessOs::AdjustTokenPrivileges(bool enable) {
    Record("AdjustTokenPrivileges", {enable ? "1" : "0"});
    return power.privilegeResult;
}

bool HeadlessOs::SetSystemPowerState(bool suspend, bool force) {
    Record("SetSystemPowerState", {suspend ? "1" : "0", force ? "1" : "0"});
    return power.suspendResult;
}
void HeadlessOs::SetScreenSaveActive(bool active, bool updateProfile) {
    Record("SetScreenSaveActive", {active ? "1" : "0", updateProfile ? "1" : "0"});
    power.screenSaveActive = active;
}

bool HeadlessSystem::PowerBroadcast(uintptr_t event) {
    bool granted = true;
    for (WindowHandle window : backend.TopLevelWindows())
        if (TForm* form = backend.FormOfHandle(window))  // a handler may have closed another
            granted = form->Perform(wm::PowerBroadcast, event) != BROADCAST_QUERY_DENY && granted;
    return granted;
}

// "WM_QUERYENDSESSION message", "WM_ENDSESSION message": every top-level window is asked; when none
// refused, each hears that the session ends, and the process ends after its handler returns.
bool HeadlessSystem::EndSession(intptr_t lParam) {
    bool allowed = true;
    for (WindowHandle window : backend.TopLevelWindows())
        if (TForm* form = backend.FormOfHandle(window))
            allowed = form->Perform(wm::QueryEndSession, 0, lParam) != 0 && allowed;
    for (WindowHandle window : backend.TopLevelWindows())
        if (TForm* form = backend.FormOfHandle(window))  // the first that ends the program closes the others
            form->Perform(wm::EndSession, allowed ? 1 : 0, lParam);
    return allowed;
}
