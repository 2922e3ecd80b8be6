// Processes and the named mutexes of the session.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A process of the system as a tool-help snapshot lists it: its executable file's name and its id.
struct ProcessEntry {
    std::string exeFile;
    uint32_t processId = 0;
};

class OsProcesses {
public:
    virtual ~OsProcesses() = default;

    // A named mutex of the session: its handle (0 on failure), waiting for it, letting it go.
    virtual uintptr_t CreateMutex(const std::string& name) = 0;
    virtual uint32_t WaitForSingleObject(uintptr_t handle, uint32_t milliseconds) = 0;
    virtual void ReleaseMutex(uintptr_t handle) = 0;
    virtual void CloseHandle(uintptr_t handle) = 0;

    // The running processes of every session (a tool-help snapshot).
    virtual std::vector<ProcessEntry> ProcessList() = 0;
    // The session a process runs in; false when the process is gone or may not be queried.
    virtual bool ProcessIdToSessionId(uint32_t processId, uint32_t& sessionId) = 0;

    // Asks Windows to start the program again, with these arguments after its own path, when the
    // process ends for a reason the RESTART_NO_ flags do not exclude (an update through the Restart
    // Manager). False when the system refuses.
    virtual bool RegisterApplicationRestart(const std::string& commandLine, uint32_t flags) = 0;
};
