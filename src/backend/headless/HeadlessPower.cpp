// Power and the screen saver switch. "SetSystemPowerState function (winbase.h)" needs the
// shut-down privilege, which "AdjustTokenPrivileges function (securitybaseapi.h)" enables in the
// process's token; both answer what a test arranged. The screen saver switch is the one of
// "SystemParametersInfoW function (winuser.h)" (SPI_GETSCREENSAVEACTIVE, SPI_SETSCREENSAVEACTIVE).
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
