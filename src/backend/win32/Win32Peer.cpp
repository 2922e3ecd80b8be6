/*
 * Ties each control of the program to a native window and keeps the two in step. Standard controls
 * and their adopted parts are subclassed through ControlProc, while containers belong to a window
 * class of the program and find their peer in the window's user data; both ways end in WndProc.
 * There the control sees a message first, and CallDefault hands on what it did not use. Changes in
 * the other direction come through Sync, which copies one property at a time to the window.
 * Whichever side dies first, Detach cuts the link, so that no message meets a destroyed peer.
 */
#include "Late.h"
#include "Peers.h"
#include "Win32Backend.h"

namespace {

// The subclassing calls of the common controls, which come with the first standard control.
BOOL Subclass(HWND hwnd, SUBCLASSPROC proc, DWORD_PTR data) {
    // The address is looked up once, on the first call. Windows identifies a subclass by procedure
    // and id together, so the id 0 here must stay the same as in Unsubclass.
    static const auto set = LateBound<decltype(&SetWindowSubclass)>(L"comctl32.dll", "SetWindowSubclass");
    return set(hwnd, proc, 0, data);
}

BOOL Unsubclass(HWND hwnd, SUBCLASSPROC proc) {
    static const auto remove = LateBound<decltype(&RemoveWindowSubclass)>(L"comctl32.dll", "RemoveWindowSubclass");
    return remove(hwnd, proc, 0);
}

LRESULT DefaultSubclassed(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    static const auto next = LateBound<decltype(&DefSubclassProc)>(L"comctl32.dll", "DefSubclassProc");
    return next(hwnd, msg, wParam, lParam);
}

// The peer travels as the reference data given to Subclass. WM_NCDESTROY is the last message of a
// window, so the link is cut there before the message goes on down the chain.
LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR peer) {
    auto* self = reinterpret_cast<Win32Peer*>(peer);
    if (msg == WM_NCDESTROY) {
        self->Lost(hwnd);
        return DefaultSubclassed(hwnd, msg, wParam, lParam);
    }
    return self->WndProc(hwnd, msg, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK OwnWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        // The last argument of CreateWindowExW arrives here as lpCreateParams. Storing it now lets
        // the remaining creation messages reach the peer; messages before this one find no user
        // data and get default handling.
        auto* peer = static_cast<Win32Peer*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(peer));
        peer->AttachOwn(hwnd);
    }
    auto* peer = reinterpret_cast<Win32Peer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!peer) return DefWindowProcW(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        peer->Lost(hwnd);
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    return peer->WndProc(hwnd, msg, wParam, lParam);
}

TShiftState CurrentShiftState() {
    TShiftState shift = 0;
    // A negative value means the high bit is set, that is, the key is down. GetKeyState reflects
    // the moment of the message being handled, not the keyboard as it is now.
    if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    return shift;
}

// ---------------------------------------------------------------- life of the window

Win32Peer::~Win32Peer() {
    if (!hwnd_) return;
    // Detach sets hwnd_ to null, so the handle has to be saved for DestroyWindow.
    HWND hwnd = hwnd_;
    Detach();  // no message of the dying window reaches the control any more
    DestroyWindow(hwnd);
}

std::vector<HWND> Win32Peer::Windows() const {
    std::vector<HWND> windows{hwnd_};
    windows.insert(windows.end(), parts_.begin(), parts_.end());
    return windows;
}

// Needs hwnd_ set and the control still alive, since it reads the hint. Tooltips go first, while
// Windows() can still list the parts. At the end hwnd_ is null, which makes Sync do nothing and
// keeps the destructor from destroying the window a second time.
void Win32Peer::Detach() {
    if (!control_->Hint().empty())
        for (HWND window : Windows()) backend_.SetToolTip(window, "");
    for (HWND part : parts_) {
        Unsubclass(part, ControlProc);
        backend_.Forget(part);
    }
    parts_.clear();
    if (subclassed_)
        Unsubclass(hwnd_, ControlProc);
    else
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    backend_.Forget(hwnd_);
    hwnd_ = nullptr;
}

// Called when Windows itself destroys a window, for instance along with its parent. Losing the
// main window ends the whole link; losing a part removes just that part.
void Win32Peer::Lost(HWND hwnd) {
    if (hwnd == hwnd_) {
        Detach();
        return;
    }
    Unsubclass(hwnd, ControlProc);
    backend_.Forget(hwnd);
    std::erase(parts_, hwnd);
}

HWND Win32Peer::ParentHwnd() const {
    TWinControl* parent = control_->Parent();
    return parent && parent->Peer() ? ToHwnd(parent->Peer()->Handle()) : nullptr;
}

namespace {
// Gives a new window its state at creation: a visible control in a disabled container gets
// WS_VISIBLE | WS_DISABLED.
DWORD StateStyle(const TControl* control) {
    return (control->Visible() ? WS_VISIBLE : 0) | (control->EnabledWithParents() ? 0 : WS_DISABLED);
}
// For a child window the menu argument of CreateWindowExW carries the control id.
HMENU ChildId(int id) { return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)); }
}  // namespace

void Win32Peer::CreateControl(const wchar_t* className, DWORD style, DWORD exStyle) {
    UseCommonControls();
    const TRect b = control_->BoundsRect();
    const DWORD tabStop = control_->TabStop() ? WS_TABSTOP : 0;
    hwnd_ = CreateWindowExW(exStyle | WS_EX_NOPARENTNOTIFY, className, Widen(control_->Caption()).c_str(),
                            style | tabStop | WS_CHILD | WS_CLIPSIBLINGS | StateStyle(control_), b.left, b.top, b.Width(),
                            b.Height() + ExtraHeight(), ParentHwnd(), ChildId(backend_.NextControlId()),
                            GetModuleHandleW(nullptr), nullptr);
    // Makes CallDefault and Detach treat the main window as subclassed. CreateContainer leaves it
    // unset, as its window uses the user data instead.
    subclassed_ = true;
    Subclass(hwnd_, ControlProc, reinterpret_cast<DWORD_PTR>(this));
    backend_.Remember(hwnd_, this);
}

void Win32Peer::CreateContainer() {
    const TRect b = control_->BoundsRect();
    // The returned handle is not stored: hwnd_ is set through AttachOwn during WM_NCCREATE, before
    // this call returns. WS_EX_CONTROLPARENT lets Tab navigation enter the children.
    CreateWindowExW(WS_EX_NOPARENTNOTIFY | WS_EX_CONTROLPARENT, Win32Backend::ContainerClass,
                    Widen(control_->Caption()).c_str(),
                    WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | StateStyle(control_), b.left, b.top, b.Width(),
                    b.Height(), ParentHwnd(), ChildId(backend_.NextControlId()), GetModuleHandleW(nullptr), this);
    backend_.Remember(hwnd_, this);
}

// Further windows of the same control share its peer, so WndProc gets their messages too, with the
// part's own handle in hwnd.
void Win32Peer::AdoptPart(HWND part) {
    if (!part) return;
    Subclass(part, ControlProc, reinterpret_cast<DWORD_PTR>(this));
    parts_.push_back(part);
    backend_.Remember(part, this);
}

// ---------------------------------------------------------------- state

void Win32Peer::Sync(Prop what) {
    if (!hwnd_) return;
    switch (what) {
        case Prop::Bounds: SyncBounds(); break;
        case Prop::Visible: SyncVisible(); break;
        // A control in a disabled container is disabled too, and looks it.
        case Prop::Enabled:
            EnableWindow(hwnd_, control_->EnabledWithParents());
            Invalidate();
            break;
        case Prop::Hint:
            for (HWND window : Windows()) backend_.SetToolTip(window, control_->Hint());
            break;
        case Prop::Caption:
            SetText(control_->Caption());
            Invalidate();
            break;
        case Prop::Font:
            // The window does not take ownership of the font, so the cached handle must outlive
            // its use here.
            Send(WM_SETFONT, reinterpret_cast<WPARAM>(backend_.Cache().Font(control_->Font())), TRUE);
            Invalidate();
            break;
        case Prop::Color: Invalidate(); break;
        default: break;
    }
    // Runs for every property, including those handled above.
    SyncKind(what);
}

void Win32Peer::SyncBounds() {
    const TRect b = control_->BoundsRect();
    // ExtraHeight is added here just as in CreateControl; the two must agree or the first move
    // changes the height.
    MoveWindow(hwnd_, b.left, b.top, b.Width(), b.Height() + ExtraHeight(), TRUE);
}

void Win32Peer::SyncVisible() { ::ShowWindow(hwnd_, control_->Visible() ? SW_SHOWNA : SW_HIDE); }

void Win32Peer::SetText(const std::string& text) {
    // Setting equal text again would reset the caret of an edit field. The flag below marks
    // notifications sent during the call as caused by the program, not by typing.
    if (GetText() == text) return;
    settingText_ = true;
    SetWindowTextW(hwnd_, Widen(text).c_str());
    settingText_ = false;
}

std::string Win32Peer::GetText() const {
    // One more character for the terminator: "Save" needs 5, and the resize cuts it back to 4. The
    // reported length may exceed the real one, so the copied count decides.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
    const int length = GetWindowTextW(hwnd_, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(length));
    return Narrow(text);
}

HBRUSH Win32Peer::CtlColor(HDC dc) {
    SetTextColor(dc, ToColorRef(control_->Font().Color()));
    SetBkColor(dc, ToColorRef(control_->Color()));
    return DcBrush(dc, control_->Color());
}

// ---------------------------------------------------------------- window calls

void Win32Peer::Invalidate() {
    if (hwnd_) ::InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32Peer::InvalidateRect(const TRect& rect) {
    const RECT r{rect.left, rect.top, rect.right, rect.bottom};
    if (hwnd_) ::InvalidateRect(hwnd_, &r, TRUE);
}

void Win32Peer::Update() {
    if (!hwnd_) return;
    ::InvalidateRect(hwnd_, nullptr, TRUE);
    // UpdateWindow paints at once, but only if something is invalid, hence the invalidation before
    // it.
    UpdateWindow(hwnd_);
}

void Win32Peer::ShowWindow(int command) { ::ShowWindow(hwnd_, command); }

void Win32Peer::SetFocus() { ::SetFocus(hwnd_); }

void Win32Peer::BringToFront(bool activate) {
    SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | (activate ? 0 : SWP_NOACTIVATE));
}

bool Win32Peer::AnimateWindow(uint32_t milliseconds, uint32_t flags) {
    return ::AnimateWindow(hwnd_, milliseconds, flags) != FALSE;
}

CanvasTarget* Win32Peer::Canvas() {
    // Kept as long as the peer: the form's canvas holds on to it.
    if (!direct_) direct_ = std::make_unique<WindowDcTarget>(hwnd_, backend_.Cache());
    return direct_.get();
}

intptr_t Win32Peer::DefaultMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) {
    // Goes straight to the system's default and skips the subclass chain, unlike CallDefault.
    return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

// ---------------------------------------------------------------- messages

LRESULT Win32Peer::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // A key a handler used up does not reach the control's own handling.
            if (control_->KeyDown(static_cast<uint16_t>(wParam), CurrentShiftState())) return 0;
            break;
        case WM_SETFOCUS:
            // Focus on a part also counts as focus on the control. The message still goes on to
            // the default handling.
            if (TForm* form = control_->Form()) form->FocusMoved(control_);
            break;
        case WM_CHAR:
            if (wParam == '\t') return 0;  // the Tab key moved the focus: no tab character is typed
            break;
        case WM_CONTEXTMENU:
            if (TPopupMenu* menu = control_->PopupMenu()) {
                const POINT p = ContextMenuPoint(lParam);
                menu->Popup(p.x, p.y);
                return 0;
            }
            break;
        default: break;
    }
    return CallDefault(hwnd, msg, wParam, lParam);
}

LRESULT Win32Peer::CallDefault(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // In a container the main window gives false and goes to DefWindowProcW, while an adopted part
    // differs from hwnd_ and goes down its subclass chain.
    const bool subclassed = subclassed_ || hwnd != hwnd_;  // the parts are subclassed
    return subclassed ? DefaultSubclassed(hwnd, msg, wParam, lParam) : DefWindowProcW(hwnd, msg, wParam, lParam);
}

POINT ContextMenuPoint(LPARAM lParam) {
    // Coordinates are signed 16-bit halves, negative on a monitor left of or above the primary:
    // 0xFF9C must become -100, not 65436. An lParam of -1 means the menu was asked for by
    // keyboard, and the cursor position is used.
    POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (lParam == -1) GetCursorPos(&p);
    return p;
}
