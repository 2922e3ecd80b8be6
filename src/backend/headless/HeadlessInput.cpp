// The user's input as Windows delivers it, and the calls about input.
// - Keys go to the control with the focus in the foreground window ("About Keyboard Input",
//   Keyboard Focus and Activation); a key pressed while another program has the foreground is
//   that program's.
// - The mouse goes to the window under the pointer, passing through layered click-through windows
//   (WS_EX_LAYERED with WS_EX_TRANSPARENT, "Extended Window Styles"); a press activates the window,
//   and the window that got the press gets the release ("About Mouse Input", Mouse Capture). A
//   disabled control lets the mouse through to its parent.
// - A global hotkey goes to the window that registered it, whatever has the foreground
//   ("RegisterHotKey function (winuser.h)", "WM_HOTKEY message"); a combination another program
//   holds cannot be registered.
// - A key synthesised with keybd_event goes into the input stream as a typed one does
//   ("keybd_event function (winuser.h)"): to the foreground window.
// - The last-input time ("GetLastInputInfo function (winuser.h)") is the tick of the last key or
//   mouse event; BlockInput and ShowCursor keep their state ("ShowCursor function (winuser.h)": a
//   display counter, the cursor shows while it is 0 or more).
// - A tooltip shows once the pointer has rested over a window for the tooltip's delay.
#include "Headless.h"
#include "HeadlessPeer.h"

#include "../../toolkit/SysUtils.h"

namespace {

constexpr int MouseMoved = 0, MousePressed = 1, MouseReleased = 2;

// The controls that are standard controls of the system on Windows; the others are windows of the
// toolkit's own class, which pass the mouse on to the toolkit.
bool IsStandardControl(const TWinControl* c) {
    return dynamic_cast<const TButton*>(c) || dynamic_cast<const TCheckBox*>(c) || dynamic_cast<const TEdit*>(c) ||
           dynamic_cast<const TMemo*>(c) || dynamic_cast<const TComboBox*>(c) || dynamic_cast<const TColorBox*>(c) ||
           dynamic_cast<const TUpDown*>(c) || dynamic_cast<const TScrollBar*>(c) ||
           dynamic_cast<const TProgressBar*>(c) || dynamic_cast<const TPageControl*>(c);
}

// Standard controls that take the focus when clicked.
bool TakesFocusOnClick(const TWinControl* c) {
    return IsStandardControl(c) && !dynamic_cast<const TUpDown*>(c) && !dynamic_cast<const TProgressBar*>(c);
}

}  // namespace

TPoint HeadlessBackend::ClientOrigin(const TForm* form) const {
    const TRect frame = const_cast<HeadlessBackend*>(this)->FrameExtents(form);
    return {form->Left() + frame.left, form->Top() + frame.top};
}

TPoint HeadlessBackend::ScreenPoint(const TControl& control, int x, int y) const {
    const TForm* form = control.Form();
    TPoint p{x, y};
    for (const TControl* c = &control; c && c != form; c = c->Parent()) {
        p.x += c->Left();
        p.y += c->Top();
    }
    const TPoint origin = form ? ClientOrigin(form) : TPoint{};
    return {p.x + origin.x, p.y + origin.y};
}

// The innermost enabled, visible window under a point of the container; the point becomes the
// window's own. A disabled window lets the mouse through to its parent, as on Windows.
TWinControl* HeadlessBackend::ChildAt(TWinControl* container, int& x, int& y) const {
    const auto& children = container->Controls();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        TControl* c = *it;
        if (!c->IsWindowed() || !c->Visible() || !c->Enabled() || !c->BoundsRect().Contains(x, y)) continue;
        x -= c->Left();
        y -= c->Top();
        return ChildAt(static_cast<TWinControl*>(c), x, y);
    }
    return container;
}

void HeadlessBackend::DeliverKey(uint16_t key, TShiftState shift) {
    if (ExternalWindow* w = os_.External(foreground_)) {
        w->keys.push_back(key);
        return;
    }
    TForm* form = FormOfHandle(foreground_);
    if (!form) return;
    TWinControl* target = ControlOfHandle(focus_);
    if (!target || target->Form() != form) target = form;
    auto* edit = dynamic_cast<TEdit*>(target);
    if (key == VK_RETURN && edit && edit->UpDown()) edit->UpDown()->UserType(edit->Text());
    if (target->KeyDown(key, shift)) return;
    // The standard controls' own handling: the space bar presses a button or a check box.
    if (key == VK_SPACE && (dynamic_cast<TButton*>(target) || dynamic_cast<TCheckBox*>(target))) target->Click();
}

void HeadlessBackend::DeliverText(const std::string& text) {
    TWinControl* target = FocusedControl();
    if (auto* edit = dynamic_cast<TEdit*>(target))
        edit->UserType(text);
    else if (auto* combo = dynamic_cast<TComboBox*>(target))
        combo->UserType(text);
}

void HeadlessBackend::DeliverMouse(TPoint point, TMouseButton button, int kind) {
    os_.input.cursor = point;
    os_.input.lastTick = os_.GetTickCount();
    mouseRestsSince_ = os_.time.elapsed;
    // A release goes to the window that got the press: it holds the mouse until then.
    const WindowHandle window = kind == MouseReleased && mouseWindow_ ? mouseWindow_ : WindowAt(point);
    inputToThisProgram = IsOwnWindow(window);
    if (kind == MousePressed && window && !(ExStyleOf(window) & WS_EX_NOACTIVATE)) UserActivates(window);
    TForm* form = FormOfHandle(window);
    TWinControl* target = nullptr;
    int x = 0, y = 0;
    if (kind == MouseReleased && mouseTarget_) {
        target = mouseTarget_;
        const TPoint origin = ScreenPoint(*target, 0, 0);
        x = point.x - origin.x;
        y = point.y - origin.y;
    } else if (form) {
        const TPoint origin = ClientOrigin(form);
        x = point.x - origin.x;
        y = point.y - origin.y;
        if (x >= 0 && y >= 0 && x < form->ClientWidth() && y < form->ClientHeight()) target = ChildAt(form, x, y);
    }
    mouseWindow_ = kind == MousePressed ? window : kind == MouseReleased ? 0 : mouseWindow_;
    mouseTarget_ = kind == MousePressed ? target : kind == MouseReleased ? nullptr : mouseTarget_;
    PointerOver(target);
    if (!target) return;
    if (IsStandardControl(target)) {
        NativeMouse(target, kind, button, x, y);
    } else if (kind == MouseMoved) {
        target->HandleMouseMove(0, x, y);
    } else if (kind == MousePressed) {
        target->HandleMouseDown(button, 0, x, y);
    } else {
        target->HandleMouseUp(button, 0, x, y);
    }
    if (kind == MouseReleased && button == mbRight) ContextMenu(target, x, y, point);
}

std::string HeadlessBackend::ToolTip() const {
    if (os_.time.elapsed < mouseRestsSince_ + ToolTipDelay) return {};
    const TForm* form = FormOfHandle(WindowAt(os_.input.cursor));
    if (!form) return {};
    const TPoint origin = ClientOrigin(form);
    int x = os_.input.cursor.x - origin.x, y = os_.input.cursor.y - origin.y;
    if (x < 0 || y < 0 || x >= form->ClientWidth() || y >= form->ClientHeight()) return {};
    const TWinControl* c = ChildAt(const_cast<TForm*>(form), x, y);
    return c->Peer() ? static_cast<const HeadlessPeer*>(c->Peer())->toolTip : std::string();
}

// What the standard controls do with the mouse themselves.
void HeadlessBackend::PointerOver(TWinControl* target) {
    // The window the pointer leaves hears of it (WM_MOUSELEAVE), as the toolkit's windows ask.
    const WindowHandle window = target ? target->Handle() : 0;
    if (window == pointerWindow_) return;
    TWinControl* left = ControlOfHandle(pointerWindow_);
    pointerWindow_ = window;
    if (left && !IsStandardControl(left)) left->HandleMouseLeave();
}

void HeadlessBackend::NativeMouse(TWinControl* target, int kind, TMouseButton button, int x, int y) {
    if (button != mbLeft || kind == MouseMoved) return;
    const bool inside = x >= 0 && y >= 0 && x < target->Width() && y < target->Height();
    if (kind == MousePressed) {
        TForm* form = target->Form();
        // Controls of a window that never activates do not take the focus either.
        if (TakesFocusOnClick(target) && form && form->Handle() == foreground_) MoveFocus(target->Handle());
        if (auto* upDown = dynamic_cast<TUpDown*>(target)) upDown->UserClick(y < target->Height() / 2 ? btNext : btPrev);
        return;
    }
    if (dynamic_cast<TEdit*>(target))
        target->Click();
    else if (inside && (dynamic_cast<TButton*>(target) || dynamic_cast<TCheckBox*>(target)))
        target->Click();
}

// The right button's release asks for a context menu: the one of the control without a window under
// the point, else of the window or the nearest of its parents that has one.
void HeadlessBackend::ContextMenu(TWinControl* target, int x, int y, TPoint screen) {
    TControl* c = target;
    const auto& children = target->Controls();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (!(*it)->IsWindowed() && (*it)->Visible() && (*it)->BoundsRect().Contains(x, y)) {
            c = *it;
            break;
        }
    for (; c; c = c->Parent())
        if (TPopupMenu* menu = c->PopupMenu()) {
            menu->Popup(screen.x, screen.y);
            return;
        }
}

// ---------------------------------------------------------------- the calls about input

bool HeadlessOs::GetLastInputInfo(uint32_t& tick) {
    tick = input.lastTick;
    return true;
}

void HeadlessOs::UserInput() {
    input.lastTick = GetTickCount();
    backend_->inputToThisProgram = backend_->IsOwnWindow(backend_->Foreground());
}

bool HeadlessOs::BlockInput(bool block) {
    Record("BlockInput", {block ? "1" : "0"});
    input.blocked = block;
    return true;
}

int HeadlessOs::ShowCursor(bool show) {
    Record("ShowCursor", {show ? "1" : "0"});
    input.cursorCount += show ? 1 : -1;
    return input.cursorCount;
}

void HeadlessOs::keybd_event(int virtualKey, bool keyUp) {
    Record("keybd_event", {IntToStr(virtualKey), keyUp ? "up" : "down"});
    UserInput();
    if (!keyUp) backend_->DeliverKey(static_cast<uint16_t>(virtualKey), 0);
}

uint16_t HeadlessOs::GlobalAddAtom(const std::string& name) {
    for (const auto& [a, n] : input.atoms)
        if (n == name) return a;
    const uint16_t atom = static_cast<uint16_t>(0xC000 + input.atoms.size() + 1);
    input.atoms[atom] = name;
    Record("GlobalAddAtom", {name});
    return atom;
}

void HeadlessOs::GlobalDeleteAtom(uint16_t atom) {
    Record("GlobalDeleteAtom", {IntToStr(atom)});
    input.atoms.erase(atom);
}

bool HeadlessOs::RegisterHotKey(WindowHandle window, int id, unsigned modifiers, unsigned key) {
    Record("RegisterHotKey", {IntToStr(id), IntToStr(modifiers), IntToStr(key)});
    if (input.takenHotkeys.count(key)) return false;
    input.hotkeys[id] = {modifiers, key};
    input.hotkeyWindows[id] = window;
    return true;
}

bool HeadlessOs::UnregisterHotKey(WindowHandle, int id) {
    Record("UnregisterHotKey", {IntToStr(id)});
    input.hotkeyWindows.erase(id);
    return input.hotkeys.erase(id) != 0;
}

// ---------------------------------------------------------------- the user

void HeadlessSystem::KeyPress(uint16_t key, TShiftState shift) {
    os.UserInput();
    backend.DeliverKey(key, shift);
    backend.Pump();
}

void HeadlessSystem::Hotkey(unsigned modifiers, unsigned key) {
    os.input.lastTick = os.GetTickCount();
    for (const auto& [id, hotkey] : os.input.hotkeys)
        if (hotkey == std::make_pair(modifiers, key)) {
            // The program that gets a hotkey has the user's last input.
            backend.inputToThisProgram = true;
            backend.Post(os.input.hotkeyWindows[id], wm::Hotkey, static_cast<uintptr_t>(id),
                         static_cast<intptr_t>(key << 16 | modifiers));
            backend.Pump();
            return;
        }
    backend.DeliverKey(static_cast<uint16_t>(key), 0);  // not a hotkey: an ordinary key
    backend.Pump();
}

void HeadlessSystem::Type(const std::string& text) {
    os.UserInput();
    backend.DeliverText(text);
    backend.Pump();
}

void HeadlessSystem::MouseMove(int x, int y) {
    backend.DeliverMouse({x, y}, mbLeft, 0);
    backend.Pump();
}

void HeadlessSystem::MouseDown(int x, int y, TMouseButton button) {
    backend.DeliverMouse({x, y}, button, 1);
    backend.Pump();
}

void HeadlessSystem::MouseUp(int x, int y, TMouseButton button) {
    backend.DeliverMouse({x, y}, button, 2);
    backend.Pump();
}

void HeadlessSystem::Click(int x, int y, TMouseButton button) {
    MouseDown(x, y, button);
    MouseUp(x, y, button);
}

void HeadlessSystem::Click(const TControl& control, TMouseButton button) {
    const TPoint p = backend.ScreenPoint(control, control.Width() / 2, control.Height() / 2);
    Click(p.x, p.y, button);
}

