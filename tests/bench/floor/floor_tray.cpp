// The floor of the footprint benchmark: the least that any tray program costs. One hidden window,
// one tray icon, a timer once a minute and the message loop; nothing else. Built with the same
// compiler and options as quorvel.exe and run beside it by tests/bench/footprint-under-wine.sh.
#include <windows.h>
#include <shellapi.h>

namespace {

constexpr UINT TrayMessage = WM_APP + 1;
constexpr UINT TrayId = 100;
constexpr UINT_PTR MinuteTimer = 1;

NOTIFYICONDATAW TrayIcon(HWND hwnd) {
    NOTIFYICONDATAW icon{};
    icon.cbSize = NOTIFYICONDATAW_V1_SIZE;
    icon.hWnd = hwnd;
    icon.uID = TrayId;
    icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    icon.uCallbackMessage = TrayMessage;
    icon.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    lstrcpynW(icon.szTip, L"floor", 64);
    return icon;
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_TIMER: return 0;  // a minute has passed: the work of a real program would be here
        case WM_DESTROY: {
            NOTIFYICONDATAW icon = TrayIcon(hwnd);
            Shell_NotifyIconW(NIM_DELETE, &icon);
            PostQuitMessage(0);
            return 0;
        }
        default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = L"QuorvelFloorTray";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"floor", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    NOTIFYICONDATAW icon = TrayIcon(hwnd);
    Shell_NotifyIconW(NIM_ADD, &icon);
    SetTimer(hwnd, MinuteTimer, 60000, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
