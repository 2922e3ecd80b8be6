// Messages between windows, and the names of registered messages.
// - Messages ("SendMessageTimeout function (winuser.h)"): a window of a program that does not
//   respond answers no message; SMTO_ABORTIFHUNG returns at once then, otherwise after the time-out.
// - Registered messages ("RegisterWindowMessage function (winuser.h)"): one number in the range
//   0xC000 to 0xFFFF for each name, the same for every program, names compared without case.
// - User Interface Privilege Isolation ("ChangeWindowMessageFilterEx function (winuser.h)",
//   "ChangeWindowMessageFilter function", Remarks): while the program runs elevated, a message from
//   a process of a lower integrity level (the shell) with a value of WM_USER or above reaches one of
//   its windows only when that window's filter lets it in.
#include "Headless.h"

#include "../../toolkit/SysUtils.h"

bool HeadlessOs::PostMessage(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    Record("PostMessage", {IntToStr(static_cast<int64_t>(window)), IntToStr(msg)});
    if (ExternalWindow* w = External(window)) w->messages.push_back(msg);
    backend_->Post(window, msg, wParam, lParam);
    return true;
}

intptr_t HeadlessOs::SendMessage(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    Record("SendMessage", {IntToStr(static_cast<int64_t>(window)), IntToStr(msg), IntToStr(static_cast<int64_t>(wParam)),
                           IntToStr(lParam)});
    if (TForm* f = backend_->FormOfHandle(window)) return f->Perform(msg, wParam, lParam);
    return 0;
}

bool HeadlessOs::SendMessageTimeout(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam,
                                    unsigned flags, unsigned timeoutMs, uintptr_t* result) {
    Record("SendMessageTimeout", {IntToStr(static_cast<int64_t>(window)), IntToStr(msg)});
    const ExternalWindow* w = External(window);
    if (w && w->hung) {
        if (!(flags & SMTO_ABORTIFHUNG)) time.elapsed += timeoutMs;
        return false;
    }
    if (!backend_->Exists(window)) return false;
    const intptr_t answer = backend_->FormOfHandle(window) ? SendMessage(window, msg, wParam, lParam) : 0;
    if (result) *result = static_cast<uintptr_t>(answer);
    return true;
}

unsigned HeadlessOs::RegisterWindowMessage(const std::string& name) {
    Record("RegisterWindowMessage", {name});
    return MessageNumber(name);
}

unsigned HeadlessOs::MessageNumber(const std::string& name) {
    for (const auto& [n, number] : windows.registeredMessages)
        if (UpperCase(n) == UpperCase(name)) return number;
    const unsigned number = 0xC100u + static_cast<unsigned>(windows.registeredMessages.size());
    windows.registeredMessages[name] = number;
    return number;
}

bool HeadlessOs::ChangeWindowMessageFilterEx(WindowHandle window, unsigned msg) {
    Record("ChangeWindowMessageFilterEx", {IntToStr(static_cast<int64_t>(window)), IntToStr(msg)});
    if (!backend_->IsOwnWindow(window)) return false;
    windows.messageFilters[window].insert(msg);
    return true;
}

bool HeadlessOs::PassesMessageFilter(WindowHandle window, unsigned msg) const {
    if (!processes.elevated || msg < wm::User) return true;
    const auto filter = windows.messageFilters.find(window);
    return filter != windows.messageFilters.end() && filter->second.count(msg) != 0;
}
