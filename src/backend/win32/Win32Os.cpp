/*
 * Carries out the toolkit's system calls on Windows: time, screen, windows, the notification area,
 * power, the shell, the registry and files. Text arrives and leaves as UTF-8 and is converted
 * around each W call. Registry methods open their key through RegKey for the length of one call,
 * and file methods that return a FileResult take the error code right after the call that failed.
 * Between calls the object keeps the notification icon, loaded at first use and freed by the
 * destructor. Functions looked up at run time are kept in function statics, so each is searched
 * for once.
 */
#include "Win32Os.h"

#include "Late.h"

#include <algorithm>
#include <memory>

namespace {

// A registry key, opened with the access asked for (creating it when asked) and closed when it goes.
class RegKey {
public:
    // Creating also makes missing parent keys and simply opens a key that is already there. The
    // default access asks for full rights, so opening fails where the user may only read; the
    // query functions therefore ask for KEY_QUERY_VALUE alone.
    RegKey(RegRoot root, const std::string& path, bool create, REGSAM access = KEY_ALL_ACCESS) {
        // Any root other than LocalMachine means the current user's tree.
        const HKEY tree = root == RegRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
        const std::wstring name = Widen(path);
        const LONG result = create ? RegCreateKeyExW(tree, name.c_str(), 0, nullptr, 0, access, nullptr, &key_, nullptr)
                                   : RegOpenKeyExW(tree, name.c_str(), 0, access, &key_);
        // A null key_ is the one sign of failure: operator bool tests it and the destructor skips
        // closing.
        if (result != ERROR_SUCCESS) key_ = nullptr;
    }
    ~RegKey() {
        if (key_) RegCloseKey(key_);
    }
    // Two copies would close the same handle twice.
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    explicit operator bool() const { return key_ != nullptr; }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// The bytes of a value of the type wanted; false when the key or the value is missing, or the value
// is of another type.
bool QueryValueBytes(RegRoot root, const std::string& path, const std::string& name, DWORD wanted,
                     std::vector<uint8_t>& bytes) {
    const RegKey key(root, path, false, KEY_QUERY_VALUE);
    if (!key) return false;
    const std::wstring valueName = Widen(name);
    DWORD type = 0, size = 0;
    // With no buffer given, the call reports only the type and the size in bytes.
    if (RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != wanted)
        return false;
    std::vector<uint8_t> read(size);
    // The value may change between the two calls, so its type is checked again. One that has grown
    // no longer fits and makes the call fail; one that has shrunk is cut to size below.
    if (RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &type, read.data(), &size) != ERROR_SUCCESS ||
        type != wanted)
        return false;
    read.resize(size);
    // The caller's vector is touched only after everything has succeeded.
    bytes = std::move(read);
    return true;
}

// Lets a unique_ptr own a handle. It is not called for null, so null has to stand for "no file".
struct HandleCloser {
    void operator()(HANDLE h) const { ::CloseHandle(h); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

// Other programs may read the file while it is open here, but not write to it or delete it; if one
// already has it open for writing, opening fails.
UniqueHandle OpenFile(const std::string& name, DWORD access, DWORD disposition) {
    HANDLE h = CreateFileW(Widen(name).c_str(), access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, which is not null and would otherwise
    // pass for an open file.
    return UniqueHandle(h == INVALID_HANDLE_VALUE ? nullptr : h);
}

// The outcome of a failed file call, from the system's error code.
FileResult LastFileError() {
    // Has to run before any other system call, which could overwrite the code. In a return
    // statement this holds, since the result is built before the local handles are closed.
    const int code = static_cast<int>(GetLastError());
    return {code, "I/O error " + IntToStr(code)};
}

// The call returns the length without the terminator when the path fits, the size needed with it
// when not, and 0 on failure. For C:\Windows, 10 characters, a size of 11 fills path and returns
// 10, while a size of 10 leaves path empty and returns 11. The numbers count UTF-16 units, not the
// bytes of the UTF-8 result.
template <class F>
uint32_t DirectoryInBuffer(F call, std::string& path, uint32_t size) {
    std::wstring buffer(size, L'\0');
    const UINT length = call(buffer.data(), size);
    path.clear();
    if (length == 0 || length >= size) return length;
    buffer.resize(length);
    path = Narrow(buffer);
    return length;
}

}  // namespace

Win32Os::~Win32Os() {
    if (trayIcon_) DestroyIcon(trayIcon_);
}

// ---------------------------------------------------------------- time and input

uint32_t Win32Os::GetTickCount() { return ::GetTickCount(); }

uint64_t Win32Os::GetTickCount64() { return ::GetTickCount64(); }

uint64_t Win32Os::GetSystemTimeAsFileTime() {
    FILETIME t{};
    ::GetSystemTimeAsFileTime(&t);
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined. High 1 and low 5 give 4294967301.
    return static_cast<uint64_t>(t.dwHighDateTime) << 32 | t.dwLowDateTime;
}

bool Win32Os::GetLastInputInfo(uint32_t& tick) {
    // The structure's size must be filled in or the call fails. The tick it returns is on the same
    // 32-bit clock as GetTickCount.
    LASTINPUTINFO info{sizeof(info), 0};
    if (!::GetLastInputInfo(&info)) return false;
    tick = info.dwTime;
    return true;
}

// Local time, not UTC, so it jumps when daylight saving begins or ends; measure durations with the
// tick counts.
TDateTime Win32Os::Now() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return EncodeDateTime({t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds});
}

void Win32Os::Sleep(uint32_t milliseconds) { ::Sleep(milliseconds); }

// ---------------------------------------------------------------- screen

TSize Win32Os::GetScreenSize() { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

// The primary monitor without the taskbar; an empty rectangle if the call fails.
TRect Win32Os::GetWorkArea() {
    RECT r{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    return {r.left, r.top, r.right, r.bottom};
}

int Win32Os::GetSystemMetrics(int index) { return ::GetSystemMetrics(index); }

std::vector<MonitorHandle> Win32Os::EnumDisplayMonitors() {
    std::vector<MonitorHandle> monitors;
    ::EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM list) -> BOOL {
            // The callback cannot capture anything, so the list travels through the LPARAM that
            // Windows hands on to each call.
            reinterpret_cast<std::vector<MonitorHandle>*>(list)->push_back(reinterpret_cast<MonitorHandle>(monitor));
            // FALSE would stop the enumeration after this monitor.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

MonitorHandle Win32Os::MonitorFromWindow(WindowHandle window, uint32_t flags) {
    return reinterpret_cast<MonitorHandle>(::MonitorFromWindow(ToHwnd(window), flags));
}

MonitorHandle Win32Os::MonitorFromPoint(TPoint point, uint32_t flags) {
    return reinterpret_cast<MonitorHandle>(::MonitorFromPoint(POINT{point.x, point.y}, flags));
}

bool Win32Os::GetMonitorInfo(MonitorHandle monitor, MonitorInfo& info) {
    MONITORINFO mi{};
    // Windows reads the size to learn which form of the structure it is given, and fails without
    // it. On failure info keeps its value.
    mi.cbSize = sizeof(mi);
    if (!GetMonitorInfoW(reinterpret_cast<HMONITOR>(monitor), &mi)) return false;
    info = {{mi.rcMonitor.left, mi.rcMonitor.top, mi.rcMonitor.right, mi.rcMonitor.bottom},
            {mi.rcWork.left, mi.rcWork.top, mi.rcWork.right, mi.rcWork.bottom},
            mi.dwFlags};
    return true;
}

// The scale calls of Windows 8.1 and 10 are looked up when the program runs, so that it still
// starts on Windows 7, where the system's one scale (that of the screen's device context) serves.
namespace {
// Gives 96 at a scale of 100 % and 144 at 150 %.
int SystemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
}

}  // namespace

int Win32Os::GetDpiForMonitor(MonitorHandle monitor) {
    using Function = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const auto getDpiForMonitor = LateBound<Function>(L"shcore.dll", "GetDpiForMonitor");
    UINT x = 0, y = 0;
    // A missing function, a failed call and a scale of zero all fall through to the system's
    // scale.
    if (getDpiForMonitor && getDpiForMonitor(reinterpret_cast<HMONITOR>(monitor), 0 /* effective */, &x, &y) == S_OK && x)
        return static_cast<int>(x);
    return SystemDpi();
}

int Win32Os::GetDpiForWindow(WindowHandle window) {
    using Function = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = LateBound<Function>(L"user32.dll", "GetDpiForWindow");
    // The function answers 0 for an invalid window, which also leads to the system's scale.
    if (getDpiForWindow)
        if (const UINT dpi = getDpiForWindow(ToHwnd(window))) return static_cast<int>(dpi);
    return SystemDpi();
}

TPoint Win32Os::GetCursorPos() {
    POINT p{};
    ::GetCursorPos(&p);
    return {p.x, p.y};
}

TColor Win32Os::GetSysColor(int index) { return static_cast<TColor>(::GetSysColor(index)); }

// ---------------------------------------------------------------- windows and messages

WindowHandle Win32Os::FindWindow(const std::string* className, const std::string* title) {
    // A null pointer matches any class or title, whereas an empty string is passed on as text to
    // be matched. The locals keep the widened strings alive during the search.
    const std::wstring c = className ? Widen(*className) : std::wstring();
    const std::wstring t = title ? Widen(*title) : std::wstring();
    return FromHwnd(FindWindowW(className ? c.c_str() : nullptr, title ? t.c_str() : nullptr));
}

bool Win32Os::PostMessage(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    return PostMessageW(ToHwnd(window), msg, wParam, lParam) != FALSE;
}

// Waits until the receiving window has handled the message, even in another program, whereas
// PostMessage only queues it and returns.
intptr_t Win32Os::SendMessage(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    return SendMessageW(ToHwnd(window), msg, wParam, lParam);
}

WindowHandle Win32Os::GetDesktopWindow() { return FromHwnd(::GetDesktopWindow()); }

WindowHandle Win32Os::GetForegroundWindow() { return FromHwnd(::GetForegroundWindow()); }

bool Win32Os::SetForegroundWindow(WindowHandle window) { return ::SetForegroundWindow(ToHwnd(window)) != FALSE; }

uint32_t Win32Os::GetWindowThreadProcessId(WindowHandle window, uint32_t* processId) {
    DWORD process = 0;
    const DWORD thread = ::GetWindowThreadProcessId(ToHwnd(window), &process);
    // The caller may pass null when only the thread is of interest. An invalid window gives 0 for
    // the thread.
    if (processId) *processId = process;
    return thread;
}

uint32_t Win32Os::GetCurrentThreadId() { return ::GetCurrentThreadId(); }
uint32_t Win32Os::GetCurrentProcessId() { return ::GetCurrentProcessId(); }

bool Win32Os::AttachThreadInput(uint32_t attach, uint32_t attachTo, bool on) {
    return ::AttachThreadInput(attach, attachTo, on) != FALSE;
}

bool Win32Os::IsZoomed(WindowHandle window) { return ::IsZoomed(ToHwnd(window)) != FALSE; }

WindowHandle Win32Os::GetShellWindow() { return FromHwnd(::GetShellWindow()); }

bool Win32Os::GetWindowRect(WindowHandle window, TRect& rect) {
    RECT r{};
    // On failure the caller's rectangle stays as it was.
    if (!::GetWindowRect(ToHwnd(window), &r)) return false;
    rect = {r.left, r.top, r.right, r.bottom};
    return true;
}

// Every program that registers the same name in the session gets the same number, which lets them
// talk to each other; 0 means failure.
unsigned Win32Os::RegisterWindowMessage(const std::string& name) { return RegisterWindowMessageW(Widen(name).c_str()); }

// Lets this one message through to the window from programs running at a lower integrity level,
// which Windows otherwise holds back from an elevated program.
bool Win32Os::ChangeWindowMessageFilterEx(WindowHandle window, unsigned msg) {
    return ::ChangeWindowMessageFilterEx(ToHwnd(window), msg, MSGFLT_ALLOW, nullptr) != FALSE;
}

// ---------------------------------------------------------------- notification area

bool Win32Os::Shell_NotifyIcon(uint32_t message, const NotifyIconData& data) {
    // Loaded once and used for every later call; if loading fails, the next call tries again.
    if (!trayIcon_)
        trayIcon_ = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON,
                                                  GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    NOTIFYICONDATAW nid{};
    // The size of the structure's oldest form, whose tip holds 64 characters including the
    // terminator. It has to agree with the cut to 63 below.
    nid.cbSize = NOTIFYICONDATAW_V1_SIZE;
    nid.hWnd = ToHwnd(data.hWnd);
    nid.uID = data.uID;
    nid.uFlags = data.uFlags;
    nid.uCallbackMessage = data.uCallbackMessage;
    nid.hIcon = trayIcon_;
    const std::wstring tip = Widen(data.tip).substr(0, 63);
    tip.copy(nid.szTip, tip.size());
    return Shell_NotifyIconW(message, &nid) != FALSE;
}

UserNotificationState Win32Os::SHQueryUserNotificationState() {
    QUERY_USER_NOTIFICATION_STATE state{};
    // When the state cannot be told, notifications are taken to be welcome.
    if (FAILED(::SHQueryUserNotificationState(&state))) return UserNotificationState::AcceptsNotifications;
    // The cast relies on UserNotificationState using the same numbers as the Windows enumeration.
    return static_cast<UserNotificationState>(state);
}

// ---------------------------------------------------------------- synchronisation

uintptr_t Win32Os::CreateMutex(const std::string& name) {
    return reinterpret_cast<uintptr_t>(CreateMutexW(nullptr, FALSE, Widen(name).c_str()));
}

// Passes on the raw result: 0 when the object was obtained, 258 when the time ran out.
uint32_t Win32Os::WaitForSingleObject(uintptr_t handle, uint32_t milliseconds) {
    return ::WaitForSingleObject(reinterpret_cast<HANDLE>(handle), milliseconds);
}

// Only the thread that owns the mutex can release it.
void Win32Os::ReleaseMutex(uintptr_t handle) { ::ReleaseMutex(reinterpret_cast<HANDLE>(handle)); }

void Win32Os::CloseHandle(uintptr_t handle) { ::CloseHandle(reinterpret_cast<HANDLE>(handle)); }

// ---------------------------------------------------------------- atoms and hotkeys

uint16_t Win32Os::GlobalAddAtom(const std::string& name) { return GlobalAddAtomW(Widen(name).c_str()); }

// Atoms are counted, so each successful GlobalAddAtom needs one call of this.
void Win32Os::GlobalDeleteAtom(uint16_t atom) { ::GlobalDeleteAtom(atom); }

// Fails when the key combination is already taken, by this program or another.
bool Win32Os::RegisterHotKey(WindowHandle window, int id, unsigned modifiers, unsigned key) {
    return ::RegisterHotKey(ToHwnd(window), id, modifiers, key) != FALSE;
}

bool Win32Os::UnregisterHotKey(WindowHandle window, int id) { return ::UnregisterHotKey(ToHwnd(window), id) != FALSE; }

// ---------------------------------------------------------------- power

bool Win32Os::AdjustTokenPrivileges(bool enable) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
    TOKEN_PRIVILEGES privileges{};
    // Four bytes for the count and twelve for a single entry, an 8-byte identifier and 4 bytes of
    // attributes: the structure has room for exactly one privilege.
    static_assert(sizeof(privileges) == 16);
    LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &privileges.Privileges[0].Luid);
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
    ::AdjustTokenPrivileges(token, FALSE, &privileges, sizeof(privileges), nullptr, nullptr);
    // The call reports success even when the account does not hold the privilege, so only the last
    // error tells the truth. It is read before CloseHandle can change it.
    const bool result = GetLastError() == 0;
    ::CloseHandle(token);
    return result;
}

// Suspends when suspend is true and hibernates when it is false. Windows demands the shutdown
// privilege, which AdjustTokenPrivileges(true) switches on.
bool Win32Os::SetSystemPowerState(bool suspend, bool force) { return ::SetSystemPowerState(suspend, force) != FALSE; }

// ---------------------------------------------------------------- shell

void Win32Os::ShellExecute(WindowHandle owner, const std::string& verb, const std::string& file,
                           const std::string& parameters, const std::string& directory, int show) {
    // An empty verb, parameter list or directory is passed as null, meaning "not given"; without a
    // verb Windows takes the file type's default action.
    const std::wstring v = Widen(verb), f = Widen(file), p = Widen(parameters), d = Widen(directory);
    ShellExecuteW(ToHwnd(owner), v.empty() ? nullptr : v.c_str(), f.c_str(), p.empty() ? nullptr : p.c_str(),
                  d.empty() ? nullptr : d.c_str(), show);
}

// Calls a method of the Shell.Application object by its name, without arguments. Every failure on
// the way ends the call quietly, and the caller is not told.
void Win32Os::InvokeShellApplication(const std::string& method) {
    static const auto classOf = LateBound<decltype(&CLSIDFromProgID)>(L"ole32.dll", "CLSIDFromProgID");
    static const auto create = LateBound<decltype(&CoCreateInstance)>(L"ole32.dll", "CoCreateInstance");
    CLSID clsid;
    // UseCom stands first because the condition is evaluated from left to right and the class
    // lookup and creation need COM.
    if (!UseCom() || !classOf || !create || FAILED(classOf(L"Shell.Application", &clsid))) return;
    IDispatch* shell = nullptr;
    if (FAILED(create(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                      reinterpret_cast<void**>(&shell))))
        return;
    // GetIDsOfNames takes writable strings, hence the copy that is not const.
    std::wstring name = Widen(method);
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    if (SUCCEEDED(shell->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) {
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        // The null pointers drop the method's return value and any error details.
        shell->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
    }
    // Gives back the reference that the creation handed over, whether or not the method was found.
    shell->Release();
}

// ---------------------------------------------------------------- processes

std::vector<std::string> Win32Os::ProcessList() {
    // Holds the names of the executables without their paths; a program running twice is listed
    // twice.
    std::vector<std::string> names;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return names;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the size is set beforehand.
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        names.push_back(Narrow(entry.szExeFile));
    ::CloseHandle(snapshot);
    return names;
}

// Windows brings the program back after an update only when it has run for 60 seconds; the call
// fails only for an internal error or a command line that is too long.
bool Win32Os::RegisterApplicationRestart(const std::string& commandLine, uint32_t flags) {
    return SUCCEEDED(::RegisterApplicationRestart(Widen(commandLine).c_str(), flags));
}

// ---------------------------------------------------------------- registry

bool Win32Os::RegCreateKeyEx(RegRoot root, const std::string& path) {
    // The temporary closes its handle at once, but the key stays in the registry. The result is
    // also true for a key that existed before.
    return static_cast<bool>(RegKey(root, path, true));
}

// Asks for full access, so false can mean missing rights as well as a missing key.
bool Win32Os::RegOpenKeyEx(RegRoot root, const std::string& path) { return static_cast<bool>(RegKey(root, path, false)); }

bool Win32Os::RegQueryValueEx(RegRoot root, const std::string& path, const std::string& name, std::string& value) {
    std::vector<uint8_t> bytes;
    if (!QueryValueBytes(root, path, name, REG_SZ, bytes)) return false;
    // The division drops an odd last byte: 7 bytes give 3 characters.
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(text.size() * sizeof(wchar_t)),
              reinterpret_cast<uint8_t*>(text.data()));
    value = Narrow(text.c_str());  // up to the terminator, which a value may lack
    return true;
}

bool Win32Os::RegQueryValueEx(RegRoot root, const std::string& path, const std::string& name, uint32_t& value) {
    const RegKey key(root, path, false, KEY_QUERY_VALUE);
    if (!key) return false;
    // The size goes in as the room available and comes back as the bytes read. A value longer than
    // 4 bytes makes the call fail, and a shorter one is refused by the check on size.
    DWORD type = 0, number = 0, size = sizeof(number);
    if (RegQueryValueExW(key.get(), Widen(name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&number), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(number))
        return false;
    value = number;
    return true;
}

bool Win32Os::RegQueryValueEx(RegRoot root, const std::string& path, const std::string& name,
                              std::vector<uint8_t>& value) {
    return QueryValueBytes(root, path, name, REG_BINARY, value);
}

bool Win32Os::RegSetValueEx(RegRoot root, const std::string& path, const std::string& name,
                            const std::vector<uint8_t>& value) {
    // Writing creates the key when it is missing, unlike the query and delete methods.
    const RegKey key(root, path, true);
    if (!key) return false;
    return RegSetValueExW(key.get(), Widen(name).c_str(), 0, REG_BINARY, value.data(), static_cast<DWORD>(value.size())) ==
           ERROR_SUCCESS;
}

bool Win32Os::RegSetValueEx(RegRoot root, const std::string& path, const std::string& name,
                            const std::string& value) {
    const RegKey key(root, path, true);
    if (!key) return false;
    const std::wstring text = Widen(value);
    // The size of a REG_SZ value is in bytes and includes the terminator: "ab" takes (2 + 1) * 2 =
    // 6.
    const DWORD size = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key.get(), Widen(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          size) == ERROR_SUCCESS;
}

bool Win32Os::RegDeleteValue(RegRoot root, const std::string& path, const std::string& name) {
    // Opened without creating, so a delete leaves no new empty key behind. A missing value gives
    // false as well.
    const RegKey key(root, path, false);
    return key && RegDeleteValueW(key.get(), Widen(name).c_str()) == ERROR_SUCCESS;
}

// ---------------------------------------------------------------- screen saver, input

bool Win32Os::GetScreenSaveActive() {
    // Stays FALSE, and so reads as switched off, when the call fails.
    BOOL active = FALSE;
    SystemParametersInfoW(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
    return active != FALSE;
}

void Win32Os::SetScreenSaveActive(bool active, bool updateProfile) {
    // With updateProfile the setting is stored in the user's profile and other programs are told;
    // without it, it lasts only for the session.
    SystemParametersInfoW(SPI_SETSCREENSAVEACTIVE, active, nullptr,
                          updateProfile ? SPIF_UPDATEINIFILE | SPIF_SENDCHANGE : 0);
}

bool Win32Os::BlockInput(bool block) { return ::BlockInput(block) != FALSE; }

// Windows keeps a counter and shows the pointer while it is 0 or more, so each hide needs a
// matching show. The new count is returned.
int Win32Os::ShowCursor(bool show) { return ::ShowCursor(show); }

// A full keystroke takes two calls, first with keyUp false and then true; without the second the
// key counts as held down.
void Win32Os::keybd_event(int virtualKey, bool keyUp) {
    ::keybd_event(static_cast<BYTE>(virtualKey), 0, keyUp ? KEYEVENTF_KEYUP : 0, 0);
}

// ---------------------------------------------------------------- directories and files

uint32_t Win32Os::GetWindowsDirectory(std::string& path, uint32_t size) {
    return DirectoryInBuffer(GetWindowsDirectoryW, path, size);
}

uint32_t Win32Os::GetSystemDirectory(std::string& path, uint32_t size) {
    return DirectoryInBuffer(GetSystemDirectoryW, path, size);
}

std::string Win32Os::GetCurrentDirectory() {
    // Asked with no buffer, the call returns the size including the terminator: 8 for C:\Temp,
    // where the second call returns 7.
    std::wstring buffer(GetCurrentDirectoryW(0, nullptr), L'\0');
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
    // A length that does not fit means the directory changed to a longer one between the calls;
    // the result is then empty, as it is on failure.
    buffer.resize(length < buffer.size() ? length : 0);
    return Narrow(buffer);
}

std::string Win32Os::SHGetFolderPath(int csidl) {
    wchar_t buffer[MAX_PATH] = L"";
    // SHGFP_TYPE_CURRENT gives the folder's present place, which the user may have moved, and not
    // its default one.
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer))) return {};
    return Narrow(buffer);
}

// Makes only the last level of the path, and gives false when the directory already exists.
bool Win32Os::CreateDirectory(const std::string& path) {
    return CreateDirectoryW(Widen(path).c_str(), nullptr) != FALSE;
}

// Tells whether a file of this name can be created: closing the handle deletes the file again, so
// none is left after a success. CREATE_NEW refuses a name already in use, so an existing file is
// not touched.
FileResult Win32Os::CreateFileDeleteOnClose(const std::string& name) {
    const HANDLE file = CreateFileW(Widen(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LastFileError();
    ::CloseHandle(file);
    return {};
}

// Returns bare names without the directory. Matching subdirectories are included, and so are the
// entries "." and ".." for a pattern such as "*".
std::vector<std::string> Win32Os::FindFiles(const std::string& directory, const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(Widen(directory + "\\" + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    // FindFirstFileW has already delivered the first match, so it is stored before the next one is
    // asked for.
    do names.push_back(Narrow(found.cFileName));
    while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// A buffer that the path fills up to its end was too small: the path was cut (ERROR_INSUFFICIENT_BUFFER).
std::string Win32Os::GetModuleFileName() {
    // The sizes tried are 260, 520 and so on up to 16640, since the next doubling, 33280, passes
    // the limit. A path that fits none of them gives an empty text.
    for (DWORD size = MAX_PATH; size <= 32768; size *= 2) {
        std::wstring buffer(size, L'\0');
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), size);
        if (length == 0) return {};
        if (length < size) {
            buffer.resize(length);
            return Narrow(buffer);
        }
    }
    return {};
}

std::string Win32Os::GetTempPath() {
    // Measured and read in two calls like the current directory; the path that Windows returns
    // ends in a backslash.
    std::wstring buffer(GetTempPathW(0, nullptr), L'\0');
    const DWORD length = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
    buffer.resize(length < buffer.size() ? length : 0);
    return Narrow(buffer);
}

std::string Win32Os::GetFullPathName(const std::string& name) {
    const std::wstring wide = Widen(name);
    std::wstring buffer(GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr), L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    // When the path cannot be resolved, the caller gets the name back unchanged rather than an
    // empty text.
    if (length == 0 || length >= buffer.size()) return name;
    buffer.resize(length);
    return Narrow(buffer);
}

bool Win32Os::FileExists(const std::string& name) {
    const DWORD attributes = GetFileAttributesW(Widen(name).c_str());
    // A directory does not count as a file, and a name whose attributes cannot be read counts as
    // missing.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Reads at most maxBytes; a longer file is cut there, and the result is still a success.
FileResult Win32Os::ReadFile(const std::string& name, std::string& content, size_t maxBytes) {
    const UniqueHandle file = OpenFile(name, GENERIC_READ, OPEN_EXISTING);
    if (!file) return LastFileError();
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    do {
        // With maxBytes at 100000 and a longer file, the reads ask for 65536, then 34464, and then
        // 0, which ends the loop. The subtraction cannot go below zero, because no read returns
        // more than was asked for.
        const auto wanted = static_cast<DWORD>(std::min<size_t>(sizeof(buffer), maxBytes - bytes.size()));
        if (wanted == 0) break;
        if (!::ReadFile(file.get(), buffer, wanted, &got, nullptr)) return LastFileError();
        // At the end of the file the read succeeds with 0 bytes; this appends nothing and the loop
        // stops.
        bytes.append(buffer, got);
    } while (got > 0);
    // The caller's string changes only when the whole read has succeeded.
    content = std::move(bytes);
    return {};
}

FileResult Win32Os::WriteFile(const std::string& name, const std::string& content) {
    // CREATE_ALWAYS empties an existing file at once, so an error later on leaves it with only
    // part of the new content.
    const UniqueHandle file = OpenFile(name, GENERIC_WRITE, CREATE_ALWAYS);
    if (!file) return LastFileError();
    size_t done = 0;
    while (done < content.size()) {
        // Pieces of at most 1 MiB keep the count within a DWORD: 2.5 MiB goes out as 1, 1 and 0.5.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(content.size() - done, 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(file.get(), content.data() + done, chunk, &written, nullptr)) return LastFileError();
        // Advances by what was really written, so a short write is continued from the right place.
        done += written;
    }
    // Success is reported only after the system has passed its buffers on to the disk, so an error
    // at that late point still reaches the caller.
    if (!FlushFileBuffers(file.get())) return LastFileError();
    return {};
}

FileResult Win32Os::MoveFileEx(const std::string& source, const std::string& target) {
    // An existing target is replaced, and the call returns only when the move has reached the
    // disk. Copying is not allowed for, so a move to another volume fails.
    if (!MoveFileExW(Widen(source).c_str(), Widen(target).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return LastFileError();
    return {};
}

// Gives no result: a file that is missing or in use is passed over silently.
void Win32Os::DeleteFile(const std::string& name) { DeleteFileW(Widen(name).c_str()); }

FileResult Win32Os::CopyFile(const std::string& source, const std::string& target) {
    // FALSE means that an existing target does not make the copy fail but is overwritten.
    if (!CopyFileW(Widen(source).c_str(), Widen(target).c_str(), FALSE)) return LastFileError();
    return {};
}
