// The system services of the program on Windows, by the concerns of Os.h: each method makes the
// Win32 call it is named after.
#pragma once

#include "Win32Api.h"

// Serves the program's requests for time, input, windows, power, processes, registry and files
// through Win32, with text as std::string and results in the program's own types at this boundary.
// Inside a method the member hides the Win32 function of the same name, so that function has to be
// called with a leading ::. Many names, such as PostMessage and CreateMutex, are also macros of
// windows.h: Os and this class must see the same macros, or the overrides no longer match. Apart
// from the tray icon handle the class declares no state, so callers keep the handles, atoms and
// hot key ids they are given or choose.
class Win32Os : public Os {
public:
    ~Win32Os() override;

    // Time.
    uint32_t GetTickCount() override;
    // The 32-bit count of GetTickCount wraps to 0 after about 49.7 days, and this one does not.
    // Spans between 32-bit ticks still come out right by unsigned subtraction: from 0xFFFFFF00 to
    // 0x00000100 is 0x200, or 512 ms.
    uint64_t GetTickCount64() override;
    // A FILETIME counts steps of 100 ns in UTC, so 10,000,000 of them make one second.
    uint64_t GetSystemTimeAsFileTime() override;
    TDateTime Now() override;
    void Sleep(uint32_t milliseconds) override;

    // Input.
    bool GetLastInputInfo(uint32_t& tick) override;
    TPoint GetCursorPos() override;
    bool BlockInput(bool block) override;
    // Windows keeps a display count here, not a flag, and shows the cursor while the count is 0 or
    // more. Two hiding calls from 0 lead to -2, and it takes two showing calls to bring the cursor
    // back.
    int ShowCursor(bool show) override;
    void keybd_event(int virtualKey, bool keyUp) override;
    uint16_t GlobalAddAtom(const std::string& name) override;
    // Global atoms are counted by name, so each successful GlobalAddAtom needs one call of this.
    void GlobalDeleteAtom(uint16_t atom) override;
    bool RegisterHotKey(WindowHandle window, int id, unsigned modifiers, unsigned key) override;
    bool UnregisterHotKey(WindowHandle window, int id) override;

    // Windows, messages and monitors.
    TSize GetScreenSize() override;
    TRect GetWorkArea() override;
    int GetSystemMetrics(int index) override;
    std::vector<MonitorHandle> EnumDisplayMonitors() override;
    MonitorHandle MonitorFromWindow(WindowHandle window, uint32_t flags) override;
    MonitorHandle MonitorFromPoint(TPoint point, uint32_t flags) override;
    bool GetMonitorInfo(MonitorHandle monitor, MonitorInfo& info) override;
    int GetDpiForMonitor(MonitorHandle monitor) override;
    int GetDpiForWindow(WindowHandle window) override;
    TColor GetSysColor(int index) override;
    // The names are pointers because null has a meaning in Win32: it matches any class or any
    // title, which an empty string does not.
    WindowHandle FindWindow(const std::string* className, const std::string* title) override;
    bool PostMessage(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam) override;
    // Unlike PostMessage, which only queues the message, this waits until the receiving window has
    // handled it, so a hung receiver holds up the caller.
    intptr_t SendMessage(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam) override;
    WindowHandle GetDesktopWindow() override;
    WindowHandle GetForegroundWindow() override;
    bool SetForegroundWindow(WindowHandle window) override;
    uint32_t GetWindowThreadProcessId(WindowHandle window, uint32_t* processId) override;
    uint32_t GetCurrentThreadId() override;
    uint32_t GetCurrentProcessId() override;
    // Joining two input queues lasts until the same pair is passed again with on set to false.
    bool AttachThreadInput(uint32_t attach, uint32_t attachTo, bool on) override;
    bool GetWindowRect(WindowHandle window, TRect& rect) override;
    bool IsZoomed(WindowHandle window) override;
    unsigned RegisterWindowMessage(const std::string& name) override;
    bool ChangeWindowMessageFilterEx(WindowHandle window, unsigned msg) override;

    // Shell and tray.
    bool Shell_NotifyIcon(uint32_t message, const NotifyIconData& data) override;
    UserNotificationState SHQueryUserNotificationState() override;
    WindowHandle GetShellWindow() override;
    void ShellExecute(WindowHandle owner, const std::string& verb, const std::string& file,
                      const std::string& parameters, const std::string& directory, int show) override;
    void InvokeShellApplication(const std::string& method) override;

    // Power.
    bool AdjustTokenPrivileges(bool enable) override;
    // Windows demands the shutdown privilege for this call, so AdjustTokenPrivileges(true) has to
    // come first.
    bool SetSystemPowerState(bool suspend, bool force) override;
    bool GetScreenSaveActive() override;
    void SetScreenSaveActive(bool active, bool updateProfile) override;

    // Processes.
    uintptr_t CreateMutex(const std::string& name) override;
    // A wait of 0 ms only tests the handle. Once a mutex is obtained, the same thread must release
    // it; CloseHandle gives up the handle, not the ownership.
    uint32_t WaitForSingleObject(uintptr_t handle, uint32_t milliseconds) override;
    void ReleaseMutex(uintptr_t handle) override;
    void CloseHandle(uintptr_t handle) override;
    std::vector<std::string> ProcessList() override;
    bool RegisterApplicationRestart(const std::string& commandLine, uint32_t flags) override;

    // Registry.
    bool RegCreateKeyEx(RegRoot root, const std::string& path) override;
    bool RegOpenKeyEx(RegRoot root, const std::string& path) override;
    bool RegQueryValueEx(RegRoot root, const std::string& path, const std::string& name, std::string& value) override;
    bool RegQueryValueEx(RegRoot root, const std::string& path, const std::string& name, uint32_t& value) override;
    bool RegQueryValueEx(RegRoot root, const std::string& path, const std::string& name,
                         std::vector<uint8_t>& value) override;
    bool RegSetValueEx(RegRoot root, const std::string& path, const std::string& name, const std::string& value) override;
    bool RegSetValueEx(RegRoot root, const std::string& path, const std::string& name,
                       const std::vector<uint8_t>& value) override;
    bool RegDeleteValue(RegRoot root, const std::string& path, const std::string& name) override;

    // Files.
    uint32_t GetWindowsDirectory(std::string& path, uint32_t size) override;
    uint32_t GetSystemDirectory(std::string& path, uint32_t size) override;
    std::string GetCurrentDirectory() override;
    std::string SHGetFolderPath(int csidl) override;
    bool CreateDirectory(const std::string& path) override;
    FileResult CreateFileDeleteOnClose(const std::string& name) override;
    std::vector<std::string> FindFiles(const std::string& directory, const std::string& pattern) override;
    std::string GetModuleFileName() override;
    std::string GetTempPath() override;
    std::string GetFullPathName(const std::string& name) override;
    bool FileExists(const std::string& name) override;
    FileResult ReadFile(const std::string& name, std::string& content, size_t maxBytes) override;
    FileResult WriteFile(const std::string& name, const std::string& content) override;
    FileResult MoveFileEx(const std::string& source, const std::string& target) override;
    void DeleteFile(const std::string& name) override;
    FileResult CopyFile(const std::string& source, const std::string& target) override;

private:
    HICON trayIcon_ = nullptr;
};
