// The shell: the notification area and its icons, the shell's own windows and the programs it
// starts. As "Notifications and the Notification Area" and "Shell_NotifyIconW function
// (shellapi.h)" describe, an icon is known by its window and id: it is added once, and only an
// existing one is modified or deleted; while the shell is not running no icon can be added. A shell
// that starts again has lost every icon and sends the registered message "TaskbarCreated" to every
// top-level window (Taskbar Creation Notification), which an elevated program's window gets only
// through its message filter (HeadlessWindows). A mouse event over an icon reaches the icon's window
// as its callback message, with the icon's id and the mouse message ("NOTIFYICONDATAW structure",
// uCallbackMessage); a click on its icon lets the program take the foreground, as its menu needs
// ("TrackPopupMenu function (winuser.h)", Remarks). "SHQueryUserNotificationState function
// (shellapi.h)" answers what a test arranged. ShellExecute runs a program named without its folder
// from the working directory when one of that name lies there, else from the system directory or
// the Windows directory ("ShellExecuteW function (shellapi.h)": "If the path is not included with
// the name, the current directory is assumed"), and opens the window a test arranged for the file
// it found, in front: a process the foreground process starts may take the foreground
// ("SetForegroundWindow function (winuser.h)", Remarks). The shell's automation object only records
// what it was asked to do.
#include "Headless.h"

#include <algorithm>

#include "../../toolkit/SysUtils.h"

bool HeadlessOs::Shell_NotifyIcon(uint32_t message, const NotifyIconData& data) {
    Record("Shell_NotifyIcon", {IntToStr(message), IntToStr(data.uID), data.tip});
    // An icon is known by its window and id: it is added once, and only an existing one is
    // modified or deleted.
    const auto icon = std::find_if(shell.trayIcons.begin(), shell.trayIcons.end(), [&](const NotifyIconData& i) {
        return i.hWnd == data.hWnd && i.uID == data.uID;
    });
    const bool exists = icon != shell.trayIcons.end();
    switch (message) {
        case NIM_ADD:
            if (!shell.running || exists) return false;
            shell.trayIcons.push_back(data);
            return true;
        case NIM_MODIFY:
            if (exists) *icon = data;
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
    for (WindowHandle window : backend_->TopLevelWindows())
        if (PassesMessageFilter(window, taskbarCreated)) backend_->Post(window, taskbarCreated, 0, 0);
}

WindowHandle HeadlessOs::GetShellWindow() {
    for (size_t i = 0; i < windows.external.size(); ++i)
        if (windows.external[i].className == "Progman") return ExternalHandle(i);
    return 0;
}

std::string HeadlessOs::ShellFindFile(const std::string& file) {
    if (file.find('\\') != std::string::npos || file.find("://") != std::string::npos) return file;
    const std::string name = file.find('.') == std::string::npos ? file + ".exe" : file;
    for (const std::string& folder : {files.currentDirectory, files.systemDirectory, files.windowsDirectory})
        if (FileExists(folder + "\\" + name)) return folder + "\\" + name;
    return file;
}

void HeadlessOs::ShellExecute(WindowHandle, const std::string& verb, const std::string& file,
                              const std::string& parameters, const std::string& directory, int show) {
    Record("ShellExecute", {verb, file, parameters, directory, IntToStr(show)});
    const std::string found = ShellFindFile(file);
    shell.started.push_back(found);
    const auto started = shell.windowsOfStarts.find(found);
    if (started == shell.windowsOfStarts.end()) return;
    // Started by the program in the foreground, the new program may take the foreground; the
    // user's last input still went to this program.
    windows.external.push_back(started->second);
    const bool lastInputOurs = backend_->inputToThisProgram;
    backend_->UserActivates(ExternalHandle(windows.external.size() - 1));
    backend_->inputToThisProgram = lastInputOurs;
}

void HeadlessOs::InvokeShellApplication(const std::string& method) { Record("InvokeShellApplication", {method}); }


// ---------------------------------------------------------------- the user

bool HeadlessSystem::PointAtTrayIcon(const std::string& tip) { return TrayIconEvent(tip, {wm::MouseMove}); }

bool HeadlessSystem::ClickTrayIcon(const std::string& tip, TMouseButton button) {
    if (button == mbRight) return TrayIconEvent(tip, {wm::RButtonDown, wm::RButtonUp});
    return TrayIconEvent(tip, {wm::LButtonDown, wm::LButtonUp});
}

bool HeadlessSystem::TrayIconEvent(const std::string& tip, std::initializer_list<unsigned> mouseMessages) {
    const auto& icons = os.shell.trayIcons;
    const auto icon = std::find_if(icons.begin(), icons.end(), [&](const NotifyIconData& i) { return i.tip == tip; });
    if (icon == icons.end()) return false;
    const NotifyIconData data = *icon;  // the handler may change the icons
    os.UserInput();
    // The user's input went to the program's icon: the shell lets the program take the foreground.
    backend.inputToThisProgram = true;
    for (const unsigned message : mouseMessages)
        if (data.uFlags & NIF_MESSAGE) backend.Post(data.hWnd, data.uCallbackMessage, data.uID, message);
    backend.Pump();
    return true;
}
