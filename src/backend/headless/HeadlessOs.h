// The simulated system's services (the Os interface): each call is recorded and answered as
// Windows would answer it, from the state a test arranges (HeadlessState.h). The calls of each
// concern live in the unit of that concern, which says at its top which Windows rules it keeps.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "../../toolkit/Os.h"
#include "HeadlessState.h"

class HeadlessBackend;

struct CallRecord {
    std::string name;
    std::vector<std::string> args;
    std::string Text() const;  // name(arg,arg,...)
};

class HeadlessOs : public Os {
public:
    void AttachBackend(HeadlessBackend* backend) { backend_ = backend; }

    // ---- arrangements and observations for tests, by concern
    sim::Time time;
    sim::Display display;
    sim::Windows windows;
    sim::Input input;
    sim::Shell shell;
    sim::Power power;
    sim::Processes processes;
    sim::Registry registry;
    sim::Files files;
    // Every call recorded, in order.
    std::vector<CallRecord> calls;
    bool Called(const std::string& textPrefix) const;
    size_t CountCalls(const std::string& textPrefix) const;
    std::vector<std::string> CallTexts(const std::string& textPrefix = {}) const;

    // Monitors. Without SetMonitors there is one: the primary, of the display's screen and work area.
    struct Monitor {
        TRect rect;  // in virtual-screen coordinates: the primary's top left is 0,0
        TRect work;  // the rectangle less the taskbar, on whichever edge it is
        bool primary = false;
        int dpi = 96;  // its display scale
    };
    // The monitors in the system's order, the primary with the display's screen, work area and dpi.
    std::vector<Monitor> Monitors() const;
    // Plugs in, removes or rearranges monitors or changes their scales (exactly one primary, at 0,0;
    // the display's screen, work area and dpi become its) and announces it as Windows does:
    // WM_DPICHANGED to each top-level window whose monitor now has another scale, then
    // WM_DISPLAYCHANGE to every top-level window, with the primary's size.
    void SetMonitors(const std::vector<Monitor>& monitors);

    // Other programs' windows, by the handles the system gives them.
    static WindowHandle ExternalHandle(size_t index) { return 0x90000 + index * 4; }
    ExternalWindow* External(WindowHandle window);
    static constexpr uint32_t ThisProcess = 0x1000, ThisThread = 0x1004;

    // The user touches the keyboard or mouse now, in whichever window has the keyboard.
    void UserInput();
    // The shell ends and starts again: every notification icon is gone, and the registered
    // message "TaskbarCreated" goes to every top-level window that lets it in.
    void RestartShell();
    static std::string RegKeyName(RegRoot root, const std::string& path);

    // ---- Os
    // Time (HeadlessTime).
    uint32_t GetTickCount() override { return static_cast<uint32_t>(GetTickCount64()); }
    uint64_t GetTickCount64() override { return time.startTick + time.elapsed; }
    // Local time taken for UTC.
    uint64_t GetSystemTimeAsFileTime() override;
    TDateTime Now() override;
    void Sleep(uint32_t milliseconds) override;

    // Input (HeadlessInput).
    bool GetLastInputInfo(uint32_t& tick) override;
    TPoint GetCursorPos() override { return input.cursor; }
    bool BlockInput(bool block) override;
    int ShowCursor(bool show) override;
    void keybd_event(int virtualKey, bool keyUp) override;
    uint16_t GlobalAddAtom(const std::string& name) override;
    void GlobalDeleteAtom(uint16_t atom) override;
    bool RegisterHotKey(WindowHandle window, int id, unsigned modifiers, unsigned key) override;
    bool UnregisterHotKey(WindowHandle window, int id) override;

    // Monitors (HeadlessMonitors).
    TSize GetScreenSize() override { return display.screen; }
    TRect GetWorkArea() override { return PrimaryWorkArea(); }
    int GetSystemMetrics(int index) override;
    std::vector<MonitorHandle> EnumDisplayMonitors() override;
    MonitorHandle MonitorFromWindow(WindowHandle window, uint32_t flags) override;
    MonitorHandle MonitorFromPoint(TPoint point, uint32_t flags) override;
    bool GetMonitorInfo(MonitorHandle monitor, MonitorInfo& info) override;
    int GetDpiForMonitor(MonitorHandle monitor) override;
    int GetDpiForWindow(WindowHandle window) override;

    // Windows and messages (HeadlessWindows).
    TColor GetSysColor(int index) override;
    WindowHandle FindWindow(const std::string* className, const std::string* title) override;
    bool PostMessage(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam) override;
    intptr_t SendMessage(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam) override;
    WindowHandle GetDesktopWindow() override { return 0x10010; }
    WindowHandle GetForegroundWindow() override;
    bool SetForegroundWindow(WindowHandle window) override;
    uint32_t GetWindowThreadProcessId(WindowHandle window, uint32_t* processId) override;
    uint32_t GetCurrentThreadId() override { return ThisThread; }
    uint32_t GetCurrentProcessId() override { return ThisProcess; }
    bool AttachThreadInput(uint32_t attach, uint32_t attachTo, bool on) override;
    bool GetWindowRect(WindowHandle window, TRect& rect) override;
    bool IsZoomed(WindowHandle window) override;
    unsigned RegisterWindowMessage(const std::string& name) override;
    bool ChangeWindowMessageFilterEx(WindowHandle window, unsigned msg) override;

    // Shell and tray (HeadlessShell).
    bool Shell_NotifyIcon(uint32_t message, const NotifyIconData& data) override;
    UserNotificationState SHQueryUserNotificationState() override { return shell.notificationState; }
    // The shell's desktop window: the first window of the class "Progman", made by the shell.
    WindowHandle GetShellWindow() override;
    void ShellExecute(WindowHandle owner, const std::string& verb, const std::string& file,
                      const std::string& parameters, const std::string& directory, int show) override;
    void InvokeShellApplication(const std::string& method) override;

    // Power (HeadlessPower).
    bool AdjustTokenPrivileges(bool enable) override;
    bool SetSystemPowerState(bool suspend, bool force) override;
    bool GetScreenSaveActive() override { return power.screenSaveActive; }
    void SetScreenSaveActive(bool active, bool updateProfile) override;

    // Processes (HeadlessProcesses).
    uintptr_t CreateMutex(const std::string& name) override;
    uint32_t WaitForSingleObject(uintptr_t handle, uint32_t milliseconds) override;
    void ReleaseMutex(uintptr_t handle) override;
    void CloseHandle(uintptr_t handle) override;
    std::vector<std::string> ProcessList() override { return processes.running; }
    bool RegisterApplicationRestart(const std::string& commandLine, uint32_t flags) override;

    // Registry (HeadlessRegistry).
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

    // Files (HeadlessFiles).
    uint32_t GetWindowsDirectory(std::string& path, uint32_t size) override;
    uint32_t GetSystemDirectory(std::string& path, uint32_t size) override;
    std::string GetCurrentDirectory() override { return files.currentDirectory; }
    std::string SHGetFolderPath(int csidl) override;
    bool CreateDirectory(const std::string& path) override;
    FileResult CreateFileDeleteOnClose(const std::string& name) override;
    std::vector<std::string> FindFiles(const std::string& directory, const std::string& pattern) override;
    std::string GetModuleFileName() override { return files.moduleFileName; }
    std::string GetTempPath() override { return files.tempDirectory; }
    std::string GetFullPathName(const std::string& name) override;
    bool FileExists(const std::string& name) override;
    FileResult ReadFile(const std::string& name, std::string& content, size_t maxBytes) override;
    FileResult WriteFile(const std::string& name, const std::string& content) override;
    FileResult MoveFileEx(const std::string& source, const std::string& target) override;
    void DeleteFile(const std::string& name) override;
    FileResult CopyFile(const std::string& source, const std::string& target) override;

private:
    void Record(const std::string& name, std::vector<std::string> args = {});
    bool KeyRestricted(const std::string& key) const;
    unsigned MessageNumber(const std::string& name);
    // Whether a message from another process of the user (the shell, another program) reaches a
    // window of the program: not when the program runs elevated, unless its filter lets it in.
    bool PassesMessageFilter(WindowHandle window, unsigned msg) const;
    std::string FolderOf(const std::string& name);
    // Why a file cannot be made under that name, or (replacing) cannot replace one; empty when it can.
    FileResult RefusedWrite(const std::string& name, bool replacing = true);
    bool SetRegValue(RegRoot root, const std::string& path, const std::string& name, const RegValue& value);
    // The file ShellExecute runs for a name, found as the shell finds it.
    std::string ShellFindFile(const std::string& file);
    // The value, when its key exists: reading needs read access only, which every key grants.
    const RegValue* FindRegValue(RegRoot root, const std::string& path, const std::string& name) const;
    MonitorHandle MonitorFromRect(const TRect& rect, uint32_t flags) const;
    TRect PrimaryWorkArea() const;
    HeadlessBackend* backend_ = nullptr;
    std::vector<Monitor> monitors_;  // empty: the one monitor of the display
    std::map<uintptr_t, std::string> mutexHandles_;
};
