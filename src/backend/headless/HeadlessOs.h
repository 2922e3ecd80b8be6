// The simulated system's services (the Os interface): each call is recorded and answered as
// Windows would answer it, from the state a test arranges. The rules each concern models are
// described at the top of its unit: HeadlessTime, HeadlessWindows, HeadlessMonitors, HeadlessInput,
// HeadlessShell, HeadlessPower, HeadlessProcesses, HeadlessRegistry and HeadlessFiles.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "../../toolkit/Os.h"

class HeadlessBackend;

// A registry value: a text (REG_SZ) or a number (REG_DWORD). A text converts to a value of its own.
struct RegValue {
    enum Type { RegSz = 1, RegDword = 4 };
    Type type = RegSz;
    std::string text;
    uint32_t number = 0;

    RegValue() = default;
    RegValue(std::string value) : text(std::move(value)) {}
    RegValue(const char* value) : text(value) {}
    static RegValue Dword(uint32_t value);
    bool operator==(const RegValue&) const = default;
};
std::ostream& operator<<(std::ostream& out, const RegValue& value);

// A top-level window that is not one of the program's forms: another program's (the user's
// editor, the shell's desktop, a dialog), or one of this process's made outside the toolkit.
struct ExternalWindow {
    std::string className{}, title{};
    TRect rect{};
    bool ownProcess = false;
    bool topMost = false;
    bool visible = true;
    bool maximized = false;
    uint32_t process = 0;  // the id of the process it belongs to, when it shares one with another window
    std::vector<uint16_t> keys{};  // the keys it got while it had the keyboard
};

struct CallRecord {
    std::string name;
    std::vector<std::string> args;
    std::string Text() const;  // name(arg,arg,...)
};

class HeadlessOs : public Os {
public:
    void AttachBackend(HeadlessBackend* backend) { backend_ = backend; }

    // ---- arrangements and observations for tests
    uint64_t elapsed = 0;            // virtual milliseconds since the start
    uint32_t startTick = 5000000;    // tick count at the start
    TDateTime startTime = 0;         // local time at the start (set by the constructor of HeadlessSystem)
    uint32_t lastInput = 0;          // tick of the last input
    TSize screen{1024, 768};         // the primary monitor's size; it lies at 0,0
    int dpi = 96;                    // the primary monitor's display scale (dots per inch; 96 is 100 %)
    std::optional<TRect> workArea;   // the primary's work area; the screen less a 30-pixel taskbar when not set
    TPoint cursor{1000, 740};
    std::map<std::string, std::vector<std::string>> directories;  // directory → file names in search order
    std::string windowsDirectory = "C:\\WINDOWS", systemDirectory = "C:\\WINDOWS\\system32";
    std::string currentDirectory = "C:\\Quorvel";
    std::string appDataFolder = "C:\\Users\\user\\AppData\\Roaming";
    std::string tempDirectory = "C:\\Users\\user\\AppData\\Local\\Temp\\";
    // The directories that exist, and those in which this user may not make or replace files (as a
    // standard account the Windows directory and its system directory); names compare without case.
    std::set<std::string> folders = {windowsDirectory, systemDirectory, currentDirectory, appDataFolder,
                                     tempDirectory};
    std::set<std::string> readOnlyFolders;
    std::string moduleFileName = "C:\\Program Files\\Quorvel\\quorvel.exe";
    std::vector<std::string> processes = {"explorer.exe", "quorvel.exe"};
    // Key → value name → value; keys are named with their tree: "HKLM\\Software\\..." or "HKCU\\Software\\...".
    std::map<std::string, std::map<std::string, RegValue>> registry;
    static std::string RegKeyName(RegRoot root, const std::string& path);
    // Keys this user may read but neither open with full access nor write, each with every key
    // under it (a standard account: "HKLM\\Software").
    std::set<std::string> restrictedKeys;
    bool privilegeResult = true;
    bool powerStateResult = true;
    std::set<unsigned> takenHotkeys;  // key codes already registered by another program
    std::map<std::string, std::string> files;
    std::set<std::string> unreadableFiles;
    uint64_t bytesRead = 0;            // bytes every read so far has taken from files
    bool failWrites = false;           // a write stops after writing half of its bytes
    bool failMoves = false;
    bool screenSaveActive = true;
    int cursorCount = 0;
    bool inputBlocked = false;
    // The notification area: while the shell is not running, no icon can be added.
    bool shellRunning = true;
    std::map<uint32_t, NotifyIconData> trayIcons;  // by icon id
    UserNotificationState notificationState = UserNotificationState::AcceptsNotifications;
    std::map<std::string, unsigned> registeredMessages;
    // Named mutexes that another process of the session holds now, each with what that process
    // does before it lets go of it; waiting for one runs that and then takes the mutex.
    std::map<std::string, std::function<void()>> mutexesHeldElsewhere;
    std::set<std::string> ownedMutexes;
    std::map<int, std::pair<unsigned, unsigned>> hotkeys;  // id → modifiers, key
    std::map<int, WindowHandle> hotkeyWindows;              // id → the window that registered it
    std::map<uint16_t, std::string> atoms;
    // Windows of other programs, with the handles ExternalHandle gives; below the program's windows
    // until something brings them to the front.
    std::vector<ExternalWindow> externalWindows;
    static WindowHandle ExternalHandle(size_t index) { return 0x90000 + index * 4; }
    ExternalWindow* External(WindowHandle window);
    std::vector<CallRecord> calls;

    // Monitors. Without SetMonitors there is one: the primary, of `screen` and `workArea`.
    struct Monitor {
        TRect rect;  // in virtual-screen coordinates: the primary's top left is 0,0
        TRect work;  // the rectangle less the taskbar, on whichever edge it is
        bool primary = false;
        int dpi = 96;  // its display scale
    };
    // The monitors in the system's order, the primary with `screen`, `workArea` and `dpi`.
    std::vector<Monitor> Monitors() const;
    // Plugs in, removes or rearranges monitors or changes their scales (exactly one primary, at 0,0;
    // `screen`, `workArea` and `dpi` become its) and announces it as Windows does: WM_DPICHANGED to
    // each top-level window whose monitor now has another scale, then WM_DISPLAYCHANGE to every
    // top-level window, with the primary's size.
    void SetMonitors(const std::vector<Monitor>& monitors);

    // The user touches the keyboard or mouse now, in whichever window has the keyboard.
    void UserInput();
    // The shell ends and starts again: every notification icon is gone, and the registered
    // message "TaskbarCreated" goes to every top-level window.
    void RestartShell();
    bool Called(const std::string& textPrefix) const;
    size_t CountCalls(const std::string& textPrefix) const;
    std::vector<std::string> CallTexts(const std::string& textPrefix = {}) const;

    // ---- Os
    uint32_t GetTickCount() override { return static_cast<uint32_t>(startTick + elapsed); }
    bool GetLastInputInfo(uint32_t& time) override;
    TDateTime Now() override;
    void Sleep(uint32_t milliseconds) override;
    TSize GetScreenSize() override { return screen; }
    TRect GetWorkArea() override { return PrimaryWorkArea(); }
    int GetSystemMetrics(int index) override;
    std::vector<MonitorHandle> EnumDisplayMonitors() override;
    MonitorHandle MonitorFromWindow(WindowHandle window, uint32_t flags) override;
    MonitorHandle MonitorFromPoint(TPoint point, uint32_t flags) override;
    bool GetMonitorInfo(MonitorHandle monitor, MonitorInfo& info) override;
    int GetDpiForMonitor(MonitorHandle monitor) override;
    int GetDpiForWindow(WindowHandle window) override;
    TPoint GetCursorPos() override { return cursor; }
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
    // The shell's desktop window: the first window of the class "Progman", made by the shell.
    WindowHandle GetShellWindow() override;
    static constexpr uint32_t ThisProcess = 0x1000, ThisThread = 0x1004;
    unsigned RegisterWindowMessage(const std::string& name) override;
    bool ChangeWindowMessageFilterEx(WindowHandle window, unsigned msg) override;
    bool Shell_NotifyIcon(uint32_t message, const NotifyIconData& data) override;
    UserNotificationState SHQueryUserNotificationState() override { return notificationState; }
    uintptr_t CreateMutex(const std::string& name) override;
    uint32_t WaitForSingleObject(uintptr_t handle, uint32_t milliseconds) override;
    void ReleaseMutex(uintptr_t handle) override;
    void CloseHandle(uintptr_t handle) override;
    uint16_t GlobalAddAtom(const std::string& name) override;
    void GlobalDeleteAtom(uint16_t atom) override;
    bool RegisterHotKey(WindowHandle window, int id, unsigned modifiers, unsigned key) override;
    bool UnregisterHotKey(WindowHandle window, int id) override;
    bool AdjustTokenPrivileges(bool enable) override;
    bool SetSystemPowerState(bool suspend, bool force) override;
    void ShellExecute(WindowHandle owner, const std::string& verb, const std::string& file,
                      const std::string& parameters, const std::string& directory, int show) override;
    void InvokeShellApplication(const std::string& method) override;
    std::vector<std::string> ProcessList() override { return processes; }
    bool RegCreateKeyEx(RegRoot root, const std::string& path) override;
    bool RegOpenKeyEx(RegRoot root, const std::string& path) override;
    bool RegQueryValueEx(RegRoot root, const std::string& path, const std::string& name, std::string& value) override;
    bool RegQueryValueEx(RegRoot root, const std::string& path, const std::string& name, uint32_t& value) override;
    bool RegSetValueEx(RegRoot root, const std::string& path, const std::string& name, const std::string& value) override;
    bool RegDeleteValue(RegRoot root, const std::string& path, const std::string& name) override;
    bool GetScreenSaveActive() override { return screenSaveActive; }
    void SetScreenSaveActive(bool active, bool updateProfile) override;
    bool BlockInput(bool block) override;
    int ShowCursor(bool show) override;
    void keybd_event(int virtualKey, bool keyUp) override;
    uint32_t GetWindowsDirectory(std::string& path, uint32_t size) override;
    uint32_t GetSystemDirectory(std::string& path, uint32_t size) override;
    std::string GetCurrentDirectory() override { return currentDirectory; }
    std::string SHGetFolderPath(int csidl) override;
    bool CreateDirectory(const std::string& path) override;
    std::string GetTempFileName(const std::string& directory, const std::string& prefix) override;
    std::vector<std::string> FindFiles(const std::string& directory, const std::string& pattern) override;
    std::string GetModuleFileName() override { return moduleFileName; }
    std::string GetTempPath() override { return tempDirectory; }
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
    std::string FolderOf(const std::string& name) const;
    // Why a file cannot be made or replaced under that name; empty when it can.
    FileResult RefusedWrite(const std::string& name) const;
    // The value, when its key exists: reading needs read access only, which every key grants.
    const RegValue* FindRegValue(RegRoot root, const std::string& path, const std::string& name) const;
    MonitorHandle MonitorFromRect(const TRect& rect, uint32_t flags) const;
    TRect PrimaryWorkArea() const;
    HeadlessBackend* backend_ = nullptr;
    std::vector<Monitor> monitors_;  // empty: the one monitor of `screen`
    std::map<uintptr_t, std::string> mutexHandles_;
    unsigned tempFiles_ = 0;
};

