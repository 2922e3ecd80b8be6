// Processes and the named mutexes of the session. As "CreateMutexW function (synchapi.h)" and
// "WaitForSingleObject function (synchapi.h)" describe, a named mutex is one object for every
// process that opens the name; a wait for a mutex another process holds returns once that process
// lets it go, and another process that waits for one the program holds runs on once the program
// lets it go. The process list is the names a test arranged, as a tool-help snapshot
// ("CreateToolhelp32Snapshot function (tlhelp32.h)") would list them.
#include "Headless.h"

#include "../../toolkit/SysUtils.h"

uintptr_t HeadlessOs::CreateMutex(const std::string& name) {
    Record("CreateMutex", {name});
    const uintptr_t handle = 0x7000 + 4 * (mutexHandles_.size() + 1);
    mutexHandles_[handle] = name;
    return handle;
}

uint32_t HeadlessOs::WaitForSingleObject(uintptr_t handle, uint32_t milliseconds) {
    Record("WaitForSingleObject", {IntToStr(static_cast<int64_t>(handle)), IntToStr(milliseconds)});
    const std::string name = mutexHandles_.at(handle);
    if (const auto held = processes.mutexesHeldElsewhere.find(name); held != processes.mutexesHeldElsewhere.end()) {
        const std::function<void()> beforeRelease = held->second;
        processes.mutexesHeldElsewhere.erase(held);
        if (beforeRelease) beforeRelease();
    }
    processes.ownedMutexes.insert(name);
    return WAIT_OBJECT_0;
}

void HeadlessOs::ReleaseMutex(uintptr_t handle) {
    const std::string name = mutexHandles_.at(handle);
    Record("ReleaseMutex", {name});
    processes.ownedMutexes.erase(name);
    if (const auto waiting = processes.mutexesAwaitedElsewhere.find(name);
        waiting != processes.mutexesAwaitedElsewhere.end()) {
        const std::function<void()> onceItHasIt = waiting->second;
        processes.mutexesAwaitedElsewhere.erase(waiting);
        if (onceItHasIt) onceItHasIt();
    }
}

void HeadlessOs::CloseHandle(uintptr_t handle) {
    Record("CloseHandle", {IntToStr(static_cast<int64_t>(handle))});
    mutexHandles_.erase(handle);
}

// "RegisterApplicationRestart function (winbase.h)": a later call replaces the earlier one; the
// Restart Manager starts again a process that asked for it after an update closed it, when it has
// run for 60 seconds at least.
bool HeadlessOs::RegisterApplicationRestart(const std::string& commandLine, uint32_t flags) {
    Record("RegisterApplicationRestart", {commandLine, IntToStr(flags)});
    processes.restart = sim::Processes::Restart{commandLine, flags};
    return true;
}

bool sim::Processes::RestartedAfterUpdate(uint64_t msRunning) const {
    return restart && !(restart->flags & RESTART_NO_PATCH) && msRunning >= 60000;
}
