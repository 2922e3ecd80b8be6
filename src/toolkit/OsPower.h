// Power and the screen saver: the shut-down privilege, standby and hibernation, and the system's
// screen saver switch. The system's power broadcasts reach a form as its power event.
#pragma once

class OsPower {
public:
    virtual ~OsPower() = default;

    // The shut-down privilege of the own token (OpenProcessToken, LookupPrivilegeValue,
    // AdjustTokenPrivileges; true when GetLastError then reports 0) and the power request.
    virtual bool AdjustTokenPrivileges(bool enable) = 0;
    virtual bool SetSystemPowerState(bool suspend, bool force) = 0;

    // SystemParametersInfo: the screen saver switch.
    virtual bool GetScreenSaveActive() = 0;
    virtual void SetScreenSaveActive(bool active, bool updateProfile) = 0;
};
