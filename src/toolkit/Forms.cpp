#include "Forms.h"

#include <algorithm>

#include "Os.h"

// Null until a TApplication is constructed and again after its destructor, hence the tests before
// most uses.
TApplication* Application = nullptr;
static TScreen screenInstance;
TScreen* Screen = &screenInstance;

namespace {
Backend* backendInstance = nullptr;
Os* osInstance = nullptr;
}  // namespace

Backend& backend() { return *backendInstance; }
void SetBackend(Backend* instance) { backendInstance = instance; }
Os& os() { return *osInstance; }
void SetOs(Os* instance) { osInstance = instance; }

// Writes to a neighbouring temporary file first, so a failed write leaves the file called name
// untouched. For "a.ini" the content goes to "a.ini.tmp", which is then moved over. The caller
// gets the result of the step that failed; the outcome of the clean-up delete is not reported.
FileResult ReplaceFileContent(const std::string& name, const std::string& content) {
    const std::string temp = name + ".tmp";
    FileResult result = os().WriteFile(temp, content);
    if (result.ok()) result = os().MoveFileEx(temp, name);
    if (!result.ok()) os().DeleteFile(temp);
    return result;
}

// The query returns the length when the buffer was large enough, else the size it needs. With 260
// offered and 300 returned, the next round offers 300 and a result of 299 ends the loop. A result
// of 0 ends it at once, with path as the query left it; three rounds are the limit.
std::string SystemDirectoryPath(uint32_t (OsFiles::*query)(std::string&, uint32_t)) {
    std::string path;
    uint32_t size = MAX_PATH;
    for (int tries = 0; tries < 3; ++tries) {
        const uint32_t result = (os().*query)(path, size);
        if (result < size) break;
        size = result;
    }
    return path;
}

std::string SystemProgramPath(const std::string& fileName) {
    const std::string directory = SystemDirectoryPath(&OsFiles::GetSystemDirectory);
    // An unknown directory gives an empty path, since a leading backslash alone would point to the
    // root of the current drive.
    return directory.empty() ? std::string() : directory + "\\" + fileName;
}

// ---------------------------------------------------------------- TTimer

TTimer::TTimer(const std::string& name, uint32_t interval, bool enabled)
    : TComponent(name), interval_(interval), enabled_(enabled) {}

TTimer::~TTimer() { backend().TimerDestroyed(this); }

// Setting the interval it already has does not reach the backend, and the same goes for
// SetEnabled.
void TTimer::SetInterval(uint32_t interval) {
    if (interval == interval_) return;
    interval_ = interval;
    backend().TimerChanged(this);
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    backend().TimerChanged(this);
}

// Handlers are not compared, so each call is reported to the backend, even one that sets the same
// handler again.
void TTimer::SetOnTimer(TNotifyEvent handler) {
    OnTimer = std::move(handler);
    backend().TimerChanged(this);
}

void TTimer::Fire() {
    // Tested again at the moment of the tick, so one that arrives when the timer no longer counts
    // as running is dropped.
    if (Running()) OnTimer(this);
}

// ---------------------------------------------------------------- menus

TMenuItem::TMenuItem(TMenuItem* parentItem, const std::string& name, const std::string& caption)
    : TComponent(name), caption_(caption) {
    // The order in which items are constructed is therefore their order in the parent.
    if (parentItem) parentItem->items_.push_back(this);
}

void TMenuItem::Click() {
    if (enabled_ && OnClick) OnClick(this);
}

void TPopupMenu::Popup(int x, int y) { backend().PopupMenu(this, x, y); }

namespace {
// Searches depth first: a child, then everything below it, then the next child. With duplicate
// names the first in that order wins. The starting item itself is not tested, so Find never
// returns the root.
TMenuItem* FindItem(const TMenuItem& item, const std::string& name) {
    for (TMenuItem* child : item.Items()) {
        if (child->Name() == name) return child;
        if (TMenuItem* found = FindItem(*child, name)) return found;
    }
    return nullptr;
}
}  // namespace

TMenuItem* TPopupMenu::Find(const std::string& name) { return FindItem(root_, name); }

// ---------------------------------------------------------------- TForm

TForm::TForm(const std::string& name) : TWinControl(nullptr, name) {
    // Hidden at first, so that the first SetVisible(true) is a real change and runs the whole show
    // sequence.
    visible_ = false;
    bounds_ = {0, 0, 320, 240};
    font_ = TFont("Tahoma", -11);
    canvas_.SetPixelsPerInch(ppi_);
}

TForm::~TForm() {
    // Runs before the form leaves the application's list. The application may already be gone, in
    // which case there is no list to leave.
    if (forgetInstance_) forgetInstance_();
    if (Application) Application->Unregister(this);
}

// Scales before OnCreate, so the handler already sees sizes for the monitor under the form's
// centre. Bounds of 0, 0, 320, 240 give the point 160, 120; a centre outside all monitors counts
// as the primary one.
void TForm::DoCreate() {
    const TPoint centre{(bounds_.left + bounds_.right) / 2, (bounds_.top + bounds_.bottom) / 2};
    ScaleForPPI(os().GetDpiForMonitor(os().MonitorFromPoint(centre, MONITOR_DEFAULTTOPRIMARY)));
    if (OnCreate) OnCreate(this);
}

// Called before the delete, while the form is still whole and its window can still hand the
// keyboard back.
void TForm::DoDestroy() {
    if (OnDestroy) OnDestroy(this);
    GiveBackKeyboard();
}

// Acts on the first show only, so later shows keep the place the form has by then. On a 1920 by
// 1080 screen a 320 by 240 form goes to 800, 420, and is then moved if that lies outside the work
// area.
void TForm::ApplyPosition() {
    if (positioned_) return;
    positioned_ = true;
    if (position_ == poDesigned) return;
    const int left = (Screen->Width() - Width()) / 2;
    const int top = (Screen->Height() - Height()) / 2;
    SetBounds(left, top, Width(), Height());
    KeepWithin(MonitorWorkArea());
}

namespace {
TRect WorkAreaOf(MonitorHandle monitor) {
    MonitorInfo info;
    return os().GetMonitorInfo(monitor, info) ? info.rcWork : Screen->WorkAreaRect();
}
}  // namespace

TRect TForm::MonitorWorkArea() { return WorkAreaOf(os().MonitorFromWindow(Handle(), MONITOR_DEFAULTTONEAREST)); }

// The outer max comes last so that a form larger than the area keeps its top left corner in view.
// In an area from 0 to 1920 a form 320 wide at 1800 moves to 1600; one 2000 wide would get -80 and
// ends at 0.
void TForm::KeepWithin(const TRect& area) {
    const int left = std::max(std::min(Left(), area.right - Width()), area.left);
    const int top = std::max(std::min(Top(), area.bottom - Height()), area.top);
    SetBounds(left, top, Width(), Height());
}

namespace {

// How long a program may take to answer before it counts as busy: one that keeps the program's
// thread waiting longer is left alone.
constexpr unsigned AnswerTimeoutMs = 250;

// Whether the window's program answers a message now: a program that does not respond would hold
// every thread that shares its input state.
bool Answers(WindowHandle window) {
    uintptr_t result = 0;
    return os().SendMessageTimeout(window, wm::Null, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, AnswerTimeoutMs, &result);
}

// A window of another program that the user works in: shown and not minimized, neither a tool
// window (a bar, a palette) nor one that never activates, and not cloaked (on another virtual
// desktop, or an app that the system keeps out of sight).
bool UsersWindow(WindowHandle window) {
    uint32_t process = 0;
    // The program's own windows are left out, so the keyboard is never recorded as belonging to
    // one of them.
    if (!os().GetWindowThreadProcessId(window, &process) || process == os().GetCurrentProcessId() ||
        !os().IsWindowVisible(window) || os().IsIconic(window) ||
        (os().GetWindowLongPtr(window, GWL_EXSTYLE) & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE)))
        return false;
    uint32_t cloaked = 0;
    // When the attribute cannot be read, the window counts as not cloaked.
    return !os().DwmGetWindowAttribute(window, DWMWA_CLOAKED, cloaked) || cloaked == 0;
}

// A window of this program that shows and may have the keyboard (the break window, the settings
// window); the hidden main window, which has it while the tray menu is open, is not one.
bool OwnWindowInUse(WindowHandle window) {
    uint32_t process = 0;
    return os().GetWindowThreadProcessId(window, &process) && process == os().GetCurrentProcessId() &&
           os().IsWindowVisible(window) && !os().IsIconic(window) &&
           !(os().GetWindowLongPtr(window, GWL_EXSTYLE) & WS_EX_NOACTIVATE);
}

// Where the keyboard was: the foreground window when the user works in it (another program's, or
// one of this program's that shows, such as the break window under the screensaver), else the
// window of another program that had the keyboard last, the highest in the z-order, where the
// system keeps the windows in the order they were active.
WindowHandle KeyboardOwner() {
    const WindowHandle front = os().GetForegroundWindow();
    if (front && (UsersWindow(front) || OwnWindowInUse(front))) return front;
    for (WindowHandle window : os().EnumWindows())
        if (UsersWindow(window)) return window;
    return 0;
}

}  // namespace

void TForm::SetVisible(bool visible) {
    if (visible == visible_) return;
    if (visible) {
        HandleNeeded();
        ApplyPosition();
        visible_ = true;
        if (OnShow) OnShow(this);
        if (!visible_) return;  // the show handler hid it again
        windowShown_ = true;
        // Where the keyboard is before the window shows (showing may activate it).
        const WindowHandle owner = takeKeyboard_ ? KeyboardOwner() : 0;
        if (peer_) peer_->Sync(Prop::Visible);
        if (takeKeyboard_) TakeKeyboard(owner);
    } else {
        if (OnHide) OnHide(this);
        GiveBackKeyboard();
        visible_ = false;
        windowShown_ = false;
        SetHintText("");
        if (peer_) peer_->Sync(Prop::Visible);
    }
    UpdateShowing();
}

// A form that is visible already skips the show sequence and is just raised.
void TForm::Show() {
    SetVisible(true);
    BringToFront();
}

void TForm::BringToFront() {
    // The argument tells the peer whether raising may also activate the window.
    if (peer_) peer_->BringToFront(!ShowsInactive());
}


// The system lets a program take the foreground from another program's window only right after
// the user's input went to that program. The standard way past that lock for a window that must
// have the keyboard: share the input state of the foreground window's thread for the moment of
// the request, unless that thread does not answer (the request would wait for it).
bool TForm::TakeForeground() {
    const WindowHandle self = Handle();
    // The plain request comes first; input states are shared only when it is refused.
    if (os().SetForegroundWindow(self)) return true;
    const WindowHandle front = os().GetForegroundWindow();
    const uint32_t thread = front ? os().GetWindowThreadProcessId(front, nullptr) : 0;
    const uint32_t own = os().GetCurrentThreadId();
    // The order matters: the cheap tests come first, and the foreground window must have answered
    // before the threads are attached. Waiting for the answer can take up to AnswerTimeoutMs.
    if (thread == 0 || thread == own || !Answers(front) || !os().AttachThreadInput(own, thread, true)) return false;
    const bool taken = os().SetForegroundWindow(self);
    // Detached whether or not the request succeeded, since shared input would otherwise tie this
    // program to the other one's thread.
    os().AttachThreadInput(own, thread, false);
    return taken;
}

void TForm::TakeKeyboard(WindowHandle owner) {
    if (TakeForeground()) keyboardOwner_ = owner;
}

void TForm::RememberKeyboardOwner() { keyboardOwner_ = KeyboardOwner(); }

// While the window still has the keyboard, so that the system lets it go where it was; a window
// that no longer shows is left to the system, which activates the next one.
void TForm::GiveBackKeyboard() {
    const WindowHandle owner = keyboardOwner_;
    keyboardOwner_ = 0;
    if (owner && peer_ && os().GetForegroundWindow() == peer_->Handle() && os().IsWindow(owner) &&
        os().IsWindowVisible(owner))
        os().SetForegroundWindow(owner);
}

// ---------------------------------------------------------------- keyboard focus

void TForm::SetActiveControl(TWinControl* control) {
    activeControl_ = control;
    if (!active_) return;
    if (control && control->CanFocus())
        control->Peer()->SetFocus();
    else if (!control && peer_)
        peer_->SetFocus();
}

// Returns true only when a control got the focus. A stored control that cannot take it is replaced
// by the first tab stop.
bool TForm::Activated(bool active) {
    active_ = active;
    if (!active) return false;
    TWinControl* target = activeControl_ && activeControl_->CanFocus() ? activeControl_ : FindNextControl(nullptr, true);
    if (!target) return false;
    activeControl_ = target;
    target->Peer()->SetFocus();
    return true;
}

// Focus on the form itself is stored as no active control, so the next activation looks for a tab
// stop.
void TForm::FocusMoved(TWinControl* control) { activeControl_ = control == this ? nullptr : control; }

namespace {

// The windowed controls of a container, each before its own children, in the order they were made;
// the controls inside a hidden or disabled container are left out.
void CollectTabOrder(const TWinControl& container, std::vector<TWinControl*>& out) {
    for (TControl* c : container.Controls()) {
        if (!c->IsWindowed()) continue;
        auto* w = static_cast<TWinControl*>(c);
        out.push_back(w);
        // The container itself was listed above even if hidden or disabled, so a search can still
        // start from it.
        if (w->Visible() && w->Enabled()) CollectTabOrder(*w, out);
    }
}

}  // namespace

// Walks the tab order once around from the given control, and returns null if no other control
// qualifies.
TWinControl* TForm::FindNextControl(TWinControl* from, bool forward) const {
    std::vector<TWinControl*> order;
    CollectTabOrder(*this, order);
    const int count = static_cast<int>(order.size());
    if (count == 0) return nullptr;
    const auto found = std::find(order.begin(), order.end(), from);
    // A control that is not in the list, null included, starts just outside it: going forward from
    // -1 reaches index 0, going back from count reaches the last.
    int i = found == order.end() ? (forward ? -1 : count) : static_cast<int>(found - order.begin());
    for (int step = 0; step < count; ++step) {
        // The second modulo is needed because the remainder of a negative number is negative: with
        // three controls, going back from 0 gives -1, then 2.
        i = ((forward ? i + 1 : i - 1) % count + count) % count;
        TWinControl* c = order[static_cast<size_t>(i)];
        if (c != from && c->TabStop() && c->CanFocus()) return c;
    }
    return nullptr;
}

// Without a handler the form may close.
bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

// Two handlers can stop the close: OnCloseQuery by refusing and OnClose by choosing caNone. For
// the main form any other action ends the program, so its hide, minimize or free is not carried
// out.
void TForm::Close() {
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    if (action == caNone) return;
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    switch (action) {
        case caHide: Hide(); break;
        case caMinimize: SetWindowState(wsMinimized); break;
        case caFree:
            // The keyboard goes back now, while the window still exists and may have it; the
            // deletion comes later.
            GiveBackKeyboard();
            Release();
            break;
        case caNone: break;
    }
}

// Only marks the form, so it can be called from one of the form's own handlers. The object lives
// on until FreeReleasedForms deletes it.
void TForm::Release() {
    if (released_) return;
    released_ = true;
    backend().RequestIdle();
}

// Without a peer the state is only stored. The alpha setters below work the same way.
void TForm::SetWindowState(TWindowState state) {
    if (state == windowState_) return;
    windowState_ = state;
    if (peer_) peer_->Sync(Prop::WindowState);
}

void TForm::SetAlphaBlend(bool on) {
    if (on == alphaBlend_) return;
    alphaBlend_ = on;
    if (peer_) peer_->Sync(Prop::Alpha);
}

void TForm::SetAlphaBlendValue(uint8_t alpha) {
    if (alpha == alphaValue_) return;
    alphaValue_ = alpha;
    if (peer_) peer_->Sync(Prop::Alpha);
}

void TForm::SetTransparentColor(bool on, TColor color) {
    transparentColor_ = on;
    transparentColorValue_ = color;
    if (peer_) peer_->Sync(Prop::Alpha);
}

void TForm::SetExtraExStyle(uint32_t exStyle) {
    extraExStyle_ = exStyle;
    if (peer_) peer_->Sync(Prop::ExStyle);
}

int TForm::ClientWidth() const {
    const TRect f = backend().FrameExtents(this);
    return Width() - f.left - f.right;
}

int TForm::ClientHeight() const {
    const TRect f = backend().FrameExtents(this);
    return Height() - f.top - f.bottom;
}

// The inverse of ClientWidth and ClientHeight. With a frame of 8 left, right and bottom and 31 on
// top, a client area of 300 by 200 needs a form of 316 by 239.
void TForm::SetClientSize(int width, int height) {
    const TRect f = backend().FrameExtents(this);
    SetBounds(Left(), Top(), width + f.left + f.right, height + f.top + f.bottom);
}

// ---------------------------------------------------------------- display scale

void TForm::ScaleForPPI(int ppi) {
    if (ppi <= 0 || ppi == ppi_) return;
    const int from = ppi_;
    // Measured before SetScale, while the frame still belongs to the old scale. The client area is
    // what scales, not the outer size: 300 wide at 96 becomes 450 at 144, and the new frame is
    // added after that.
    const int width = MulDivRound(ClientWidth(), ppi, from), height = MulDivRound(ClientHeight(), ppi, from);
    const int left = MulDivRound(Left(), ppi, from), top = MulDivRound(Top(), ppi, from);
    SetScale(ppi);
    const TRect frame = backend().FrameExtents(this);  // the frame at the new scale
    SetBounds(left, top, width + frame.left + frame.right, height + frame.top + frame.bottom);
}

// Scales relative to the current value, so ppi_ must be positive and the old one is kept for the
// ratio: a border of 2 at 96 becomes 3 at 144. The handler runs last and sees the finished scale.
void TForm::SetScale(int ppi) {
    const int from = ppi_;
    ppi_ = ppi;
    borderWidth_ = MulDivRound(borderWidth_, ppi, from);
    canvas_.SetPixelsPerInch(ppi);
    ChangeScale(ppi, from);
    if (OnScaleChanged) OnScaleChanged(this);
}

// Takes bounds that already suit the new scale, unlike ScaleForPPI, which works them out.
void TForm::ChangeDpi(int ppi, TRect bounds) {
    if (ppi <= 0 || ppi == ppi_) return;
    // Full-screen windows still cover every pixel of their monitor.
    if (CoversItsMonitor()) bounds = BoundsRect();
    SetBounds(bounds.left, bounds.top, bounds.Width(), bounds.Height());
    SetScale(ppi);
}

bool TForm::CoversItsMonitor() {
    MonitorInfo info;
    // If the monitor's data cannot be read, the form counts as not covering it.
    return os().GetMonitorInfo(os().MonitorFromWindow(Handle(), MONITOR_DEFAULTTONEAREST), info) &&
           info.rcMonitor == BoundsRect();
}

void TForm::CreatePeers() {
    // The window may be made with styles that change its frame (a tool window's small caption):
    // the client area keeps the size the form had.
    const int width = ClientWidth(), height = ClientHeight();
    TWinControl::CreatePeers();
    if (ClientWidth() != width || ClientHeight() != height) SetClientSize(width, height);
    // The scale of the monitor the window was made on, should the form not have it yet.
    const int dpi = os().GetDpiForWindow(peer_->Handle());
    // Keeps the top left corner and scales the outer size: 320 wide at 96 becomes 480 on a monitor
    // at 144. A result of 0 leaves the scale alone.
    if (dpi > 0 && dpi != ppi_)
        ChangeDpi(dpi, {Left(), Top(), Left() + MulDivRound(Width(), dpi, ppi_), Top() + MulDivRound(Height(), dpi, ppi_)});
}

TCanvas& TForm::Canvas() {
    // Bound on first use. Before the window exists the canvas is returned without a target.
    if (!canvas_.Target() && peer_) canvas_.SetTarget(peer_->Canvas());
    return canvas_;
}

void TForm::PaintTo(CanvasTarget* target) {
    // The former target is put back at the end, so a form can be painted onto another surface
    // without redirecting later drawing. The background is filled first, then OnPaint draws, and
    // the controls come on top.
    CanvasTarget* saved = canvas_.Target();
    canvas_.SetTarget(target);
    canvas_.Brush.Color = Color();
    canvas_.Brush.Style = TBrushStyle::Solid;
    canvas_.FillRect({0, 0, ClientWidth(), ClientHeight()});
    if (OnPaint) OnPaint(this);
    // The controls paint with their own pens and fonts; the form's drawing state is kept.
    const TPen pen = canvas_.Pen;
    const TBrush brush = canvas_.Brush;
    const TFont font = canvas_.Font;
    PaintControls(canvas_);
    canvas_.Pen = pen;
    canvas_.Brush = brush;
    canvas_.Font = font;
    canvas_.SetTarget(saved);
}

void TForm::SettingChange(const std::string& area) {
    if (OnSettingChange) OnSettingChange(this, area);
}

intptr_t TForm::Perform(unsigned msg, uintptr_t wParam, intptr_t lParam) {
    TMessage m{msg, wParam, lParam, 0};
    // The form's own handling goes first; what it leaves is passed to the window's default, or
    // answered with 0 when there is no window.
    if (HandleMessage(m)) return m.Result;
    return peer_ ? peer_->DefaultMessage(msg, wParam, lParam) : 0;
}

// True means that m.Result holds the final answer; false leaves the message to the default
// handling.
bool TForm::HandleMessage(TMessage& m) {
    switch (m.Msg) {
        case wm::QueryEndSession:
            m.Result = CloseQuery() ? 1 : 0;
            return true;
        case wm::EndSession:
            // The session ends: the program ends as in a normal termination, without waiting for anyone.
            if (m.WParam != 0 && Application) {
                Application->SetSessionEnding();
                // This deletes the registered forms, which can include the one handling the
                // message. After it only m may be touched, no member of the form.
                Application->DestroyForms();
            }
            m.Result = 0;
            return true;
        case wm::DpiChanged:
            // The low word of wParam carries the new DPI and lParam points to the bounds the
            // system suggests for it.
            ChangeDpi(static_cast<int>(LowWord(m.WParam)), *reinterpret_cast<const TRect*>(m.LParam));
            m.Result = 0;
            return true;
        case wm::Hotkey: {
            if (!OnHotkey) return false;
            const auto keys = static_cast<uintptr_t>(m.LParam);
            // The low word of lParam holds the modifier keys and the high word the virtual key:
            // 0x00410003 is Ctrl+Alt (3) with A (0x41).
            OnHotkey(this, {static_cast<int>(m.WParam), LowWord(keys), HighWord(keys)});
            m.Result = 0;
            return true;
        }
        case wm::PowerBroadcast: {
            if (!OnPowerBroadcast) return false;
            bool allow = true;
            OnPowerBroadcast(this, static_cast<TPowerEvent>(m.WParam), allow);
            m.Result = allow ? 1 : BROADCAST_QUERY_DENY;
            return true;
        }
        default:
            return false;
    }
}

// Agrees to the end of the session without asking CloseQuery, for forms that otherwise refuse to
// close.
bool TForm::AllowEndSession(TMessage& m) {
    if (m.Msg != wm::QueryEndSession) return false;
    m.Result = 1;
    return true;
}

void TForm::ShowWindow(int command) {
    HandleNeeded();
    // Only windowShown_ follows here: visible_, the show and hide handlers and the first
    // positioning belong to SetVisible. AnimateWindow does the same.
    windowShown_ = command != SW_HIDE;
    peer_->ShowWindow(command);
}

bool TForm::AnimateWindow(uint32_t milliseconds, uint32_t flags) {
    HandleNeeded();
    windowShown_ = (flags & AW_HIDE) == 0;
    return peer_->AnimateWindow(milliseconds, flags);
}

void TForm::SetHintText(const std::string& text) {
    if (text == hintText_) return;
    hintText_ = text;
    if (peer_) peer_->Sync(Prop::HintText);
}

// Puts the tip below and to the right of the pointer, or above it if it would cross the bottom.
// With offsets unscaled, a pointer at 1030, a tip 30 high and a work area ending at 1040, 1050
// does not fit and y becomes 998. The left and top edges win when the tip is larger than the area.
TPoint TForm::HintPlace(TPoint pointer, TSize tip) const {
    const TRect work = WorkAreaOf(os().MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST));
    int x = pointer.x + ScaleValue(12), y = pointer.y + ScaleValue(20);
    if (y + tip.cy > work.bottom) y = pointer.y - ScaleValue(2) - tip.cy;
    x = std::max(work.left, std::min(x, work.right - tip.cx));
    return {x, std::max(work.top, y)};
}

// A refusal by the handler leaves the bounds unchanged, and the return value tells the caller so.
bool TForm::RequestResize(int width, int height) {
    bool resize = true;
    if (OnCanResize) OnCanResize(this, width, height, resize);
    if (resize) SetBounds(Left(), Top(), width, height);
    return resize;
}

void TForm::CreateParams(TCreateParams& params) {
    params.WinClassName = "T" + Name();
    if (formStyle_ == fsStayOnTop) params.ExStyle |= WS_EX_TOPMOST;
    if (noActivate_) params.ExStyle |= WS_EX_NOACTIVATE;
    if (borderStyle_ == bsToolWindow) params.ExStyle |= WS_EX_TOOLWINDOW;
    // Windows other than the main form belong to the application's window; the main form keeps the
    // parent it was given.
    if (Application && Application->MainForm() != this) params.WndParent = Application->Handle();
}

// ---------------------------------------------------------------- covers of other monitors

TMonitorCover::TMonitorCover(const std::string& name) : TForm(name) {
    SetBorderStyle(bsNone);
    SetShowWithoutActivation(true);
    // Refuses each ordinary attempt to close until CloseCover has set canClose_.
    OnCloseQuery = [this](TObject*, bool& canClose) { canClose = canClose_; };
    OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
}

void TMonitorCover::CreateParams(TCreateParams& params) {
    TForm::CreateParams(params);
    params.ExStyle |= WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    // Set after the base call, which would otherwise leave the application's window as the parent.
    params.WndParent = os().GetDesktopWindow();
}

void TMonitorCover::CloseCover() {
    // Must precede Close, which asks OnCloseQuery at once. The cover is then released and deleted
    // later.
    canClose_ = true;
    Close();
}

// The end of the session is answered before TForm sees it; there CloseQuery would refuse, and the
// cover would hold up the shutdown.
bool TMonitorCover::HandleMessage(TMessage& m) { return AllowEndSession(m) || TForm::HandleMessage(m); }

// ---------------------------------------------------------------- dialogs, screen

bool TFontDialog::Execute() { return backend().ExecuteFontDialog(font_); }

std::string LoadResourceData(const std::string& name) { return backend().LoadResource(name); }

// Asked anew on each call, as are the other screen values, so a change of the display settings
// shows without a refresh.
int TScreen::Width() const { return os().GetScreenSize().cx; }
int TScreen::Height() const { return os().GetScreenSize().cy; }
TRect TScreen::WorkAreaRect() const { return os().GetWorkArea(); }
int TScreen::PixelsPerInch() const {
    return os().GetDpiForMonitor(os().MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY));
}

std::vector<TMonitor> TScreen::Monitors() const {
    std::vector<TMonitor> monitors;
    for (MonitorHandle handle : os().EnumDisplayMonitors()) {
        MonitorInfo info;
        // A monitor whose data cannot be read is left out, so the list can be shorter than the
        // enumeration, or empty.
        if (os().GetMonitorInfo(handle, info))
            monitors.push_back({handle, info.rcMonitor, info.rcWork, (info.dwFlags & MONITORINFOF_PRIMARY) != 0,
                                os().GetDpiForMonitor(handle)});
    }
    return monitors;
}

// ---------------------------------------------------------------- TApplication

TApplication::TApplication() { Application = this; }

TApplication::~TApplication() {
    // Must run while Application is still set: each form's destructor leaves forms_ through that
    // pointer, and DestroyForms loops until the list is empty.
    DestroyForms();
    if (Application == this) Application = nullptr;
}

void TApplication::Register(TForm* form) {
    forms_.push_back(form);
    // The first form registered becomes the main form. Once that one has unregistered, the next to
    // register takes its place.
    if (!mainForm_) mainForm_ = form;
}

void TApplication::Unregister(TForm* form) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
    if (mainForm_ == form) mainForm_ = nullptr;
}

TForm* TApplication::FindForm(const std::string& name) const {
    for (TForm* f : forms_)
        if (f->Name() == name) return f;
    return nullptr;
}

void TApplication::Run() {
    if (mainForm_) mainForm_->Show();
    // Showing the main form runs its handlers, and one of them may already have ended the program;
    // the loop is then not entered.
    if (!terminated_) backend().Run();
}

void TApplication::Terminate() {
    if (terminated_) return;
    terminated_ = true;
    backend().Terminate();
}

void TApplication::ProcessMessages() {
    backend().ProcessMessages();
    // Done after the messages, when the handlers dispatched by this call have returned.
    FreeReleasedForms();
}

void TApplication::FreeReleasedForms() {
    for (size_t i = 0; i < forms_.size();) {
        TForm* f = forms_[i];
        if (f->Released()) {
            f->DoDestroy();
            delete f;  // unregisters itself
            // Handlers run by DoDestroy or the delete may add or remove forms, so the index is no
            // longer reliable and the scan starts over.
            i = 0;
        } else {
            ++i;
        }
    }
}

// Deletes from the newest form to the oldest. The loop ends because each destructor takes its form
// out of forms_; the last element is read afresh each time, as handlers may change the list.
void TApplication::DestroyForms() {
    while (!forms_.empty()) {
        TForm* f = forms_.back();
        f->DoDestroy();
        delete f;
    }
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags, TForm* owner) {
    return backend().MessageBox(owner, text, caption, flags);
}

int TApplication::MessageDlg(const std::string& text, TMsgDlgType type, unsigned buttons) {
    // Both tables are indexed by type, so they must keep the order of TMsgDlgType: warning, error,
    // information, confirmation. A new type needs an entry in each.
    static const char* const captions[] = {"警告", "错误", "信息", "确认"};
    static const unsigned icons[] = {MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION, MB_ICONQUESTION};
    return MessageBox(text, captions[type], buttons | icons[type]);
}

void TApplication::ShowMessage(const std::string& text) { MessageBox(text, Title, MB_OK); }

void TApplication::Randomize() {
    // The tick count, mixed with a count of the calls so that two seedings within one tick differ.
    static uint32_t calls = 0;
    RandSeed = os().GetTickCount() ^ (++calls * 0x9E3779B9u);
}

// Gives a number from 0 to range - 1 by taking the high half of a 64-bit product: a RandSeed of
// 0x80000000 after the step and a range of 6 give 3. The seed advances even when the range is not
// positive, and equal seeds give equal sequences.
int TApplication::Random(int range) {
    RandSeed = RandSeed * 0x08088405u + 1;
    if (range <= 0) return 0;
    return static_cast<int>((static_cast<uint64_t>(RandSeed) * static_cast<uint32_t>(range)) >> 32);
}

WindowHandle TApplication::Handle() { return backend().ApplicationHandle(); }
void TApplication::ShowWindow(int command) { backend().ShowApplicationWindow(command); }
void TApplication::SetExStyle(uint32_t exStyle) { backend().SetApplicationExStyle(exStyle); }
