// The windows on the screen as Windows keeps them, and the calls about windows (messages are in
// HeadlessMessages.cpp).
// - Z-order ("Window Features", Z-Order): top-most windows (WS_EX_TOPMOST) lie above the others;
//   in each band the window that came to the front last is on top; a window may ask to go to the
//   bottom as it moves ("WM_WINDOWPOSCHANGING message").
// - Activation ("Window Features", Active Window; "WM_ACTIVATE message"): one active window gets
//   the keyboard; a window that hides or goes hands the activation to the next window below it,
//   else to the first from the top; WS_EX_NOACTIVATE windows are never activated ("Extended Window
//   Styles").
// - The foreground lock ("SetForegroundWindow function (winuser.h)", Remarks): a process takes the
//   foreground from another program's window only when the user's last input went to it, or when
//   it shares the input state of the foreground window's thread ("AttachThreadInput function
//   (winuser.h)"); a refused request flashes the window's taskbar button instead. Threads that
//   share their input state take part in each other's activation ("WM_ACTIVATE message": sent
//   synchronously when the windows use the same input queue): a request made while joined to the
//   thread of a program that does not respond waits for it, and the program's one thread hangs
//   with it. A program that joins its input to another thread's parts it again before it goes back
//   to its message loop: the simulated system stops the test where one stays joined.
// - Focus ("SetFocus function (winuser.h)"): the focus goes only to a control of the active window.
// - The visible frame ("DwmGetWindowAttribute function (dwmapi.h)", DWMWA_EXTENDED_FRAME_BOUNDS):
//   the window rectangle less the resize borders Windows 10 and 11 leave invisible.
#include "Headless.h"
#include "HeadlessPeer.h"

#include <algorithm>
#include <stdexcept>

#include "../../toolkit/SysUtils.h"

bool HeadlessBackend::IsOwnWindow(WindowHandle window) const {
    if (window == 0) return false;
    if (window == ApplicationWindow || peers_.count(window)) return true;
    const ExternalWindow* w = os_.External(window);
    return w && w->ownProcess;
}

uint32_t HeadlessBackend::ThreadOf(WindowHandle window) const {
    if (window == ApplicationWindow || peers_.count(window)) return HeadlessOs::ThisThread;
    if (const ExternalWindow* w = os_.External(window))
        return w->ownProcess ? HeadlessOs::ThisThread : 0x3000 + static_cast<uint32_t>(window - HeadlessOs::ExternalHandle(0));
    return 0;
}

uint32_t HeadlessBackend::ExStyleOf(WindowHandle window) const {
    const auto it = peers_.find(window);
    if (it != peers_.end() && it->second->form_) return it->second->ExStyle();
    const ExternalWindow* w = os_.External(window);
    if (!w) return 0;
    return (w->topMost ? WS_EX_TOPMOST : 0) | (w->toolWindow ? WS_EX_TOOLWINDOW : 0);
}

bool HeadlessBackend::Exists(WindowHandle window) const {
    return window == ApplicationWindow || FormOfHandle(window) || os_.External(window);
}

bool HeadlessBackend::IsTopMost(WindowHandle window) const { return (ExStyleOf(window) & WS_EX_TOPMOST) != 0; }

bool HeadlessBackend::IsShown(WindowHandle window) const {
    if (const TForm* f = FormOfHandle(window)) return f->IsWindowVisible() && f->WindowState() != wsMinimized;
    const ExternalWindow* w = os_.External(window);
    return w && w->visible && !w->minimized;
}

TRect HeadlessBackend::RectOf(WindowHandle window) const {
    if (const TForm* f = FormOfHandle(window)) return f->BoundsRect();
    const ExternalWindow* w = os_.External(window);
    return w ? w->rect : TRect{};
}

int HeadlessBackend::DpiOf(WindowHandle window) const {
    const auto it = peers_.find(window);
    return it != peers_.end() && it->second->form_ ? it->second->dpi : 0;
}

void HeadlessBackend::FollowMonitorScale(WindowHandle window) {
    const auto it = peers_.find(window);
    if (it == peers_.end() || !it->second->form_) return;
    HeadlessPeer& peer = *it->second;
    const int dpi = os_.GetDpiForMonitor(os_.MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
    if (dpi == peer.dpi) return;
    const int old = peer.dpi;
    peer.dpi = dpi;
    const TRect r = peer.form_->BoundsRect();
    TRect suggested{r.left, r.top, r.left + MulDivRound(r.Width(), dpi, old), r.top + MulDivRound(r.Height(), dpi, old)};
    peer.form_->Perform(wm::DpiChanged, static_cast<uintptr_t>(dpi << 16 | dpi), reinterpret_cast<intptr_t>(&suggested));
}

std::vector<WindowHandle> HeadlessBackend::Stack() const {
    std::vector<WindowHandle> all;
    for (const auto& [h, p] : peers_)
        if (p->form_) all.push_back(h);
    for (size_t i = 0; i < os_.windows.external.size(); ++i)
        if (!os_.windows.external[i].closed) all.push_back(HeadlessOs::ExternalHandle(i));
    std::stable_sort(all.begin(), all.end(), [&](WindowHandle a, WindowHandle b) {
        if (IsTopMost(a) != IsTopMost(b)) return IsTopMost(a);
        return RaisedOf(a) > RaisedOf(b);
    });
    return all;
}

std::vector<WindowHandle> HeadlessBackend::ZOrder() const {
    std::vector<WindowHandle> shown;
    for (WindowHandle h : Stack())
        if (IsShown(h)) shown.push_back(h);
    return shown;
}

WindowHandle HeadlessBackend::WindowAt(TPoint point) const {
    for (WindowHandle h : ZOrder()) {
        const uint32_t ex = ExStyleOf(h);
        if ((ex & WS_EX_LAYERED) && (ex & WS_EX_TRANSPARENT)) continue;  // the mouse passes through
        if (RectOf(h).Contains(point.x, point.y)) return h;
    }
    return 0;
}

void HeadlessBackend::Raise(WindowHandle window) {
    WindowHandle after = 0;  // the top
    if (TForm* f = FormOfHandle(window)) f->WindowPosChanging(after);
    raised_[window] = after == BottomOfZOrder ? -(++raiseCount_) : ++raiseCount_;
}

bool HeadlessBackend::CanActivate(WindowHandle window) const {
    return IsShown(window) && (!(ExStyleOf(window) & WS_EX_NOACTIVATE) || os_.windows.fallbackIgnoresNoActivate);
}

bool HeadlessBackend::MayTakeForeground() const {
    return foreground_ == 0 || IsOwnWindow(foreground_) || inputToThisProgram ||
           attached_.count(ThreadOf(foreground_));
}

// A window of another program whose thread shares the input state of the program's and does not
// respond: the program's thread waits for it in every activation.
WindowHandle HeadlessBackend::HungPartner() const {
    for (size_t i = 0; i < os_.windows.external.size(); ++i) {
        const WindowHandle h = HeadlessOs::ExternalHandle(i);
        const ExternalWindow* w = os_.External(h);
        if (w && w->hung && attached_.count(ThreadOf(h))) return h;
    }
    return 0;
}

bool HeadlessBackend::Frozen() const {
    const ExternalWindow* w = os_.External(waitingFor_);
    return w && w->hung;
}

void HeadlessBackend::CheckNothingAttached() const {
    if (attached_.empty()) return;
    throw std::logic_error("the program went back to its message loop with its input still joined to thread " +
                           IntToStr(*attached_.begin()));
}

void HeadlessBackend::Activate(WindowHandle window) {
    if (window != 0) Raise(window);
    if (window == foreground_) return;
    const WindowHandle old = foreground_;
    foreground_ = window;
    MoveFocus(0);
    if (TForm* f = FormOfHandle(old)) f->Activated(false);
    if (TForm* f = FormOfHandle(window)) {
        if (!f->Activated(true)) MoveFocus(window);  // no control takes it: the window itself has the focus
    }
}

bool HeadlessBackend::RequestForeground(WindowHandle window) {
    if (!Exists(window)) return false;
    waitingFor_ = HungPartner();
    if (!MayTakeForeground()) {
        windowCalls.push_back("FlashWindow(" + IntToStr(static_cast<int64_t>(window)) + ")");
        return false;
    }
    Activate(window);
    return true;
}

void HeadlessBackend::UserActivates(WindowHandle window) {
    inputToThisProgram = IsOwnWindow(window);
    Activate(window);
}

bool HeadlessBackend::AttachInput(uint32_t thread, bool on) {
    if (thread == 0 || thread == HeadlessOs::ThisThread) return false;
    if (on) {
        attached_.insert(thread);
        return true;
    }
    return attached_.erase(thread) != 0;
}

int64_t HeadlessBackend::RaisedOf(WindowHandle window) const {
    const auto it = raised_.find(window);
    return it == raised_.end() ? 0 : it->second;
}

// Windows gives the activation to the next window below the place of the one that goes, else to
// the first one from the top.
void HeadlessBackend::ActivateNext(bool topMost, int64_t raised) {
    const auto below = [&](WindowHandle h) { return IsTopMost(h) != topMost ? topMost : RaisedOf(h) < raised; };
    const std::vector<WindowHandle> stack = Stack();
    WindowHandle next = 0;
    for (WindowHandle h : stack)
        if (!next && CanActivate(h) && below(h)) next = h;
    for (WindowHandle h : stack)
        if (!next && CanActivate(h)) next = h;
    if (next) {
        Activate(next);
        return;
    }
    const WindowHandle old = foreground_;
    foreground_ = 0;
    MoveFocus(0);
    if (TForm* f = FormOfHandle(old)) f->Activated(false);
}

void HeadlessBackend::ToFront(WindowHandle window, bool activate) {
    Raise(window);
    if (activate) RequestForeground(window);
}

void HeadlessBackend::TopLevelHidden(WindowHandle window) {
    if (window == foreground_) ActivateNext(IsTopMost(window), RaisedOf(window));
}

void HeadlessBackend::PeerGone(WindowHandle window, bool topLevel) {
    const auto it = peers_.find(window);
    if (it == peers_.end()) return;
    if (topLevel && onWindowShown) onWindowShown(window, nullptr, false);
    const bool topMost = (it->second->params_.ExStyle & WS_EX_TOPMOST) != 0;
    if (it->second->control_ == mouseTarget_) mouseTarget_ = nullptr;
    if (pointerWindow_ == window) pointerWindow_ = 0;
    peers_.erase(it);
    if (focus_ == window) focus_ = 0;  // no hand-over from a control that is going
    if (!topLevel) return;
    if (mouseWindow_ == window) mouseWindow_ = 0;
    const int64_t raised = RaisedOf(window);
    raised_.erase(window);
    if (foreground_ != window) return;
    foreground_ = 0;  // the form is going: it hears nothing more
    ActivateNext(topMost, raised);
}

void HeadlessBackend::MoveFocus(WindowHandle window) {
    if (window == focus_) return;
    // An edit box is done with its text when it loses the focus.
    if (auto* edit = dynamic_cast<TEdit*>(ControlOfHandle(focus_))) edit->UserEditingDone(edit->Text());
    focus_ = window;
    TWinControl* control = ControlOfHandle(window);
    if (TForm* form = control ? control->Form() : nullptr) form->FocusMoved(control);
}

void HeadlessBackend::FocusRequested(WindowHandle window, TWinControl* control) {
    // The focus goes only to a window of the active window of the program.
    TForm* form = control->Form();
    if (form && form->HandleAllocated() && form->Handle() == foreground_) MoveFocus(window);
}

TWinControl* HeadlessBackend::FocusedControl() const {
    return IsOwnWindow(foreground_) ? ControlOfHandle(focus_) : nullptr;
}

// ---------------------------------------------------------------- the calls about windows

TColor HeadlessOs::GetSysColor(int index) {
    switch (index) {
        case COLOR_ACTIVECAPTION: return 0xD1B499;
        case COLOR_WINDOW: return clWhite;
        case COLOR_WINDOWTEXT: return clBlack;
        case COLOR_BTNFACE: return 0xC8D0D4;
        case COLOR_INACTIVECAPTIONTEXT: return 0x4D3800;
        default: return clGray;
    }
}

WindowHandle HeadlessOs::FindWindow(const std::string* className, const std::string* title) {
    Record("FindWindow", {className ? *className : "", title ? *title : ""});
    if (Application)
        for (int i = 0; i < Application->FormCount(); ++i) {
            TForm* f = Application->Forms(i);
            if (!f->HandleAllocated()) continue;
            if (className && backend_->CreateParamsOf(f).WinClassName != *className) continue;
            if (title && f->Caption() != *title) continue;
            return f->Handle();
        }
    for (size_t i = 0; i < windows.external.size(); ++i) {
        const ExternalWindow& w = windows.external[i];
        if ((!className || w.className == *className) && (!title || w.title == *title)) return ExternalHandle(i);
    }
    return 0;
}

WindowHandle HeadlessOs::GetForegroundWindow() { return backend_->Foreground(); }

bool HeadlessOs::SetForegroundWindow(WindowHandle window) {
    Record("SetForegroundWindow", {IntToStr(static_cast<int64_t>(window))});
    return backend_->RequestForeground(window);
}

uint32_t HeadlessOs::GetWindowThreadProcessId(WindowHandle window, uint32_t* processId) {
    const uint32_t thread = backend_->ThreadOf(window);
    const ExternalWindow* w = External(window);
    if (processId)
        *processId = thread == 0                ? 0
                     : w && w->process          ? w->process
                     : thread == ThisThread     ? ThisProcess
                                                : thread - 0x1000;
    return thread;
}

bool HeadlessOs::AttachThreadInput(uint32_t attach, uint32_t attachTo, bool on) {
    Record("AttachThreadInput", {IntToStr(attach), IntToStr(attachTo), on ? "1" : "0"});
    return attach == ThisThread && backend_->AttachInput(attachTo, on);
}

bool HeadlessOs::GetWindowRect(WindowHandle window, TRect& rect) {
    if (!backend_->FormOfHandle(window) && !External(window)) return false;
    rect = backend_->RectOf(window);
    return true;
}

bool HeadlessOs::IsZoomed(WindowHandle window) {
    if (const TForm* f = backend_->FormOfHandle(window)) return f->WindowState() == wsMaximized;
    const ExternalWindow* w = External(window);
    return w && w->maximized;
}

bool HeadlessOs::IsIconic(WindowHandle window) {
    if (const TForm* f = backend_->FormOfHandle(window)) return f->WindowState() == wsMinimized;
    const ExternalWindow* w = External(window);
    return w && w->minimized;
}

bool HeadlessOs::IsWindow(WindowHandle window) { return backend_->Exists(window); }

bool HeadlessOs::IsWindowVisible(WindowHandle window) {
    if (const TForm* f = backend_->FormOfHandle(window)) return f->IsWindowVisible();
    const ExternalWindow* w = External(window);
    return w && w->visible;
}

intptr_t HeadlessOs::GetWindowLongPtr(WindowHandle window, int index) {
    return index == GWL_EXSTYLE ? static_cast<intptr_t>(backend_->ExStyleOf(window)) : 0;
}

std::vector<WindowHandle> HeadlessOs::EnumWindows() { return backend_->Stack(); }

bool HeadlessOs::DwmGetWindowAttribute(WindowHandle window, uint32_t attribute, TRect& rect) {
    Record("DwmGetWindowAttribute", {IntToStr(static_cast<int64_t>(window)), IntToStr(attribute)});
    if (!display.dwm || attribute != DWMWA_EXTENDED_FRAME_BOUNDS || !backend_->Exists(window)) return false;
    rect = backend_->RectOf(window);
    if (const ExternalWindow* w = External(window)) {
        rect.left += w->invisibleBorder;
        rect.right -= w->invisibleBorder;
        rect.bottom -= w->invisibleBorder;
    }
    return true;
}

bool HeadlessOs::DwmGetWindowAttribute(WindowHandle window, uint32_t attribute, uint32_t& value) {
    if (!display.dwm || attribute != DWMWA_CLOAKED || !backend_->Exists(window)) return false;
    const ExternalWindow* w = External(window);
    value = w && w->cloaked ? 1 : 0;
    return true;
}

ExternalWindow* HeadlessOs::External(WindowHandle window) {
    const WindowHandle first = ExternalHandle(0);
    if (window < first || (window - first) % 4 != 0) return nullptr;
    const size_t index = (window - first) / 4;
    return index < windows.external.size() && !windows.external[index].closed ? &windows.external[index] : nullptr;
}

WindowHandle HeadlessSystem::OpenWindow(const ExternalWindow& window) {
    os.windows.external.push_back(window);
    const WindowHandle handle = HeadlessOs::ExternalHandle(os.windows.external.size() - 1);
    backend.UserActivates(handle);
    return handle;
}

void HeadlessSystem::CloseWindow(WindowHandle window) {
    ExternalWindow* w = os.External(window);
    if (!w) return;
    w->visible = false;
    backend.TopLevelHidden(window);
    w->closed = true;
}
