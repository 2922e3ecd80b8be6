// qvdriver: the end-to-end tests' hands and eyes inside Wine. It finds Quorvel's windows,
// reads them and sends them messages. One command per run, given as arguments; the answer
// goes to stdout in UTF-8, the exit code is 0 on success and 1 on failure.
//
// Copied under another name (a look-alike of a system program planted where a search for that
// program might find it), it runs no command: it notes that it ran in "<its path>.ran", with its
// command line, and ends.
//
// A target is a window handle (hex "0x..." or decimal), "class:NAME" or "title:TEXT"
// (a top-level window of that class or title, a visible one when there are several).
#include <windows.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cwchar>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::wstring>;

// A command that could not do its job; main prints the reason and exits with 1.
struct Failure {
    std::wstring why;
};

const DWORD kPollMs = 50;
const UINT kSendTimeoutMs = 5000;

std::string Utf8(const std::wstring& text) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

// Raw bytes, so that a line ends with "\n" alone whatever the C runtime's text mode does.
void Print(const std::wstring& line) {
    std::string bytes = Utf8(line + L"\n");
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), DWORD(bytes.size()), &written, nullptr);
}

std::wstring Hex(unsigned long long value) {
    wchar_t buffer[24];
    std::swprintf(buffer, 24, L"0x%llx", value);
    return buffer;
}

// Decimal, or hex with "0x"; a leading minus sign is allowed.
long long Number(const std::wstring& text) {
    bool negative = !text.empty() && text[0] == L'-';
    std::wstring digits = negative ? text.substr(1) : text;
    bool hex = digits.size() > 2 && digits[0] == L'0' && (digits[1] == L'x' || digits[1] == L'X');
    wchar_t* end = nullptr;
    unsigned long long value = std::wcstoull(digits.c_str() + (hex ? 2 : 0), &end, hex ? 16 : 10);
    if (digits.empty() || *end != L'\0') throw Failure{L"not a number: " + text};
    return negative ? -(long long)value : (long long)value;
}

const wchar_t* OrNull(const std::wstring& text) { return text == L"-" ? nullptr : text.c_str(); }

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[256] = L"";
    GetClassNameW(hwnd, name, 256);
    return name;
}

// WM_GETTEXT works for other processes' controls too, where GetWindowText returns "".
std::wstring TextOf(HWND hwnd) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &length)) return L"";
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), (LPARAM)text.data(), SMTO_ABORTIFHUNG, kSendTimeoutMs, &copied);
    text.resize(copied);
    return text;
}

std::wstring RectFields(const RECT& r) {
    return L"rect=" + std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L"," + std::to_wstring(r.right) +
           L"," + std::to_wstring(r.bottom) + L"\tsize=" + std::to_wstring(r.right - r.left) + L"x" +
           std::to_wstring(r.bottom - r.top);
}

// One line per window: tab-separated key=value fields, class and title last.
std::wstring Describe(HWND hwnd) {
    RECT r{}, client{};
    GetWindowRect(hwnd, &r);
    GetClientRect(hwnd, &client);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    return L"hwnd=" + Hex((ULONG_PTR)hwnd) + L"\tpid=" + std::to_wstring(pid) +
           L"\tvisible=" + (IsWindowVisible(hwnd) ? L"1" : L"0") + L"\t" + RectFields(r) +
           L"\tclient=" + std::to_wstring(client.right) + L"x" + std::to_wstring(client.bottom) +
           L"\texstyle=" + Hex((DWORD)GetWindowLongPtrW(hwnd, GWL_EXSTYLE)) +
           L"\tenabled=" + (IsWindowEnabled(hwnd) ? L"1" : L"0") + L"\tclass=" + ClassOf(hwnd) + L"\ttitle=" + TextOf(hwnd);
}

BOOL CALLBACK Collect(HWND hwnd, LPARAM list) {
    ((std::vector<HWND>*)list)->push_back(hwnd);
    return TRUE;
}

std::vector<HWND> TopLevelWindows() {
    std::vector<HWND> windows;
    EnumWindows(Collect, (LPARAM)&windows);
    return windows;
}

std::vector<HWND> ChildWindows(HWND parent) {
    std::vector<HWND> windows;
    EnumChildWindows(parent, Collect, (LPARAM)&windows);
    return windows;
}

bool StartsWith(const std::wstring& text, const std::wstring& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool ByName(const std::wstring& target) {
    return StartsWith(target, L"class:") || StartsWith(target, L"title:");
}

// Every window the target names: the handle itself, or the top-level windows of that class or title.
std::vector<HWND> Matching(const std::wstring& target) {
    if (!ByName(target)) return {(HWND)(ULONG_PTR)Number(target)};
    bool byClass = StartsWith(target, L"class:");
    std::wstring wanted = target.substr(6);
    std::vector<HWND> found;
    for (HWND hwnd : TopLevelWindows())
        if ((byClass ? ClassOf(hwnd) : TextOf(hwnd)) == wanted) found.push_back(hwnd);
    return found;
}

bool AnyVisible(const std::wstring& target) {
    for (HWND hwnd : Matching(target))
        if (IsWindow(hwnd) && IsWindowVisible(hwnd)) return true;
    return false;
}

// The window a target names, a visible one first; fails when there is none.
HWND Resolve(const std::wstring& target) {
    std::vector<HWND> found = Matching(target);
    for (HWND hwnd : found)
        if (IsWindowVisible(hwnd)) return hwnd;
    if (found.empty() || !IsWindow(found[0])) throw Failure{L"no window " + target};
    return found[0];
}

// Calls done every 50 ms until it answers true, and returns the time that took in ms; -1 when
// the time is up.
long Poll(const std::wstring& timeoutText, const std::function<bool()>& done) {
    DWORD timeout = (DWORD)Number(timeoutText);
    DWORD start = GetTickCount();
    for (;;) {
        if (done()) return long(GetTickCount() - start);
        if (GetTickCount() - start >= timeout) {
            Print(L"timeout after " + timeoutText + L" ms");
            return -1;
        }
        Sleep(kPollMs);
    }
}

bool ReportTime(long elapsed) {
    if (elapsed >= 0) Print(L"after " + std::to_wstring(elapsed) + L" ms");
    return elapsed >= 0;
}

// wait <class|-> <title|-> <timeoutMs>: prints the handle of the window once it exists.
bool Wait(const Args& a) {
    HWND hwnd = nullptr;
    if (Poll(a[2], [&] { return (hwnd = FindWindowW(OrNull(a[0]), OrNull(a[1]))) != nullptr; }) < 0) return false;
    Print(Hex((ULONG_PTR)hwnd));
    return true;
}

bool Gone(const Args& a) {
    return ReportTime(Poll(a[2], [&] { return FindWindowW(OrNull(a[0]), OrNull(a[1])) == nullptr; }));
}

// visible <target> <1|0> <timeoutMs>: waits until some window of the target is shown, or none is.
// A window that shows is described at once, as `info` does.
bool Visible(const Args& a) {
    bool wanted = Number(a[1]) != 0;
    if (!ReportTime(Poll(a[2], [&] { return AnyVisible(a[0]) == wanted; }))) return false;
    if (wanted) Print(Describe(Resolve(a[0])));
    return true;
}

// fade <target> <timeoutMs>: waits until the layered window's constant alpha has stayed the same
// for a second, and prints it with the time at which it reached that value.
bool Fade(const Args& a) {
    const DWORD kSteadyMs = 1000;
    HWND hwnd = Resolve(a[0]);
    BYTE alpha = 0, last = 0;
    DWORD start = GetTickCount(), changed = start;
    bool steady = Poll(a[1], [&] {
        if (!GetLayeredWindowAttributes(hwnd, nullptr, &alpha, nullptr)) throw Failure{L"no layered window " + a[0]};
        DWORD now = GetTickCount();
        if (alpha != last) last = alpha, changed = now;
        return now - changed >= kSteadyMs;
    }) >= 0;
    if (steady) Print(L"alpha=" + std::to_wstring(alpha) + L" after " + std::to_wstring(changed - start) + L" ms");
    return steady;
}

// When windows were created, as the system stamped it in the creating program's own thread (Wine
// reports the creation of windows to a hook in another process, but not their showing or hiding).
std::map<HWND, DWORD> createdAt;

void CALLBACK OnWindowCreated(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD time) {
    if (object == OBJID_WINDOW && child == CHILDID_SELF && hwnd) createdAt[hwnd] = time;
}

HWND VisibleWindowOf(const std::wstring& target) {
    for (HWND hwnd : Matching(target))
        if (IsWindowVisible(hwnd)) return hwnd;
    return nullptr;
}

// watch <class> <timeoutMs>: prints "ready" once it watches. When a top-level window of that class
// shows, it prints "shown" and the window's description (as `info` does, at once, so that a window
// that shows only briefly is still seen where it was). When that window is hidden or destroyed, it
// prints how long it showed and ends: "shown for <ms> ms from its creation" when it was made while
// watched (the program shows these windows as it makes them), else "... as seen", between the
// moments it was seen shown and gone (seen every 50 ms).
bool Watch(const Args& a) {
    const std::wstring target = L"class:" + a[0];
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, nullptr, OnWindowCreated, 0, 0,
                                         WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    if (!hook) throw Failure{L"SetWinEventHook failed, error " + std::to_wstring(GetLastError())};
    Print(L"ready");
    const DWORD timeout = (DWORD)Number(a[1]), start = GetTickCount();
    HWND window = nullptr;
    DWORD shownAt = 0;
    bool fromCreation = false;
    std::wstring outcome;
    while (outcome.empty() && GetTickCount() - start < timeout) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMs, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        if (!window && (window = VisibleWindowOf(target))) {
            shownAt = GetTickCount();
            Print(L"shown\t" + Describe(window));
        }
        if (window && !fromCreation && createdAt.count(window)) {
            shownAt = createdAt[window];
            fromCreation = true;
        }
        if (window && !IsWindowVisible(window))
            outcome = L"shown for " + std::to_wstring(GetTickCount() - shownAt) +
                      (fromCreation ? L" ms from its creation" : L" ms as seen");
    }
    UnhookWinEvent(hook);
    if (outcome.empty()) {
        Print(window ? L"shown, and still not hidden after " + a[1] + L" ms"
                     : L"no window of class " + a[0] + L" shown within " + a[1] + L" ms");
        return false;
    }
    Print(outcome);
    return true;
}

// The work area that the program centres its windows in, and the screen's size.
bool WorkArea(const Args&) {
    RECT r{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    Print(RectFields(r) + L"\tscreen=" + std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" +
          std::to_wstring(GetSystemMetrics(SM_CYSCREEN)));
    return true;
}

BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    ((std::vector<HMONITOR>*)list)->push_back(monitor);
    return TRUE;
}

// One line per monitor in the system's order: its rectangle, its work area, whether it is the primary.
bool Monitors(const Args&) {
    std::vector<HMONITOR> monitors;
    EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, (LPARAM)&monitors);
    for (HMONITOR monitor : monitors) {
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        GetMonitorInfoW(monitor, &info);
        const RECT& w = info.rcWork;
        Print(RectFields(info.rcMonitor) + L"\twork=" + std::to_wstring(w.left) + L"," + std::to_wstring(w.top) + L"," +
              std::to_wstring(w.right) + L"," + std::to_wstring(w.bottom) +
              L"\tprimary=" + ((info.dwFlags & MONITORINFOF_PRIMARY) ? L"1" : L"0"));
    }
    return !monitors.empty();
}

bool Info(const Args& a) {
    Print(Describe(Resolve(a[0])));
    return true;
}

bool List(const Args&) {
    for (HWND hwnd : TopLevelWindows()) Print(Describe(hwnd));
    return true;
}

bool Children(const Args& a) {
    for (HWND hwnd : ChildWindows(Resolve(a[0]))) Print(Describe(hwnd));
    return true;
}

bool Post(const Args& a) {
    HWND hwnd = Resolve(a[0]);
    if (!PostMessageW(hwnd, (UINT)Number(a[1]), (WPARAM)Number(a[2]), (LPARAM)Number(a[3])))
        throw Failure{L"PostMessage failed, error " + std::to_wstring(GetLastError())};
    Print(L"posted to " + Hex((ULONG_PTR)hwnd));
    return true;
}

bool Send(const Args& a) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(Resolve(a[0]), (UINT)Number(a[1]), (WPARAM)Number(a[2]), (LPARAM)Number(a[3]),
                             SMTO_ABORTIFHUNG, kSendTimeoutMs, &result))
        throw Failure{L"SendMessageTimeout failed, error " + std::to_wstring(GetLastError())};
    Print(Hex(result) + L" " + std::to_wstring((long long)result));
    return true;
}

// Announces a change of settings to every top-level window, as Windows does after a policy refresh.
bool SettingChange(const Args& a) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, (LPARAM)a[0].c_str(), SMTO_ABORTIFHUNG,
                             kSendTimeoutMs, &result))
        throw Failure{L"SendMessageTimeout failed, error " + std::to_wstring(GetLastError())};
    Print(L"announced " + a[0]);
    return true;
}

bool Text(const Args& a) {
    Print(TextOf(Resolve(a[0])));
    return true;
}

std::wstring WithoutAccelerator(std::wstring text) {
    std::erase(text, L'&');
    return text;
}

// click <dialog title> <button text>: presses a button of a dialog (a message box) with BM_CLICK.
bool Click(const Args& a) {
    HWND dialog = FindWindowW(L"#32770", a[0].c_str());
    if (!dialog) throw Failure{L"no dialog titled " + a[0]};
    for (HWND child : ChildWindows(dialog)) {
        if (ClassOf(child) != L"Button" || WithoutAccelerator(TextOf(child)) != a[1]) continue;
        DWORD_PTR result = 0;
        SendMessageTimeoutW(child, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &result);
        Print(L"clicked " + Hex((ULONG_PTR)child));
        return true;
    }
    throw Failure{L"no button " + a[1] + L" in dialog " + a[0]};
}

// The items of a combo box; CB_GETLBTEXT is carried across processes like WM_GETTEXT.
std::vector<std::wstring> ComboItems(HWND combo) {
    DWORD_PTR count = 0;
    SendMessageTimeoutW(combo, CB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &count);
    std::vector<std::wstring> items;
    for (WPARAM i = 0; i < count; ++i) {
        DWORD_PTR length = 0;
        SendMessageTimeoutW(combo, CB_GETLBTEXTLEN, i, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &length);
        std::wstring item(length + 1, L'\0');
        SendMessageTimeoutW(combo, CB_GETLBTEXT, i, (LPARAM)item.data(), SMTO_ABORTIFHUNG, kSendTimeoutMs, &length);
        item.resize(length);
        items.push_back(item);
    }
    return items;
}

// select <combo> <item text>: chooses the item as the user does: the list's selection changes,
// then the parent hears CBN_SELCHANGE.
bool Select(const Args& a) {
    HWND combo = Resolve(a[0]);
    std::vector<std::wstring> items = ComboItems(combo);
    auto item = std::find(items.begin(), items.end(), a[1]);
    if (item == items.end()) throw Failure{L"no item " + a[1] + L" among " + std::to_wstring(items.size())};
    const WPARAM index = item - items.begin();
    DWORD_PTR result = 0;
    SendMessageTimeoutW(combo, CB_SETCURSEL, index, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &result);
    const WPARAM command = MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE);
    if (!SendMessageTimeoutW(GetParent(combo), WM_COMMAND, command, (LPARAM)combo, SMTO_ABORTIFHUNG, kSendTimeoutMs,
                             &result))
        throw Failure{L"WM_COMMAND failed, error " + std::to_wstring(GetLastError())};
    Print(L"selected item " + std::to_wstring(index));
    return true;
}

// Modifying nothing succeeds only for an icon that exists.
bool IconPresent(HWND hwnd, UINT id) {
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V1_SIZE;
    data.hWnd = hwnd;
    data.uID = id;
    return Shell_NotifyIconW(NIM_MODIFY, &data);
}

// trayicon <target> <id>: whether the window's icon is in the notification area.
bool TrayIcon(const Args& a) {
    // A handle is taken as it is: the icon of a window that is gone can still be asked about.
    bool present = IconPresent(ByName(a[0]) ? Resolve(a[0]) : (HWND)(ULONG_PTR)Number(a[0]), (UINT)Number(a[1]));
    Print(present ? L"present" : L"absent");
    return present;
}

// The wall-clock time in milliseconds since 1970, the clock that `date +%s%3N` reads outside Wine.
long long UnixMilliseconds() {
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    const long long ticks = (long long)now.dwHighDateTime << 32 | now.dwLowDateTime;  // 100 ns since 1601
    return (ticks - 116444736000000000LL) / 10000;
}

// traywait <class> <id> <timeoutMs>: waits, looking every few milliseconds, until a window of the
// class has its icon in the notification area, and prints the wall-clock time of that moment
// ("at <ms since 1970>"), so that a benchmark can time a program's start to its icon.
bool TrayWait(const Args& a) {
    const DWORD kLookMs = 5;
    const UINT id = (UINT)Number(a[1]);
    const DWORD timeout = (DWORD)Number(a[2]), start = GetTickCount();
    for (;;) {
        HWND hwnd = FindWindowW(a[0].c_str(), nullptr);
        if (hwnd && IconPresent(hwnd, id)) {
            Print(L"at " + std::to_wstring(UnixMilliseconds()));
            return true;
        }
        if (GetTickCount() - start >= timeout) {
            Print(L"timeout after " + a[2] + L" ms");
            return false;
        }
        Sleep(kLookMs);
    }
}

// trayremove <target> <id>: removes the window's notification icon, as a shell that starts again
// has lost it.
bool TrayRemove(const Args& a) {
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V1_SIZE;
    data.hWnd = Resolve(a[0]);
    data.uID = (UINT)Number(a[1]);
    if (!Shell_NotifyIconW(NIM_DELETE, &data)) throw Failure{L"no icon " + a[1] + L" of " + a[0]};
    Print(L"removed");
    return true;
}

// broadcast <name>: posts the registered message of that name to every top-level window, as the
// shell does with "TaskbarCreated" when it starts.
bool Broadcast(const Args& a) {
    UINT msg = RegisterWindowMessageW(a[0].c_str());
    if (!msg || !PostMessageW(HWND_BROADCAST, msg, 0, 0))
        throw Failure{L"broadcast failed, error " + std::to_wstring(GetLastError())};
    Print(L"posted " + Hex(msg));
    return true;
}

LRESULT CALLBACK CoverProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_PAINT) return DefWindowProcW(hwnd, msg, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT r;
    GetClientRect(hwnd, &r);
    HFONT font = CreateFontW(-48, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, L"SimSun");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextW(dc, L"全屏演示：另一个程序", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
    DeleteObject(font);
    EndPaint(hwnd, &paint);
    return 0;
}

// cover <ms>: a window of this process over the whole primary monitor, in the foreground, as a
// full-screen program (a presentation, a video) shows, for that long.
bool Cover(const Args& a) {
    DWORD duration = (DWORD)Number(a[0]);
    WNDCLASSW wc{};
    wc.lpfnWndProc = CoverProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = CreateSolidBrush(RGB(32, 64, 128));
    wc.lpszClassName = L"QvDriverCover";
    RegisterClassW(&wc);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& r = monitor.rcMonitor;
    HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"全屏演示", WS_POPUP | WS_VISIBLE, r.left, r.top,
                                r.right - r.left, r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
    if (!hwnd) throw Failure{L"CreateWindowEx failed, error " + std::to_wstring(GetLastError())};
    SetForegroundWindow(hwnd);
    Print(L"covering " + Hex((ULONG_PTR)hwnd));
    DWORD start = GetTickCount();
    for (DWORD now = start; now - start < duration; now = GetTickCount()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, duration - (now - start), QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    DestroyWindow(hwnd);
    return true;
}

// raise <target>: brings the window to the top of the z-order without activating it.
bool Raise(const Args& a) {
    HWND hwnd = Resolve(a[0]);
    if (!SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE))
        throw Failure{L"SetWindowPos failed, error " + std::to_wstring(GetLastError())};
    Print(L"raised " + Hex((ULONG_PTR)hwnd));
    return true;
}

// Which pixels of a picture are ink: darker than the middle grey.
struct Ink {
    int width = 0, height = 0;
    std::vector<char> dark;
    bool At(int x, int y) const { return dark[size_t(y) * width + x]; }
};

// The ink of a bitmap selected into nothing, read as 32-bit top-down pixels.
Ink InkOf(HDC dc, HBITMAP bitmap, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> pixels(size_t(width) * height);
    if (!GetDIBits(dc, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS)) throw Failure{L"GetDIBits failed"};
    Ink ink{width, height, std::vector<char>(pixels.size())};
    for (size_t i = 0; i < pixels.size(); ++i) {
        DWORD p = pixels[i];
        ink.dark[i] = (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) < 3 * 128;
    }
    return ink;
}

// A memory bitmap of the screen's format, drawn by paint and read back as ink.
Ink DrawnInk(int width, int height, const std::function<void(HDC)>& paint) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    paint(memory);
    SelectObject(memory, old);
    Ink ink = InkOf(memory, bitmap, width, height);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ink;
}

Ink ScreenInk(const RECT& r) {
    return DrawnInk(r.right - r.left, r.bottom - r.top, [&](HDC memory) {
        HDC screen = GetDC(nullptr);
        BitBlt(memory, 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY);
        ReleaseDC(nullptr, screen);
    });
}

// The text as the system draws menu items: black on white in the menu font.
Ink MenuTextInk(const std::wstring& text) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = CreateFontIndirectW(&metrics.lfMenuFont);
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    SIZE size{};
    GetTextExtentPoint32W(screen, text.c_str(), int(text.size()), &size);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    Ink ink = DrawnInk(size.cx, size.cy, [&](HDC memory) {
        RECT all{0, 0, size.cx, size.cy};
        FillRect(memory, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
        SelectObject(memory, font);
        SetBkMode(memory, TRANSPARENT);
        SetTextColor(memory, RGB(0, 0, 0));
        TextOutW(memory, 0, 0, text.c_str(), int(text.size()));
    });
    DeleteObject(font);
    return ink;
}

// The share of the pattern's pixels that agree with the picture at (left, top).
double Agreement(const Ink& picture, const Ink& pattern, int left, int top) {
    int same = 0;
    for (int y = 0; y < pattern.height; ++y)
        for (int x = 0; x < pattern.width; ++x) same += picture.At(left + x, top + y) == pattern.At(x, y);
    return double(same) / (pattern.width * pattern.height);
}

// menuitem <text>: the screen point "x y" in the middle of the item of the open pop-up menu
// that shows that text, for a real click. Wine keeps a menu's items in the process that made
// it, so the driver looks for the text drawn in the menu window instead.
bool MenuItem(const Args& a) {
    const double kEnough = 0.97;
    HWND window = Resolve(L"class:#32768");
    RECT r{};
    GetWindowRect(window, &r);
    Ink menu = ScreenInk(r), text = MenuTextInk(a[0]);
    if (text.width == 0 || text.width > menu.width || text.height > menu.height) throw Failure{L"no text to look for"};
    double best = 0;
    int bestTop = 0;
    for (int top = 0; top + text.height <= menu.height; ++top)
        for (int left = 0; left + text.width <= menu.width; ++left) {
            double agreement = Agreement(menu, text, left, top);
            if (agreement > best) best = agreement, bestTop = top;
        }
    if (best < kEnough) throw Failure{L"no item " + a[0] + L" (best agreement " + std::to_wstring(best) + L")"};
    Print(std::to_wstring((r.left + r.right) / 2) + L" " + std::to_wstring(r.top + bestTop + text.height / 2));
    return true;
}

bool Procs(const Args& a) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) throw Failure{L"CreateToolhelp32Snapshot failed"};
    int count = 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (_wcsicmp(entry.szExeFile, a[0].c_str()) == 0) ++count;
    CloseHandle(snapshot);
    Print(std::to_wstring(count));
    return true;
}

// The message box and caption fonts: "SimSun" at 12 pixels, which the prefix maps to a CJK font.
bool SetNonClientMetrics(const Args&) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        throw Failure{L"SPI_GETNONCLIENTMETRICS failed"};
    for (LOGFONTW* font : {&metrics.lfCaptionFont, &metrics.lfSmCaptionFont, &metrics.lfMenuFont,
                           &metrics.lfStatusFont, &metrics.lfMessageFont}) {
        font->lfHeight = -12;
        wcscpy(font->lfFaceName, L"SimSun");
    }
    if (!SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof metrics, &metrics,
                               SPIF_UPDATEINIFILE | SPIF_SENDCHANGE))
        throw Failure{L"SPI_SETNONCLIENTMETRICS failed"};
    Print(L"non-client fonts set");
    return true;
}

// foreground: the window that has the keyboard, and in focus and focusclass the control with the
// focus in its thread.
bool Foreground(const Args&) {
    HWND hwnd = GetForegroundWindow();
    if (!hwnd) throw Failure{L"no foreground window"};
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(hwnd, nullptr), &info);
    Print(L"focus=" + Hex((ULONG_PTR)info.hwndFocus) + L"\tfocusclass=" + (info.hwndFocus ? ClassOf(info.hwndFocus) : L"") +
          L"\t" + Describe(hwnd));
    return true;
}

LRESULT CALLBACK StandInProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_TIMER:
        case WM_CLOSE: DestroyWindow(hwnd); return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) SetFocus(GetWindow(hwnd, GW_CHILD));  // the box has the focus again
            return 0;
        default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

// window <class> <title> <seconds>: a window standing for the user's program, with an edit box
// that has the focus; it comes to the front and stays until it is closed or the time is up.
bool StandInWindow(const Args& a) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = StandInProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = a[0].c_str();
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(0, a[0].c_str(), a[1].c_str(), WS_OVERLAPPEDWINDOW, 40, 40, 480, 320, nullptr,
                                nullptr, wc.hInstance, nullptr);
    if (!hwnd) throw Failure{L"CreateWindowEx failed, error " + std::to_wstring(GetLastError())};
    HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 8, 8, 440, 240,
                                hwnd, nullptr, wc.hInstance, nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd);
    SetFocus(edit);
    SetTimer(hwnd, 1, (UINT)Number(a[2]) * 1000, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

struct Command {
    size_t arguments;
    const wchar_t* usage;
    bool (*run)(const Args&);
};

const std::map<std::wstring, Command> kCommands = {
    {L"wait", {3, L"<class|-> <title|-> <timeoutMs>", Wait}},
    {L"gone", {3, L"<class|-> <title|-> <timeoutMs>", Gone}},
    {L"visible", {3, L"<target> <1|0> <timeoutMs>", Visible}},
    {L"fade", {2, L"<target> <timeoutMs>", Fade}},
    {L"watch", {2, L"<class> <timeoutMs>", Watch}},
    {L"workarea", {0, L"", WorkArea}},
    {L"monitors", {0, L"", Monitors}},
    {L"info", {1, L"<target>", Info}},
    {L"list", {0, L"", List}},
    {L"children", {1, L"<target>", Children}},
    {L"post", {4, L"<target> <msg> <wParam> <lParam>", Post}},
    {L"send", {4, L"<target> <msg> <wParam> <lParam>", Send}},
    {L"text", {1, L"<target>", Text}},
    {L"settingchange", {1, L"<area>", SettingChange}},
    {L"click", {2, L"<dialog title> <button text>", Click}},
    {L"select", {2, L"<combo> <item text>", Select}},
    {L"trayicon", {2, L"<target> <id>", TrayIcon}},
    {L"traywait", {3, L"<class> <id> <timeoutMs>", TrayWait}},
    {L"trayremove", {2, L"<target> <id>", TrayRemove}},
    {L"broadcast", {1, L"<registered message name>", Broadcast}},
    {L"cover", {1, L"<ms>", Cover}},
    {L"raise", {1, L"<target>", Raise}},
    {L"menuitem", {1, L"<text>", MenuItem}},
    {L"procs", {1, L"<exe name>", Procs}},
    {L"foreground", {0, L"", Foreground}},
    {L"window", {3, L"<class> <title> <seconds>", StandInWindow}},
    {L"set-ncm", {0, L"", SetNonClientMetrics}},
};

int Usage() {
    for (const auto& [name, command] : kCommands)
        Print(L"usage: qvdriver " + name + (command.arguments ? L" " : L"") + command.usage);
    return 1;
}

// Whether this run is a look-alike's (see the top); then the note is written.
bool RanAsLookAlike() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    const std::wstring self(path, length);
    if (_wcsicmp(self.substr(self.find_last_of(L"\\/") + 1).c_str(), L"qvdriver.exe") == 0) return false;
    HANDLE note = CreateFileW((self + L".ran").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (note != INVALID_HANDLE_VALUE) {
        const std::string line = Utf8(std::wstring(GetCommandLineW()) + L"\n");
        DWORD written = 0;
        WriteFile(note, line.data(), DWORD(line.size()), &written, nullptr);
        CloseHandle(note);
    }
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (RanAsLookAlike()) return 0;
    if (argc < 2) return Usage();
    auto command = kCommands.find(argv[1]);
    Args args(argv + 2, argv + argc);
    if (command == kCommands.end() || args.size() != command->second.arguments) return Usage();
    try {
        return command->second.run(args) ? 0 : 1;
    } catch (const Failure& failure) {
        Print(L"error: " + failure.why);
        return 1;
    }
}
