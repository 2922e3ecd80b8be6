// The numbers of the Win32 API that the toolkit, the forms and the headless backend use, each
// declared here once under the name Windows gives it (the window messages the program handles
// under short names in wm::). The win32 backend includes the Windows headers after this one and
// uses their names; no other file declares a Win32 number again.
#pragma once

#include <cstdint>

// The low and high words of a message parameter (LOWORD, HIWORD).
constexpr unsigned LowWord(uintptr_t value) { return static_cast<unsigned>(value & 0xFFFF); }
constexpr unsigned HighWord(uintptr_t value) { return static_cast<unsigned>(value >> 16 & 0xFFFF); }

// Window messages.
namespace wm {
constexpr unsigned QueryEndSession = 0x0011;
constexpr unsigned EndSession = 0x0016;
constexpr unsigned SysCommand = 0x0112;
constexpr unsigned VScroll = 0x0115;
constexpr unsigned PowerBroadcast = 0x0218;  // wParam one of the PBT_ events below
constexpr unsigned Hotkey = 0x0312;  // wParam the hotkey's id, lParam its modifiers (low word) and key (high word)
constexpr unsigned User = 0x0400;
constexpr unsigned TrayCallback = 0x0401;
constexpr unsigned SecondInstance = 0x1400;
constexpr unsigned DisplayChange = 0x007E;  // wParam bits per pixel, lParam the primary's width and height
// The window's display scale changed (it moved to a monitor of another scale, or its monitor's scale
// changed): wParam the new DPI in both halves, lParam points to the rectangle the system suggests
// for the window at that scale (a TRect on the screen).
constexpr unsigned DpiChanged = 0x02E0;
constexpr unsigned MouseMove = 0x0200;
constexpr unsigned LButtonDown = 0x0201;
constexpr unsigned LButtonUp = 0x0202;
constexpr unsigned RButtonDown = 0x0204;
constexpr unsigned RButtonUp = 0x0205;
}  // namespace wm

// ShowWindow's commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_RESTORE = 9;

// WM_SYSCOMMAND: the display's power, with lParam 2 for off.
constexpr uintptr_t SC_MONITORPOWER = 0xF170;
constexpr intptr_t MonitorPowerOff = 2;

// WM_POWERBROADCAST: a suspension is asked for, the asked suspension failed, the system resumed;
// the answer that refuses the suspension.
constexpr uintptr_t PBT_APMQUERYSUSPEND = 0, PBT_APMQUERYSUSPENDFAILED = 2, PBT_APMRESUMESUSPEND = 7;
constexpr uint32_t BROADCAST_QUERY_DENY = 0x424D5144;

// Hotkey modifiers and virtual keys (the keys of letters and digits are their capital characters).
constexpr unsigned MOD_SHIFT = 4, MOD_WIN = 8;
constexpr int VK_TAB = 9;
constexpr int VK_RETURN = 13;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_ESCAPE = 27;
constexpr int VK_SPACE = 32;
constexpr int VK_NEXT = 0x22;

// Shell_NotifyIcon's messages and the fields of its record that are set.
constexpr uint32_t NIM_ADD = 0, NIM_MODIFY = 1, NIM_DELETE = 2;
constexpr uint32_t NIF_MESSAGE = 1, NIF_ICON = 2, NIF_TIP = 4;

// What the shell says about the user's present occupation (SHQueryUserNotificationState, QUNS_...).
enum class UserNotificationState {
    NotPresent = 1,
    Busy = 2,                  // a full-screen program runs
    RunningD3DFullScreen = 3,  // a full-screen Direct3D program (a game) runs
    PresentationMode = 4,      // the user turned presentation mode on
    AcceptsNotifications = 5,
    QuietTime = 6,
    App = 7,
};

// WM_QUERYENDSESSION and WM_ENDSESSION's lParam: the Restart Manager closes the program (an update)
// rather than Windows ending the session.
constexpr intptr_t ENDSESSION_CLOSEAPP = 0x1;

// RegisterApplicationRestart's flags: the process is not started again after a crash, a hang, an
// update (Restart Manager) or a restart of the system for an update.
constexpr uint32_t RESTART_NO_CRASH = 1, RESTART_NO_HANG = 2, RESTART_NO_PATCH = 4, RESTART_NO_REBOOT = 8;

// The error of a file call whose new file's name is taken.
constexpr int ERROR_FILE_EXISTS = 80;

// WaitForSingleObject's answers.
constexpr uint32_t WAIT_OBJECT_0 = 0, WAIT_ABANDONED = 0x80, WAIT_TIMEOUT = 0x102;

// The user's roaming application-data folder (SHGetFolderPath).
constexpr int CSIDL_APPDATA = 0x1A;

// The longest path of the classic calls, its terminator included.
constexpr uint32_t MAX_PATH = 260;

// GetSystemMetrics: the primary monitor's size, the virtual screen (the rectangle around every
// monitor, its left and top negative when a monitor lies left of or above the primary), the count.
constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_XVIRTUALSCREEN = 76, SM_YVIRTUALSCREEN = 77,
              SM_CXVIRTUALSCREEN = 78, SM_CYVIRTUALSCREEN = 79, SM_CMONITORS = 80;

// GetSysColor's indices of the system colours the forms name.
constexpr int COLOR_ACTIVECAPTION = 2, COLOR_WINDOW = 5, COLOR_WINDOWTEXT = 8, COLOR_BTNFACE = 15,
              COLOR_INACTIVECAPTIONTEXT = 19;

// GetMonitorInfo's flag of the primary; what MonitorFromWindow and MonitorFromPoint answer when no
// monitor holds the window or point.
constexpr uint32_t MONITORINFOF_PRIMARY = 1;
constexpr uint32_t MONITOR_DEFAULTTONULL = 0, MONITOR_DEFAULTTOPRIMARY = 1, MONITOR_DEFAULTTONEAREST = 2;

// AnimateWindow's flags.
constexpr uint32_t AW_HOR_POSITIVE = 0x1, AW_HOR_NEGATIVE = 0x2, AW_VER_POSITIVE = 0x4, AW_VER_NEGATIVE = 0x8,
                   AW_CENTER = 0x10, AW_HIDE = 0x10000, AW_ACTIVATE = 0x20000, AW_SLIDE = 0x40000,
                   AW_BLEND = 0x80000;

// MessageBox's flags (the buttons are the bits of MB_TYPEMASK) and results.
constexpr unsigned MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNO = 0x4, MB_TYPEMASK = 0xF, MB_ICONERROR = 0x10,
                   MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40, MB_SYSTEMMODAL = 0x1000;
constexpr int IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7;

// Extended window styles the forms name.
constexpr uint32_t WS_EX_TOPMOST = 0x8, WS_EX_TRANSPARENT = 0x20, WS_EX_TOOLWINDOW = 0x80, WS_EX_APPWINDOW = 0x40000,
                   WS_EX_LAYERED = 0x80000, WS_EX_NOACTIVATE = 0x8000000;

// Font character sets.
constexpr int DEFAULT_CHARSET = 1;
constexpr int GB2312_CHARSET = 134;
