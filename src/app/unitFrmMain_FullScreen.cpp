// Full-screen programs and presentations: a break that falls due while one runs waits.
#include "unitFrmMain.h"

namespace {

// The desktop and the shell's own windows (its desktop, its start screen) are no program.
bool PartOfTheShell(WindowHandle window) {
    if (window == os().GetDesktopWindow()) return true;
    const WindowHandle shell = os().GetShellWindow();
    uint32_t shellProcess = 0, process = 0;
    if (!shell || !os().GetWindowThreadProcessId(shell, &shellProcess)) return false;
    os().GetWindowThreadProcessId(window, &process);
    return process == shellProcess;
}

// The window as it shows: Windows 10 and 11 leave an ordinary window's resize borders invisible,
// outside its visible frame, and count them in its window rectangle. Where the desktop window
// manager does not answer, the window rectangle is the frame.
bool GetVisibleFrame(WindowHandle window, TRect& rect) {
    return os().DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, rect) || os().GetWindowRect(window, rect);
}

// A window of another program that has the keyboard and covers its whole monitor. A maximized
// window is a window at work, also where an auto-hidden taskbar lets it reach the monitor's edges.
bool ForegroundWindowCoversMonitor() {
    const WindowHandle window = os().GetForegroundWindow();
    uint32_t process = 0;
    if (!window || !os().GetWindowThreadProcessId(window, &process) || process == os().GetCurrentProcessId() ||
        PartOfTheShell(window) || os().IsZoomed(window))
        return false;
    TRect rect;
    MonitorInfo monitor;
    if (!GetVisibleFrame(window, rect) ||
        !os().GetMonitorInfo(os().MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), monitor))
        return false;
    const TRect& m = monitor.rcMonitor;
    return rect.left <= m.left && rect.top <= m.top && rect.right >= m.right && rect.bottom >= m.bottom;
}

}  // namespace

// A presentation, a full-screen video or game: as the shell reports it, or seen on the screen.
bool TfrmMain::FullScreenProgramRunning() const {
    switch (os().SHQueryUserNotificationState()) {
        case UserNotificationState::Busy:
        case UserNotificationState::RunningD3DFullScreen:
        case UserNotificationState::PresentationMode: return true;
        default: return ForegroundWindowCoversMonitor();
    }
}
