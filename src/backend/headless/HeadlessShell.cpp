// The shell: the notification area and its icons, the shell's own windows and the programs it
// starts. As "Notifications and the Notification Area" and "Shell_NotifyIconW function
// (shellapi.h)" describe, an icon is known by its window and id: it is added once, and only an
// existing one is modified or deleted; while the shell is not running no icon can be added. A shell
// that starts again has lost every icon and sends the registered message "TaskbarCreated" to every
// top-level window (Taskbar Creation Notification). "SHQueryUserNotificationState function
// (shellapi.h)" answers what a test arranged; ShellExecute and the shell's automation object only
// record what they were asked to start.
#include "Headless.h"

#include "../../toolkit/SysUtils.h"

bool HeadlessOs::Shell_NotifyIcon(uint32_t message, const NotifyIconData& data) {
    Record("Shell_NotifyIcon", {IntToStr(message), IntToStr(data.uID), data.tip});
    // An icon is known by its window and id: it is added once, and only an existing one is
    // modified or deleted.
    const auto icon = shell.trayIcons.find(data.uID);
    const bool exists = icon != shell.trayIcons.end() && icon->second.hWnd == data.hWnd;
    switch (message) {
        case NIM_ADD:
            if (!shell.running || exists) return false;
            shell.trayIcons[data.uID] = data;
            return true;
        case NIM_MODIFY:
            if (exists) icon->second = data;
            return exists;
        case NIM_DELETE:
            if (exists) shell.trayIcons.erase(icon);
            return exists;
        default: return false;
    }
}

void HeadlessOs::RestartShell() {
    shell.trayIcons.clear();
    shell.running = true;
    const unsigned taskbarCreated = MessageNumber("TaskbarCreated");
    for (WindowHandle window : backend_->TopLevelWindows()) backend_->Post(window, taskbarCreated, 0, 0);
}

WindowHandle HeadlessOs::GetShellWindow() {
    for (size_t i = 0; i < windows.external.size(); ++i)
        if (windows.external[i].className == "Progman") return ExternalHandle(i);
    return 0;
}

void HeadlessOs::ShellExecute(WindowHandle, const std::string& verb, const std::string& file,
                              const std::string& parameters, const std::string& directory, int show) {
    Record("ShellExecute", {verb, file, parameters, directory, IntToStr(show)});
}

void HeadlessOs::InvokeShellApplication(const std::string& method) { Record("InvokeShellApplication", {method}); }


void HeadlessSystem::ClickTrayIcon(TMouseButton button) {
    os.input.lastTick = os.GetTickCount();
    // The program whose icon the user clicked may take the foreground.
    backend.inputToThisProgram = true;
    for (const auto& [id, icon] : os.shell.trayIcons)
        backend.Post(icon.hWnd, icon.uCallbackMessage, id, button == mbRight ? wm::RButtonUp : wm::LButtonUp);
    backend.Pump();
}
