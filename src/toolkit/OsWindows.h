// Windows, messages and monitors: the screen and its monitors with their scales, the windows of
// every program, the foreground, and the messages between windows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Types.h"

// A monitor in virtual-screen coordinates (the primary's top left is 0,0): its whole rectangle
// and its work area, the rectangle less the taskbar and the other docked bars.
struct MonitorInfo {
    TRect rcMonitor;
    TRect rcWork;
    uint32_t dwFlags = 0;
};

class OsWindows {
public:
    virtual ~OsWindows() = default;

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
    virtual TColor GetSysColor(int index) = 0;

    // Windows and messages.
    virtual WindowHandle FindWindow(const std::string* className, const std::string* title) = 0;
    virtual bool PostMessage(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam) = 0;
    virtual intptr_t SendMessage(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam) = 0;
    // A message sent that waits for the window's answer at most timeoutMs milliseconds; false when
    // it did not come (with SMTO_ABORTIFHUNG at once when the window's program does not respond).
    virtual bool SendMessageTimeout(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam,
                                    unsigned flags, unsigned timeoutMs, uintptr_t* result) = 0;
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
    virtual bool IsIconic(WindowHandle window) = 0;  // minimized
    // Whether the handle names a window that exists (one that was destroyed does not).
    virtual bool IsWindow(WindowHandle window) = 0;
    // Whether the window is shown (a minimized window is: it shows on the taskbar).
    virtual bool IsWindowVisible(WindowHandle window) = 0;
    // A value of the window's (GWL_EXSTYLE: its extended style); 0 for no window.
    virtual intptr_t GetWindowLongPtr(WindowHandle window, int index) = 0;
    // The top-level windows of every program, shown or not, from the top of the z-order down.
    virtual std::vector<WindowHandle> EnumWindows() = 0;
    // What the desktop window manager knows of a window: the rectangle of its visible frame
    // (DWMWA_EXTENDED_FRAME_BOUNDS), whether it is cloaked (DWMWA_CLOAKED: on another virtual
    // desktop, or an app the system keeps out of sight). False where it does not answer (no
    // desktop window manager, or one without composition, as Windows 7 may run).
    virtual bool DwmGetWindowAttribute(WindowHandle window, uint32_t attribute, TRect& rect) = 0;
    virtual bool DwmGetWindowAttribute(WindowHandle window, uint32_t attribute, uint32_t& value) = 0;

    // A message number shared by every program that registers the same name; 0 on failure.
    virtual unsigned RegisterWindowMessage(const std::string& name) = 0;
    // Lets the message reach the window from programs of a lower integrity level.
    virtual bool ChangeWindowMessageFilterEx(WindowHandle window, unsigned msg) = 0;
};
