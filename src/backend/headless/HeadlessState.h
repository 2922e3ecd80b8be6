// What a test arranges of the simulated system and looks at afterwards, one struct per concern,
// reached from the system as sys.time, sys.display, sys.windows, sys.input, sys.shell, sys.power,
// sys.processes, sys.registry and sys.files. The calls of the program read and change them as
// Windows would (HeadlessOs); each unit of the backend says which rules it keeps.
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

// Names of files, registry keys and registry values, which Windows compares without case.
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

// A registry value: a text (REG_SZ), bytes (REG_BINARY) or a number (REG_DWORD). A text converts to
// a value of its own.
struct RegValue {
    enum Type { RegSz = 1, RegBinary = 3, RegDword = 4 };
    Type type = RegSz;
    std::string text;
    uint32_t number = 0;
    std::vector<uint8_t> bytes;

    RegValue() = default;
    RegValue(std::string value) : text(std::move(value)) {}
    RegValue(const char* value) : text(value) {}
    static RegValue Dword(uint32_t value);
    static RegValue Binary(std::vector<uint8_t> value);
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
    std::vector<unsigned> messages{};  // the messages posted to it
};

// The folder of the simulated program unless a test moves it: a portable copy in a folder of its
// own, which is also the working directory (started by a double-click). With its backslash.
inline const std::string ProgramFolder = "C:\\Quorvel\\";

namespace sim {

// The virtual clock (HeadlessTime).
struct Time {
    uint64_t elapsed = 0;  // virtual milliseconds since the start
    // Milliseconds the machine has run at the start (GetTickCount64); the 32-bit tick count is
    // their low half, which wraps every 49.7 days.
    uint64_t startTick = 5000000;
    TDateTime startTime = 0;  // local time at the start (set by the constructor of HeadlessSystem)
};

// The primary monitor (HeadlessMonitors); SetMonitors adds others.
struct Display {
    TSize screen{1024, 768};        // the primary monitor's size; it lies at 0,0
    int dpi = 96;                   // the primary monitor's display scale (dots per inch; 96 is 100 %)
    std::optional<TRect> workArea;  // the primary's work area; the screen less a 30-pixel taskbar when not set
};

// Other programs' windows and the registered messages (HeadlessWindows).
struct Windows {
    // Windows of other programs, with the handles HeadlessOs::ExternalHandle gives; below the
    // program's windows until something brings them to the front.
    std::vector<ExternalWindow> external;
    std::map<std::string, unsigned> registeredMessages;
    // The messages each of the program's windows lets in from processes of a lower integrity level
    // (ChangeWindowMessageFilterEx), which matter while the program runs elevated.
    std::map<WindowHandle, std::set<unsigned>> messageFilters;
};

// The keyboard and mouse, hotkeys and atoms (HeadlessInput).
struct Input {
    uint32_t lastTick = 0;  // tick of the last input
    TPoint cursor{1000, 740};
    int cursorCount = 0;  // ShowCursor's display counter: the cursor shows while it is 0 or more
    bool blocked = false;  // BlockInput
    std::map<int, std::pair<unsigned, unsigned>> hotkeys;  // id → modifiers, key
    std::map<int, WindowHandle> hotkeyWindows;              // id → the window that registered it
    std::set<unsigned> takenHotkeys;                        // key codes already registered by another program
    std::map<uint16_t, std::string> atoms;
};

// The notification area and what the shell knows of the user (HeadlessShell).
struct Shell {
    bool running = true;  // while the shell is not running, no icon can be added
    std::vector<NotifyIconData> trayIcons;  // in the order they were added
    UserNotificationState notificationState = UserNotificationState::AcceptsNotifications;
    // The files that ShellExecute ran, found as the shell finds them (a program named without its
    // folder in the working directory first); pages and documents as they were named.
    std::vector<std::string> started;
    // The window that a file the shell starts opens (by the file's name as the shell found it), in front.
    std::map<std::string, ExternalWindow> windowsOfStarts;
};

// The power requests' answers and the screen saver switch (HeadlessPower).
struct Power {
    bool privilegeResult = true;  // what enabling the shut-down privilege answers
    bool suspendResult = true;    // what SetSystemPowerState answers
    bool screenSaveActive = true;
};

// The running processes, the named mutexes of the session and the rights the program runs with
// (HeadlessProcesses).
struct Processes {
    std::vector<std::string> running = {"explorer.exe", "quorvel.exe"};
    // Named mutexes that another process of the session holds now, each with what that process
    // does before it lets go of it; waiting for one runs that and then takes the mutex.
    std::map<std::string, std::function<void()>> mutexesHeldElsewhere;
    // Named mutexes for which another process of the session waits, each with what that process
    // does once it gets the mutex, when the program lets go of it.
    std::map<std::string, std::function<void()>> mutexesAwaitedElsewhere;
    std::set<std::string> ownedMutexes;
    // What RegisterApplicationRestart asked for: the arguments and the RESTART_NO_ flags.
    struct Restart {
        std::string commandLine;
        uint32_t flags = 0;
    };
    std::optional<Restart> restart;
    // Whether the Restart Manager starts the program again after it closed it for an update: it
    // asked to be, with no RESTART_NO_PATCH, and ran for a minute at least.
    bool RestartedAfterUpdate(uint64_t msRunning) const;
    // The program runs as an administrator with the full token (elevated), at a higher integrity
    // level than the shell and the user's other programs.
    bool elevated = false;
};

// The registry (HeadlessRegistry).
struct Registry {
    // Key → value name → value; keys are named with their tree: "HKLM\\Software\\..." or "HKCU\\Software\\...".
    std::map<std::string, std::map<std::string, RegValue, NoCaseLess>, NoCaseLess> keys;
    // Keys this user may read but neither open with full access nor write, each with every key
    // under it (a standard account: "HKLM\\Software").
    std::set<std::string> restrictedKeys;
};

// Files and directories (HeadlessFiles).
struct Files {
    // Full path → the file's bytes. The program's calls take a name without a folder in the
    // current directory.
    std::map<std::string, std::string, NoCaseLess> contents;
    std::set<std::string, NoCaseLess> unreadable;  // files that refuse to be read
    uint64_t bytesRead = 0;                       // bytes every read so far has taken from files
    bool failWrites = false;                      // a write stops after writing half of its bytes
    bool failMoves = false;
    std::map<std::string, std::vector<std::string>> listings;  // directory → file names in search order
    std::string windowsDirectory = "C:\\WINDOWS", systemDirectory = "C:\\WINDOWS\\system32";
    std::string currentDirectory = "C:\\Quorvel";
    std::string appDataFolder = "C:\\Users\\user\\AppData\\Roaming";
    std::string tempDirectory = "C:\\Users\\user\\AppData\\Local\\Temp\\";
    // A copy of the program in a folder of its own, started there (a double-click).
    std::string moduleFileName = ProgramFolder + "quorvel.exe";
    // The directories that exist, and those in which this user may not make or replace files (as a
    // standard account the Windows directory and its system directory); names compare without case.
    std::set<std::string> folders = {windowsDirectory, systemDirectory, currentDirectory, appDataFolder,
                                     tempDirectory};
    std::set<std::string> readOnlyFolders;
    // Folders in which this user may add files but neither delete nor replace them (the right to
    // create files without the right to delete, as in a drop folder).
    std::set<std::string> createOnlyFolders;
};

}  // namespace sim
