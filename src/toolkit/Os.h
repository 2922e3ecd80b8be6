// The system services the program uses, one method per Win32 facility and named after it.
// The win32 backend makes the real calls; the headless backend simulates and records them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Types.h"

// Window messages and constants the program's design names.
namespace wm {
constexpr unsigned QueryEndSession = 0x0011;
constexpr unsigned EndSession = 0x0016;
constexpr unsigned SysCommand = 0x0112;
constexpr unsigned VScroll = 0x0115;
constexpr unsigned PowerBroadcast = 0x0218;
constexpr unsigned Hotkey = 0x0312;
constexpr unsigned User = 0x0400;
constexpr unsigned TrayCallback = 0x0401;
constexpr unsigned SecondInstance = 0x1400;
constexpr unsigned LButtonUp = 0x0202;
constexpr unsigned RButtonUp = 0x0205;
}  // namespace wm

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
constexpr uintptr_t SC_MONITORPOWER = 0xF170;
constexpr unsigned MOD_WIN = 8;
constexpr uint32_t BROADCAST_QUERY_DENY = 0x424D5144;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_NEXT = 0x22;
constexpr int VK_ESCAPE = 27;

// The notification-area icon record, the fields of the first form of NOTIFYICONDATA; the backend
// makes the system's record (with its size) from it.
struct NotifyIconData {
    WindowHandle hWnd = 0;
    uint32_t uID = 0;
    uint32_t uFlags = 0;
    uint32_t uCallbackMessage = 0;
    std::string tip;  // at most 63 bytes of text in the record's 64-byte field
};
constexpr uint32_t NIM_ADD = 0, NIM_DELETE = 2;
constexpr uint32_t NIF_MESSAGE = 1, NIF_ICON = 2, NIF_TIP = 4;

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
    virtual TSize GetScreenSize() = 0;
    virtual TRect GetWorkArea() = 0;  // SPI_GETWORKAREA
    virtual TPoint GetCursorPos() = 0;
    virtual TColor GetSysColor(int index) = 0;

    // Windows and messages.
    virtual WindowHandle FindWindow(const std::string* className, const std::string* title) = 0;
    virtual bool PostMessage(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam) = 0;
    virtual intptr_t SendMessage(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam) = 0;
    virtual WindowHandle GetDesktopWindow() = 0;
    virtual void SetForegroundWindow(WindowHandle window) = 0;

    // Notification area.
    virtual bool Shell_NotifyIcon(uint32_t message, const NotifyIconData& data) = 0;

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

    // Registry text values under HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER.
    virtual bool RegCreateKeyEx(RegRoot root, const std::string& path) = 0;  // open with full access, creating it
    virtual bool RegOpenKeyEx(RegRoot root, const std::string& path) = 0;    // open with full access, not creating
    // Reads a value; the key is opened for reading only.
    virtual bool RegQueryValueEx(RegRoot root, const std::string& path, const std::string& name, std::string& value) = 0;
    virtual bool RegSetValueEx(RegRoot root, const std::string& path, const std::string& name,
                               const std::string& value) = 0;
    virtual bool RegDeleteValue(RegRoot root, const std::string& path, const std::string& name) = 0;

    // SystemParametersInfo: the screen saver switch.
    virtual void SetScreenSaveActive(bool active, bool updateProfile) = 0;

    // Input locks and synthesised keys.
    virtual bool BlockInput(bool block) = 0;
    virtual int ShowCursor(bool show) = 0;
    virtual void keybd_event(int virtualKey, bool keyUp) = 0;

    // Directories and files.
    virtual std::string GetWindowsDirectory() = 0;
    virtual std::string GetSystemDirectory() = 0;
    virtual std::vector<std::string> FindFiles(const std::string& directory, const std::string& pattern) = 0;
    virtual std::string GetModuleFileName() = 0;
    virtual bool FileExists(const std::string& name) = 0;
    virtual FileResult ReadFile(const std::string& name, std::string& content) = 0;
    virtual FileResult WriteFile(const std::string& name, const std::string& content) = 0;
    // Replaces target by source in one step (MoveFileEx with replace and write-through).
    virtual FileResult MoveFileEx(const std::string& source, const std::string& target) = 0;
    virtual void DeleteFile(const std::string& name) = 0;
};

// The one system interface of the process, installed by the backend.
Os& os();
void SetOs(Os* instance);

// Writes a whole file so that a failure or a crash while writing leaves the previous content
// intact: the content goes to a temporary file beside it, which then replaces it in one step.
FileResult ReplaceFileContent(const std::string& name, const std::string& content);
