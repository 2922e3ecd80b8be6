// The shell: the notification area and its icons, what the shell knows of the user's occupation,
// its desktop window, and the programs, documents and pages it starts.
#pragma once

#include <cstdint>
#include <string>

#include "Types.h"
#include "Win32Numbers.h"

// The notification-area icon record, the fields of the first form of NOTIFYICONDATA; the backend
// makes the system's record (with its size) from it.
struct NotifyIconData {
    WindowHandle hWnd = 0;
    uint32_t uID = 0;
    uint32_t uFlags = 0;
    uint32_t uCallbackMessage = 0;
    std::string tip;  // at most 63 bytes of text in the record's 64-byte field
};

class OsShell {
public:
    virtual ~OsShell() = default;

    // Notification area, and what the shell knows of the user's occupation.
    virtual bool Shell_NotifyIcon(uint32_t message, const NotifyIconData& data) = 0;
    virtual UserNotificationState SHQueryUserNotificationState() = 0;
    // The shell's desktop window (0 without a shell).
    virtual WindowHandle GetShellWindow() = 0;

    // Starts a program or opens a document or page; verb may be empty for the default verb.
    virtual void ShellExecute(WindowHandle owner, const std::string& verb, const std::string& file,
                              const std::string& parameters, const std::string& directory, int show) = 0;
    // Late-bound call of a method without arguments on the "Shell.Application" object.
    virtual void InvokeShellApplication(const std::string& method) = 0;
};
