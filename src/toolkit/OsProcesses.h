// Processes and the named mutexes of the session.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class OsProcesses {
public:
    virtual ~OsProcesses() = default;

    // A named mutex of the session: its handle (0 on failure), waiting for it, letting it go.
    virtual uintptr_t CreateMutex(const std::string& name) = 0;
    virtual uint32_t WaitForSingleObject(uintptr_t handle, uint32_t milliseconds) = 0;
    virtual void ReleaseMutex(uintptr_t handle) = 0;
    virtual void CloseHandle(uintptr_t handle) = 0;

    // Executable names of the running processes (tool-help snapshot).
    virtual std::vector<std::string> ProcessList() = 0;

    // Asks Windows to start the program again, with these arguments after its own path, when the
    // process ends for a reason the RESTART_NO_ flags do not exclude (an update through the Restart
    // Manager). False when the system refuses.
    virtual bool RegisterApplicationRestart(const std::string& commandLine, uint32_t flags) = 0;
};
