// The system services the program uses, one method per Win32 facility and named after it.
// The win32 backend makes the real calls; the headless backend simulates and records them.
#pragma once

#include <cstdint>
#include <cstddef>
#include <string>
#include <vector>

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

// A monitor in virtual-screen coordinates (the primary's top left is 0,0): its whole rectangle
// and its work area, the rectangle less the taskbar and the other docked bars.
struct MonitorInfo {
    TRect rcMonitor;
    TRect rcWork;
    uint32_t dwFlags = 0;
};

// The registry's two trees the program uses.
enum class RegRoot { LocalMachine, CurrentUser };

// Outcome of a file operation: empty error text means success.
struct FileResult {
    int code = 0;
    std::string error;
    bool ok() const { return code == 0; }
};

class Os {
public:
    virtual ~Os() = default;

    // Time and input.
    virtual uint32_t GetTickCount() = 0;
    virtual bool GetLastInputInfo(uint32_t& time) = 0;
    virtual TDateTime Now() = 0;  // local date and time
    virtual void Sleep(uint32_t milliseconds) = 0;

    // Screen.
    virtual TSize GetScreenSize() = 0;  // the primary monitor's
    virtual TRect GetWorkArea() = 0;    // SPI_GETWORKAREA: the primary monitor's work area
    virtual int GetSystemMetrics(int index) = 0;
    // Monitors: every monitor in the system's order; the one that holds most of a window (or
    // a point); a monitor's rectangles (false for a monitor that is gone).
    virtual std::vector<MonitorHandle> EnumDisplayMonitors() = 0;
    virtual MonitorHandle MonitorFromWindow(WindowHandle window, uint32_t flags) = 0;
    virtual MonitorHandle MonitorFromPoint(TPoint point, uint32_t flags) = 0;
    virtual bool GetMonitorInfo(MonitorHandle monitor, MonitorInfo& info) = 0;
    // Display scale in dots per inch (96 is 100 %): a monitor's, and a window's (that of the monitor
    // it was made on or moved to, as the system last told it). Where the system knows only one
    // scale (Windows 7 and 8) both are the system's.
    virtual int GetDpiForMonitor(MonitorHandle monitor) = 0;
    virtual int GetDpiForWindow(WindowHandle window) = 0;
    virtual TPoint GetCursorPos() = 0;
    virtual TColor GetSysColor(int index) = 0;

    // Windows and messages.
    virtual WindowHandle FindWindow(const std::string* className, const std::string* title) = 0;
    virtual bool PostMessage(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam) = 0;
    virtual intptr_t SendMessage(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam) = 0;
    virtual WindowHandle GetDesktopWindow() = 0;
    // The window that gets the keyboard, of whichever program; 0 for none.
    virtual WindowHandle GetForegroundWindow() = 0;
    // False when the system refused: a process takes the foreground from another program's window
    // only while it may (the user's last input went to it, or it shares the input of the
    // foreground window's thread).
    virtual bool SetForegroundWindow(WindowHandle window) = 0;
    // The thread that made the window, and in processId (when given) its process; 0 for no window.
    virtual uint32_t GetWindowThreadProcessId(WindowHandle window, uint32_t* processId) = 0;
    virtual uint32_t GetCurrentThreadId() = 0;
    virtual uint32_t GetCurrentProcessId() = 0;
    // Joins (or parts) the input state of one thread to another's: the active window, the focus.
    virtual bool AttachThreadInput(uint32_t attach, uint32_t attachTo, bool on) = 0;
    // A window's rectangle on the screen; false for no window.
    virtual bool GetWindowRect(WindowHandle window, TRect& rect) = 0;
    virtual bool IsZoomed(WindowHandle window) = 0;  // maximized
    // The shell's desktop window (0 without a shell).
    virtual WindowHandle GetShellWindow() = 0;

    // A message number shared by every program that registers the same name; 0 on failure.
    virtual unsigned RegisterWindowMessage(const std::string& name) = 0;
    // Lets the message reach the window from programs of a lower integrity level.
    virtual bool ChangeWindowMessageFilterEx(WindowHandle window, unsigned msg) = 0;

    // Notification area, and what the shell knows of the user's occupation.
    virtual bool Shell_NotifyIcon(uint32_t message, const NotifyIconData& data) = 0;
    virtual UserNotificationState SHQueryUserNotificationState() = 0;

    // A named mutex of the session: its handle (0 on failure), waiting for it, letting it go.
    virtual uintptr_t CreateMutex(const std::string& name) = 0;
    virtual uint32_t WaitForSingleObject(uintptr_t handle, uint32_t milliseconds) = 0;
    virtual void ReleaseMutex(uintptr_t handle) = 0;
    virtual void CloseHandle(uintptr_t handle) = 0;

    // Global atoms and hotkeys.
    virtual uint16_t GlobalAddAtom(const std::string& name) = 0;
    virtual void GlobalDeleteAtom(uint16_t atom) = 0;
    virtual bool RegisterHotKey(WindowHandle window, int id, unsigned modifiers, unsigned key) = 0;
    virtual bool UnregisterHotKey(WindowHandle window, int id) = 0;

    // Power: the shut-down privilege of the own token (OpenProcessToken, LookupPrivilegeValue,
    // AdjustTokenPrivileges; true when GetLastError then reports 0) and the power request.
    virtual bool AdjustTokenPrivileges(bool enable) = 0;
    virtual bool SetSystemPowerState(bool suspend, bool force) = 0;

    // Shell. verb may be empty for the default verb.
    virtual void ShellExecute(WindowHandle owner, const std::string& verb, const std::string& file,
                              const std::string& parameters, const std::string& directory, int show) = 0;
    // Late-bound call of a method without arguments on the "Shell.Application" object.
    virtual void InvokeShellApplication(const std::string& method) = 0;

    // Executable names of the running processes (tool-help snapshot).
    virtual std::vector<std::string> ProcessList() = 0;

    // Registry values under HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER.
    virtual bool RegCreateKeyEx(RegRoot root, const std::string& path) = 0;  // open with full access, creating it
    virtual bool RegOpenKeyEx(RegRoot root, const std::string& path) = 0;    // open with full access, not creating
    // Reads a text (REG_SZ) or a number (REG_DWORD) value; the key is opened for reading only. False
    // when the key or the value is missing, or the value is of another type.
    virtual bool RegQueryValueEx(RegRoot root, const std::string& path, const std::string& name, std::string& value) = 0;
    virtual bool RegQueryValueEx(RegRoot root, const std::string& path, const std::string& name, uint32_t& value) = 0;
    virtual bool RegSetValueEx(RegRoot root, const std::string& path, const std::string& name,
                               const std::string& value) = 0;
    virtual bool RegDeleteValue(RegRoot root, const std::string& path, const std::string& name) = 0;

    // SystemParametersInfo: the screen saver switch.
    virtual bool GetScreenSaveActive() = 0;
    virtual void SetScreenSaveActive(bool active, bool updateProfile) = 0;

    // Input locks and synthesised keys.
    virtual bool BlockInput(bool block) = 0;
    virtual int ShowCursor(bool show) = 0;
    virtual void keybd_event(int virtualKey, bool keyUp) = 0;

    // Directories and files. A file name without a directory is in the current directory.
    // The Windows and system directories, asked for with a buffer of size characters (its
    // terminator included): the directory and its length, or, when the buffer is too small, an
    // empty path and the size it needs; 0 when the call fails.
    virtual uint32_t GetWindowsDirectory(std::string& path, uint32_t size) = 0;
    virtual uint32_t GetSystemDirectory(std::string& path, uint32_t size) = 0;
    virtual std::string GetCurrentDirectory() = 0;
    virtual std::string SHGetFolderPath(int csidl) = 0;  // "" when the folder is unknown
    virtual bool CreateDirectory(const std::string& path) = 0;
    // Makes a new empty file of a unique name in the directory and returns its name; "" when the
    // directory refuses it.
    virtual std::string GetTempFileName(const std::string& directory, const std::string& prefix) = 0;
    virtual std::vector<std::string> FindFiles(const std::string& directory, const std::string& pattern) = 0;
    virtual std::string GetModuleFileName() = 0;
    // The user's folder for temporary files, with a trailing backslash (GetTempPath).
    virtual std::string GetTempPath() = 0;
    // The full path of a file name, a bare or relative one taken in the current directory.
    virtual std::string GetFullPathName(const std::string& name) = 0;
    virtual bool FileExists(const std::string& name) = 0;
    // Reads the file's first maxBytes bytes at most (all of it when it is shorter).
    virtual FileResult ReadFile(const std::string& name, std::string& content, size_t maxBytes) = 0;
    virtual FileResult WriteFile(const std::string& name, const std::string& content) = 0;
    // Replaces target by source in one step (MoveFileEx with replace and write-through).
    virtual FileResult MoveFileEx(const std::string& source, const std::string& target) = 0;
    virtual void DeleteFile(const std::string& name) = 0;
    // Copies a file, replacing target when it exists (CopyFile).
    virtual FileResult CopyFile(const std::string& source, const std::string& target) = 0;
};

// The one system interface of the process, installed by the backend.
Os& os();
void SetOs(Os* instance);

// Writes a whole file so that a failure or a crash while writing leaves the previous content
// intact: the content goes to a temporary file beside it, which then replaces it in one step.
FileResult ReplaceFileContent(const std::string& name, const std::string& content);

// A directory of the system (&Os::GetWindowsDirectory or &Os::GetSystemDirectory), asked for with a
// buffer large enough for any path: the usual size first, then the size the system names. Empty
// when the system cannot say.
std::string SystemDirectoryPath(uint32_t (Os::*query)(std::string&, uint32_t));
